// What zarn-fit's two option parsers (options.cc, figure_options.cc) share:
// a value as a usage error quotes it, and the lengths they read.
#pragma once

#include <string>

#include "tex/length.h"

namespace fit::detail {

/// The value as a usage error shows it.  quoted("5mm") -> "'5mm'"
inline std::string quoted(const char* text) {
  return "'" + std::string(text) + "'";
}

/// Reads the length `text` of the option `name` into `out`; "" or what is
/// wrong, the option and its value first.
///   take_length("--tolerance", "0mm", l) ->
///     "--tolerance '0mm': zero: give a positive length"
inline std::string take_length(const std::string& name, const char* text,
                               tex::Length& out) {
  const std::string problem = tex::parse_length(text, out);
  return problem.empty() ? "" : name + " " + quoted(text) + ": " + problem;
}

/// A length the tool gives itself (a default), which reads.
inline tex::Length length_of(const char* text) {
  tex::Length l;
  tex::parse_length(text, l);
  return l;
}

}  // namespace fit::detail
