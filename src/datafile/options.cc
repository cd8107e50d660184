/*
 * Turns the data options that getopt_long returns into fields of a DataOptions, and holds the
 * option table and help text that go with them. A tool calls take_data_option once for each id it
 * gets, and an option given twice keeps its last value. Numbers and names are checked as they
 * arrive, so a value that cannot be taken gives kBad with a message, while an id of the tool's own
 * comes back as kNotMine.
 */
#include "datafile/options.h"

#include <climits>
#include <string_view>

#include "datafile/number.h"
#include "datafile/point_file.h"
#include "tool/command_line.h"

namespace datafile {
namespace {

// A separator as --separator names it: the character itself, or its name.
bool separator_named(const std::string& text, Separator& separator) {
  // Only these exact spellings match; any other text returns false with `separator` untouched.
  if (text == "," || text == "comma") {
    separator = Separator::kComma;
  } else if (text == ";" || text == "semicolon") {
    separator = Separator::kSemicolon;
  } else if (text == "\t" || text == "tab") {
    separator = Separator::kTab;
  } else if (text == " " || text == "blanks") {
    separator = Separator::kBlanks;
  } else {
    return false;
  }
  return true;
}

}  // namespace

// The null flag makes getopt_long return the id in the last column. The table has no all-zero
// entry at its end, so a tool must add one after joining it to its own.
const ::option kDataLongOptions[kDataLongOptionCount] = {
    {"max", required_argument, nullptr, kMaxOption},
    {"decimal-comma", no_argument, nullptr, kDecimalCommaOption},
    {"decimal-point", no_argument, nullptr, kDecimalPointOption},
    {"separator", required_argument, nullptr, kSeparatorOption},
    {"smooth", optional_argument, nullptr, kSmoothOption},
    {"strict", no_argument, nullptr, kStrictOption},
    {"x-date", no_argument, nullptr, kXDateOption},
};

// The limit 2001 is plain text here, while take_data_option checks against nmax: a change to nmax
// must be made here by hand.
const char kDataOptionsHelp[] =
    R"(  -x N, -x NAME    take x from column N (default 1), or from the column
                   that the header line names NAME
  -y N, -y NAME    take y from column N (default 2), or the one named NAME
  --separator SEP  fields are separated by SEP: ',', ';', 'tab' or 'blanks'
                   (default: told from the file)
  --decimal-comma  ',' is the decimal mark (default: told from the file)
  --decimal-point  '.' is the decimal mark
  --x-date         x is an ISO 8601 date or date and time (2024-03-29,
                   20240329, 2024-03-29T12:30, 2024-03-29 12:30:00), read
                   as a decimal year in UTC; dates with dashes are read so
                   without it
  --strict         a missing value (an empty field, NA, NaN or nan) is an
                   error; without it such a row is skipped with a note
  --max N          keep N points (2 to 2001) chosen evenly, the first and
                   the last among them
  --smooth[=LAMBDA]
                   write a cubic smoothing spline fitted to all rows, at
                   their x (at most 2001, kept as --max keeps them); its
                   parameter LAMBDA is chosen by generalised
                   cross-validation unless given
)";

OptionUse take_data_option(int id, const char* value, DataOptions& options,
                           std::string& error) {
  // A std::string cannot be built from a null pointer, so a lacking argument becomes "". --smooth
  // still tests `value` itself to tell the two apart.
  const std::string text = value == nullptr ? "" : value;
  long number = 0;
  switch (id) {
    case 'x':
    case 'y': {
      ColumnChoice& choice = id == 'x' ? options.x : options.y;
      // Digits alone mean a column number and anything else a name: "3" gives {3, ""}, "time"
      // gives {0, "time"}, and "1.5" is a name too. A column whose header is all digits can thus
      // be chosen only by its number.
      if (!text.empty() &&
          text.find_first_not_of("0123456789") == std::string::npos) {
        if (!tool::read_whole_number(text, 1, INT_MAX, number)) {
          error = std::string("-") + static_cast<char>(id) +
                  " needs a column number (1 or more) or name, not '" + text +
                  "'";
          return OptionUse::kBad;
        }
        choice = {static_cast<int>(number), ""};
        return OptionUse::kTaken;
      }
      if (text.empty()) {
        error = std::string("-") + static_cast<char>(id) +
                " needs a column number (1 or more) or name, not ''";
        return OptionUse::kBad;
      }
      // Columns count from 1, so 0 marks a choice by name.
      choice = {0, text};
      return OptionUse::kTaken;
    }
    case kMaxOption:
      if (!tool::read_whole_number(text, 2, static_cast<long>(nmax), number)) {
        error = "--max needs a number from 2 to " + std::to_string(nmax) +
                ", not '" + text + "'";
        return OptionUse::kBad;
      }
      options.max = static_cast<std::size_t>(number);
      return OptionUse::kTaken;
    case kDecimalCommaOption:
    case kDecimalPointOption:
      options.dialect.mark = id == kDecimalCommaOption ? ',' : '.';
      return OptionUse::kTaken;
    case kSeparatorOption:
      if (!separator_named(text, options.dialect.separator)) {
        error =
            "--separator needs ',', ';', 'tab' or 'blanks', not '" + text + "'";
        return OptionUse::kBad;
      }
      // Set only after the name was recognised, so a refused one leaves the dialect as it was.
      options.dialect.separator_given = true;
      return OptionUse::kTaken;
    case kStrictOption:
      options.strict = true;
      return OptionUse::kTaken;
    case kXDateOption:
      options.x_date = true;
      return OptionUse::kTaken;
    case kSmoothOption: {
      options.smooth = true;
      // Zero asks for cross-validation, and clears a LAMBDA that an earlier --smooth=LAMBDA left.
      options.lambda = 0.0;
      if (value == nullptr) return OptionUse::kTaken;
      double lambda = 0.0;
      // The mark is a point even after --decimal-comma. Zero is refused because it would mean
      // "choose one", and so is "1e-400", which reads as zero; "--smooth=" arrives as "" and is
      // not a number.
      if (plain_decimal(text, '.', lambda) != NumberStatus::kNumber ||
          !(lambda > 0.0)) {
        error = "--smooth needs a positive number, not '" + text + "'";
        return OptionUse::kBad;
      }
      options.lambda = lambda;
      return OptionUse::kTaken;
    }
    default:
      return OptionUse::kNotMine;
  }
}

}  // namespace datafile
