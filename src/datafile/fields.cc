/*
 * Cuts a line into fields in one pass from left to right, with skip_blanks stepping over blanks
 * and tabs. The fields are views into the line, so its text must outlive them.
 */
#include "datafile/fields.h"

#include <cstddef>

namespace datafile {
namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

std::size_t skip_blanks(std::string_view s, std::size_t i) {
  while (i < s.size() && blank(s[i])) ++i;
  return i;
}

}  // namespace

bool skipped_line(std::string_view line) {
  const std::size_t i = skip_blanks(line, 0);
  return i == line.size() || line[i] == '#' || line[i] == '%';
}

void split_fields(std::string_view line, bool decimal_comma,
                  std::vector<std::string_view>& fields) {
  fields.clear();
  auto separator = [decimal_comma](char c) {
    return c == ';' || (c == ',' && !decimal_comma);
  };
  std::size_t i = skip_blanks(line, 0);
  if (i == line.size()) return;
  for (;;) {
    // With a separator right here the loop below does not move, which gives the empty field in
    // '2,,4'.
    const std::size_t start = i;
    while (i < line.size() && !blank(line[i]) && !separator(line[i])) ++i;
    fields.push_back(line.substr(start, i - start));
    i = skip_blanks(line, i);
    if (i == line.size()) return;
    if (separator(line[i])) {
      i = skip_blanks(line, i + 1);
      // A separator at the line's end still opens a last, empty field.
      if (i == line.size()) {
        fields.push_back(line.substr(i, 0));
        return;
      }
    }
  }
}

}  // namespace datafile
