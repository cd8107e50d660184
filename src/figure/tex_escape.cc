/*
 * Turns raw text into TeX and tells what is lost on the way. tex_escaped and escaped_whole run the
 * same escape, one keeping the text and the other the answer whether it fitted, so the two agree.
 * unset_characters takes the same steps through the text but goes on to its end, so it also names
 * characters beyond a cut.
 */
#include "figure/tex_escape.h"

#include <algorithm>
#include <cstdio>

#include "figure/tex_chars.h"
#include "figure/text_check.h"

namespace figure {

namespace {

// What a character of the text is written as.
std::string escape_of(char c) {
  switch (c) {
    case '#':
    case '$':
    case '%':
    case '&':
    case '_':
    case '{':
    case '}':
      return std::string("\\") + c;
    // The {} ends the control word, so that "a\b" does not give \textbackslashb; after \^ and \~
    // it is the accent's empty argument, so that the next letter takes no accent.
    case '\\':
      return "\\textbackslash{}";
    case '^':
      return "\\^{}";
    case '~':
      return "\\~{}";
    case '<':
      return "\\textless{}";
    case '>':
      return "\\textgreater{}";
    case '|':
      return "\\textbar{}";
    default:
      return std::string(1, c);
  }
}

// tex_escaped's text into `out`; false when it is cut short.
bool escape(std::string_view text, std::string& out) {
  out.clear();
  constexpr std::string_view kCut = "...";
  std::size_t fits = 0;  // the end of the last piece that leaves kCut room
  for (std::size_t i = 0; i < text.size() && out.size() <= kLongestText;) {
    const Utf8Char u = utf8_char(text.substr(i));
    if (u.length == 0) {  // a byte that is not UTF-8
      out += '?';
      ++i;
    } else {
      i += u.length;
      if (!set_up_by_default(u.code)) {
        out += '?';
      } else if (u.code >= 0x80) {
        out += text.substr(i - u.length, u.length);
      } else {
        out += escape_of(static_cast<char>(u.code));
      }
    }
    // Sizes are taken between pieces, so a cut at `fits` never splits an escape or a UTF-8
    // character.
    if (out.size() <= kLongestText - kCut.size()) fits = out.size();
  }
  if (out.size() <= kLongestText) return true;
  out.resize(fits);
  out += kCut;
  return false;
}

}  // namespace

std::string tex_escaped(std::string_view text) {
  std::string out;
  escape(text, out);
  return out;
}

bool escaped_whole(std::string_view text) {
  std::string out;
  return escape(text, out);
}

std::vector<std::string> unset_characters(std::string_view text) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char u = utf8_char(text.substr(i));
    std::string name;
    if (u.length == 0) {
      char byte[16];
      // Through unsigned char first: where char is signed, 0xFF would print as 0xFFFFFFFF.
      std::snprintf(byte, sizeof byte, "byte 0x%02X",
                    static_cast<unsigned>(static_cast<unsigned char>(text[i])));
      name = byte;
      ++i;
    } else {
      i += u.length;
      if (set_up_by_default(u.code)) continue;
      name = code_name(u.code);
    }
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      names.push_back(name);
    }
  }
  return names;
}

}  // namespace figure
