/*
 * Formats points as text, each line built in a stack buffer by std::to_chars.
 */
#include "datafile/point_file.h"

#include <charconv>

namespace datafile {
namespace {

// Longest shortest form: "-2.2250738585072014e-308" has 24 characters.
constexpr std::size_t kLongest = 32;

char* append_shortest(char* p, double v) {
  return std::to_chars(p, p + kLongest, v).ptr;
}

}  // namespace

std::string shortest(double v) {
  char text[kLongest];
  return std::string(text, append_shortest(text, v));
}

// The length of x alone sets the count, so y needs as many values.
std::string point_file(const std::vector<double>& x,
                       const std::vector<double>& y) {
  std::string file = std::to_string(x.size()) + "\n";
  file.reserve(file.size() + x.size() * 24);
  // The second number starts at most 25 characters in, so its limit of 32 more stays inside these
  // 65.
  char line[2 * kLongest + 1];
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
