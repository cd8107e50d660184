// The options that say how a tool reads a data file.
#pragma once

#include <getopt.h>

#include <cstddef>
#include <string>

#include "datafile/columns.h"
#include "datafile/dialect.h"
#include "datafile/plotting.h"

namespace datafile {

struct DataOptions {
  ColumnChoice x{1, ""};   // -x N or -x NAME
  ColumnChoice y{2, ""};   // -y N or -y NAME
  DialectRequest dialect;  // --separator, --decimal-comma, --decimal-point
  bool x_date = false;     // --x-date
  bool strict = false;     // --strict
  std::size_t max = 0;     // --max N: keep at most N points (2 to nmax); 0: all
  bool smooth = false;     // --smooth[=LAMBDA]
  double lambda = 0.0;     // LAMBDA; 0: chosen by cross-validation
  Plotting plotting;       // a plotting tool's log axes and x range
};

/// The ids that getopt_long returns for the data options: 'x' and 'y' for
/// -x and -y, these for the long ones.
enum DataOptionId : int {
  kMaxOption = 0x100,
  kDecimalCommaOption,
  kDecimalPointOption,
  kSeparatorOption,
  kSmoothOption,
  kStrictOption,
  kXDateOption,
};

/// getopt_long's short options and long options (no terminating entry) of
/// the data options, for a tool to join to its own.
constexpr const char kDataShortOptions[] = "x:y:";
constexpr std::size_t kDataLongOptionCount = 7;
extern const ::option kDataLongOptions[kDataLongOptionCount];

/// The lines of --help that describe the data options.
extern const char kDataOptionsHelp[];

enum class OptionUse { kNotMine, kTaken, kBad };

/// Takes data option `id` with its argument `value` (nullptr when none) into
/// `options`. kNotMine for another id; kBad, with the usage message (no
/// program name) in `error`, for a value it cannot take.
///   'x', "0" -> kBad, "-x needs a column number (1 or more) or name, not '0'"
///   'x', "time [s]" -> kTaken, x chosen by that name
OptionUse take_data_option(int id, const char* value, DataOptions& options,
                           std::string& error);

}  // namespace datafile
