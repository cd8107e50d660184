// The command line of zarn-fit.
#pragma once

#include <cstdint>
#include <string>

#include "datafile/options.h"
#include "fit/figure_options.h"
#include "fit/size.h"
#include "tex/length.h"

namespace fit {

struct Options {
  bool help = false, version = false;
  std::string data;               // DATA
  std::string name;               // -o NAME, else DATA without its extension
  datafile::DataOptions reading;  // -x, -y, --decimal-comma, --max, ...
  Size size;                      // --size, default 100x62mm
  tex::Length unitlength;         // --unitlength, default 1mm
  tex::Length tolerance;          // --tolerance, default 0.25mm
  double angle = 0.0;             // --angle
  std::int32_t option = -1;       // --option K; -1: search
  bool markers = false;           // --markers
  bool plain = false;             // --plain
  FigureOptions figure;  // --axes, --xticks, --xlabel, --show-points, ...
};

/// Reads the arguments after the program's name; returns the empty string,
/// or what is wrong with them (a usage error).
///   {"--size", "4x2in", "g.csv"} -> "", size 4in x 2in, name "g"
std::string parse_options(int argc, const char* const argv[], Options& o);

/// The text of --help.
std::string usage();

}  // namespace fit
