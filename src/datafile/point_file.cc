/*
 * Builds the whole text in one string, a line at a time; y must have at least as many values as x,
 * whose size gives the count.
 */
#include "datafile/point_file.h"

#include "tool/format_number.h"

namespace datafile {

using tool::append_shortest;

std::string point_file(const std::vector<double>& x,
                       const std::vector<double>& y) {
  std::string file = std::to_string(x.size()) + "\n";
  // An estimate: longer lines only make the string grow.
  file.reserve(file.size() + x.size() * 24);
  char line[2 * tool::kShortestRoom + 1];
  for (std::size_t i = 0; i < x.size(); ++i) {
    char* p = append_shortest(line, x[i]);
    *p++ = ' ';
    p = append_shortest(p, y[i]);
    *p++ = '\n';
    file.append(line, p);
  }
  return file;
}

}  // namespace datafile
