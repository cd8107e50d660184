// zarn-points: a point file for zarn from the data file a user has.
#include <cstdio>
#include <string>

#include "datafile/load.h"
#include "datafile/options.h"
#include "datafile/point_file.h"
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
)";

constexpr const char kHelpEnd[] =
    R"(  --help           show this help and exit
  --version        show the version and exit

Fields are separated by blanks, tabs, commas or semicolons. Empty lines,
lines that begin with '#' or '%', and header lines before the first data
line are skipped. x must be strictly ascending or strictly descending.

Exit status: 0 when the point file was written, 1 for an error in the data,
2 for bad usage or a file that cannot be read or written.
)";

struct Settings {
  datafile::DataOptions data;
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
      std::fputs(datafile::kDataOptionsHelp, stdout);
      std::fputs(kHelpEnd, stdout);
      return kWritten;
    }
    if (arg == "--version") {
      std::printf("zarn-points (zarn) %s\n", ZARN_VERSION);
      return kWritten;
    }
    std::string error;
    if (arg == "--decimal-comma" || arg == "--strict" || arg == "--x-date" ||
        arg == "--smooth" || arg.compare(0, 9, "--smooth=") == 0) {
      const int id = arg == "--decimal-comma" ? datafile::kDecimalCommaOption
                     : arg == "--strict"      ? datafile::kStrictOption
                     : arg == "--x-date"      ? datafile::kXDateOption
                                              : datafile::kSmoothOption;
      const char* value = arg.size() > 8 && id == datafile::kSmoothOption
                              ? argv[i] + 9
                              : nullptr;
      if (datafile::take_data_option(id, value, settings.data, error) ==
          datafile::OptionUse::kBad)
        return usage_error(error);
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
    if (name == "-o") {
      settings.output = value;
      continue;
    }
    const int id = name == "--max" ? int{datafile::kMaxOption} : name[1];
    if (datafile::take_data_option(id, value.c_str(), settings.data, error) ==
        datafile::OptionUse::kBad)
      return usage_error(error);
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
  const datafile::DataSet d =
      datafile::load_points(settings.input, settings.data);
  if (!d.done) return failure(d.error, d.unreadable ? kBadUsage : kBadData);
  const std::string file = datafile::point_file(d.x, d.y);
  std::string error;
  const bool written = to_file ? tool::write_file(settings.output, file, error)
                               : tool::write_stdout(file, error);
  if (!written) return failure(error, kBadUsage);
  for (const std::string& note : d.notes)
    std::fprintf(stderr, "zarn-points: %s\n", note.c_str());
  return kWritten;
}
