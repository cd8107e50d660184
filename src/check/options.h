// The command line of zarn-check.
#pragma once

#include <cstdint>
#include <string>

#include "tex/length.h"

namespace check {

/// A number given on the command line, as given and as read.
struct Given {
  bool given = false;
  std::string text;
  double value = 0.0;
};

struct Options {
  bool help = false, version = false;
  std::string picture;
  bool tex = false;  // --unitlength
  tex::Length unitlength;
  bool pict2e = false;
  bool thick = false;
  std::int64_t qbeziermax = 500;
  std::string points, put_points, replies;  // empty when not given
  std::string put_picture;  // --put-picture FILE: the picture as read
  Given xmult, ymult, angle, shift;
  bool figure = false;     // --figure: PICTURE is a figure of zarn-fit's
  std::string put_figure;  // --put-figure FILE
};

/// Reads the arguments after the program's name; returns the empty string,
/// or what is wrong with them.
std::string parse_options(int argc, const char* const argv[], Options& o);

/// The text of --help.
extern const char* const kUsage;

}  // namespace check
