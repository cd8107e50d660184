// The command line of zarn-fit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datafile/options.h"
#include "fit/figure_options.h"
#include "fit/size.h"
#include "tex/length.h"

namespace fit {

struct Options {
  bool help = false, version = false;
  std::vector<std::string> data;  // DATA...
  std::string name;  // -o NAME, else the first DATA without its extension
  datafile::DataOptions reading;  // -x, --decimal-comma, --max, ...
  // -y A,B,...: the y columns as given (each as -y takes it), in order;
  // empty for the default.
  std::vector<std::string> y_columns;
  Size size;                 // --size, default 100x62mm
  tex::Length unitlength;    // --unitlength, default 0.25mm
  tex::Length tolerance;     // --tolerance, default 0.25mm
  double angle = 0.0;        // --angle
  std::int32_t option = -1;  // --option K; -1: search
  bool markers = false;      // --markers
  bool plain = false;        // --plain
  FigureOptions figure;      // --axes, --xticks, --xlabel, --show-points, ...
};

/// Reads the arguments after the program's name; returns the empty string,
/// or what is wrong with them (a usage error).
///   {"--size", "4x2in", "g.csv"} -> "", size 4in x 2in, name "g"
std::string parse_options(int argc, const char* const argv[], Options& o);

/// One curve of the figure: a data file and the options it is read with
/// (its own y column).
struct CurveSource {
  std::string data;
  datafile::DataOptions reading;
};

/// The curves the options ask for: every y column of every data file, the
/// files in order and the columns in order within each.
std::vector<CurveSource> curve_sources(const Options& o);

/// The text of --help.
std::string usage();

}  // namespace fit
