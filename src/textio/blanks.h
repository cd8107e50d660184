// Character variables are blank-filled on the right; this is how their
// text is recovered.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace textio {

/// The text of a blank-filled variable: the scan from the right passes
/// blanks only, so a trailing tab or any other character stays.
/// ("data.txt   ", 11) -> "data.txt"; (" a\t ", 4) -> " a\t"; ("   ", 3) -> ""
inline std::string_view without_trailing_blanks(const char* text,
                                                std::size_t length) {
  // Eight blanks at a time first: a marker line is mostly padding.
  while (length >= 8 && std::memcmp(text + length - 8, "        ", 8) == 0) {
    length -= 8;
  }
  while (length > 0 && text[length - 1] == ' ') --length;
  return std::string_view(text, length);
}

}  // namespace textio
