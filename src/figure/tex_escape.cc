#include "figure/tex_escape.h"

#include <algorithm>
#include <cstdio>

#include "figure/tex_chars.h"

namespace figure {

std::string tex_escaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char u = utf8_char(text.substr(i));
    if (u.length == 0) {  // a byte that is not UTF-8
      out += '?';
      ++i;
      continue;
    }
    i += u.length;
    if (!set_up_by_default(u.code)) {
      out += '?';
      continue;
    }
    if (u.code >= 0x80) {
      out += text.substr(i - u.length, u.length);
      continue;
    }
    const char c = static_cast<char>(u.code);
    switch (c) {
      case '#':
      case '$':
      case '%':
      case '&':
      case '_':
      case '{':
      case '}':
        out += '\\';
        out += c;
        break;
      case '\\':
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
        out += c;
    }
  }
  return out;
}

std::vector<std::string> unset_characters(std::string_view text) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char u = utf8_char(text.substr(i));
    std::string name;
    if (u.length == 0) {
      char byte[16];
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
