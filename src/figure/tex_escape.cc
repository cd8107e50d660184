/*
 * Walks the text byte by byte, replacing the characters TeX treats specially and copying a
 * multi-byte UTF-8 sequence whole once utf8_length() has accepted it.
 */
#include "figure/tex_escape.h"

namespace figure {
namespace {

// The length of the well-formed UTF-8 sequence at the start of s (2 to 4
// bytes, no overlong form, no surrogate, at most U+10FFFF), or 0.
std::size_t utf8_length(std::string_view s) {
  // Plain char may be signed, which would make bytes from 0x80 up compare as negative. The caller
  // must pass at least one byte, since byte(0) is read unchecked.
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char lead = byte(0);
  // Continuation bytes, and 0xC0 and 0xC1, which could begin only overlong forms, fall through to
  // 0.
  std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (n == 0 || lead > 0xF4 || s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  unsigned char second = byte(1);
  if (lead == 0xE0 && second < 0xA0) return 0;   // overlong
  if (lead == 0xED && second >= 0xA0) return 0;  // surrogate
  if (lead == 0xF0 && second < 0x90) return 0;   // overlong
  if (lead == 0xF4 && second >= 0x90) return 0;  // beyond U+10FFFF
  return n;
}

}  // namespace

std::string tex_escaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      std::size_t n = utf8_length(text.substr(i));
      if (n == 0) {
        out += '?';
        ++i;
      } else {
        out += text.substr(i, n);
        i += n;
      }
      continue;
    }
    ++i;
    switch (c) {
      case '#':
      case '$':
      case '%':
      case '&':
      case '_':
      case '{':
      case '}':
        out += '\\';
        out += static_cast<char>(c);
        break;
      case '\\':
        // The empty group ends the command's name, so a following letter does not join it and a
        // following space is not swallowed.
        out += "\\textbackslash{}";
        break;
      case '^':
        out += "\\^{}";
        break;
      case '~':
        out += "\\~{}";
        break;
      case '<':
        out += "\\textless{}";
        break;
      case '>':
        out += "\\textgreater{}";
        break;
      case '|':
        out += "\\textbar{}";
        break;
      default:
        out += (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace figure
