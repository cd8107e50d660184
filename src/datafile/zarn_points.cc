// zarn-points: a point file for zarn from the data file a user has.
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "datafile/convert.h"
#include "datafile/point_file.h"
#include "tool/read_file.h"
#include "tool/same_file.h"
#include "tool/write_file.h"

namespace {

constexpr int kWritten = 0;
constexpr int kBadData = 1;
constexpr int kBadUsage = 2;

constexpr const char kHelp[] = R"(Usage: zarn-points [options] [FILE]
Writes a point file that zarn reads, from the data file FILE (or standard
input): the count on the first line, then one x-y pair a line.

Options:
  -o OUT           write the point file to OUT (default: standard output)
  -x N             take x from column N (default 1)
  -y N             take y from column N (default 2)
  --decimal-comma  ',' is the decimal mark; fields are separated by blanks,
                   tabs or semicolons
  --max N          keep N points (2 to 2001) chosen evenly, the first and
                   the last among them
  --help           show this help and exit
  --version        show the version and exit

Fields are separated by blanks, tabs, commas or semicolons. Empty lines,
lines that begin with '#' or '%', and header lines before the first data
line are skipped. x must be strictly ascending or strictly descending.

Exit status: 0 when the point file was written, 1 for an error in the data,
2 for bad usage or a file that cannot be read or written.
)";

struct Settings {
  datafile::Request request;
  std::string input = "-";
  std::string output = "-";
};

int usage_error(const std::string& message) {
  std::fprintf(stderr,
               "zarn-points: %s\nTry 'zarn-points --help' for more "
               "information.\n",
               message.c_str());
  return kBadUsage;
}

int failure(const std::string& message, int status) {
  std::fprintf(stderr, "zarn-points: %s\n", message.c_str());
  return status;
}

// A whole number from `low` to `high`, digits only.
bool whole_number(std::string_view text, long low, long high, long& value) {
  const char* end = text.data() + text.size();
  const std::from_chars_result r = std::from_chars(text.data(), end, value);
  return !text.empty() && text[0] != '-' && r.ec == std::errc() &&
         r.ptr == end && value >= low && value <= high;
}

// Parses the command line into `settings`; returns -1 to go on, or the exit
// status of a run that ends here (help, version, bad usage).
int parse(int argc, char** argv, Settings& settings) {
  bool have_input = false;
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (options_end || arg == "-" || arg.empty() || arg[0] != '-') {
      if (have_input) {
        return usage_error("only one data file may be given, not '" +
                           settings.input + "' and '" + arg + "'");
      }
      settings.input = arg;
      have_input = true;
      continue;
    }
    if (arg == "--") {
      options_end = true;
      continue;
    }
    if (arg == "--help") {
      std::fputs(kHelp, stdout);
      return kWritten;
    }
    if (arg == "--version") {
      std::printf("zarn-points (zarn) %s\n", ZARN_VERSION);
      return kWritten;
    }
    if (arg == "--decimal-comma") {
      settings.request.columns.decimal_comma = true;
      continue;
    }
    // The options with a value: "-o OUT" or "-oOUT", "--max N" or "--max=N".
    std::string name = arg.substr(0, 2);
    std::string value;
    bool attached = arg.size() > 2;
    if (arg.compare(0, 5, "--max") == 0 && (arg.size() == 5 || arg[5] == '=')) {
      name = "--max";
      attached = arg.size() > 5;
      if (attached) value = arg.substr(6);
    } else if (name == "-o" || name == "-x" || name == "-y") {
      if (attached) value = arg.substr(2);
    } else {
      return usage_error("unknown option '" + arg + "'");
    }
    if (!attached) {
      if (i + 1 == argc)
        return usage_error("option " + name + " needs a value");
      value = argv[++i];
    }
    long number = 0;
    if (name == "-o") {
      settings.output = value;
    } else if (name == "--max") {
      if (!whole_number(value, 2, datafile::nmax, number)) {
        return usage_error("--max needs a number from 2 to " +
                           std::to_string(datafile::nmax) + ", not '" + value +
                           "'");
      }
      settings.request.max = static_cast<std::size_t>(number);
    } else {
      if (!whole_number(value, 1, INT_MAX, number)) {
        return usage_error(name + " needs a column number (1 or more), not '" +
                           value + "'");
      }
      (name == "-x" ? settings.request.columns.x : settings.request.columns.y) =
          static_cast<int>(number);
    }
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  const int ended = parse(argc, argv, settings);
  if (ended >= 0) return ended;

  const bool to_file = settings.output != "-";
  if (to_file && settings.input != "-" &&
      tool::same_file(settings.input, settings.output)) {
    return failure(
        "the point file " + settings.output + " would replace the data file",
        kBadUsage);
  }
  const std::string name =
      settings.input == "-" ? "standard input" : settings.input;
  std::string text, error;
  if (const int number = tool::read_file(settings.input, text)) {
    return failure("cannot read " + name + ": " + std::strerror(number),
                   kBadUsage);
  }
  const datafile::Conversion c =
      datafile::convert(text, name, settings.request);
  if (!c.done) return failure(c.error, kBadData);
  const bool written =
      to_file ? tool::write_file(settings.output, c.point_file, error)
              : tool::write_stdout(c.point_file, error);
  if (!written) return failure(error, kBadUsage);
  if (!c.note.empty())
    std::fprintf(stderr, "zarn-points: %s\n", c.note.c_str());
  return kWritten;
}
