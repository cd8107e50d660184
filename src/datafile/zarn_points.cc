// zarn-points: a point file for zarn from the data file a user has.
#include <cstdio>
#include <string>

#include "datafile/load.h"
#include "datafile/options.h"
#include "datafile/point_file.h"
#include "tool/command_line.h"
#include "tool/out_of_memory.h"
#include "tool/same_file.h"
#include "tool/version.h"
#include "tool/write_file.h"

namespace {

// These statuses are also the ones the help text promises. The value kWritten doubles as the
// status of a --help or --version run, which writes no point file.
constexpr int kWritten = 0;
constexpr int kBadData = 1;
constexpr int kBadUsage = tool::kBadUsage;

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

// What the command line asks for: the data options and the two files.
struct Invocation {
  datafile::DataOptions data;
  std::string input = "-";
  std::string output = "-";
};

// Prints the message and returns the exit status.
int fail(const std::string& message, int status) {
  std::fprintf(stderr, "zarn-points: %s\n", message.c_str());
  return status;
}

// Starts at 512, above every value an unsigned char can hold, so neither id can equal a short
// option's letter such as 'o'.
enum : int { kHelpOption = 0x200, kVersionOption };

// Parses the command line into `run`; returns -1 to go on, or the exit
// status of a run that ends here (help, version, bad usage).
int parse(int argc, char** argv, Invocation& run) {
  // Kept apart from run.input, whose default "-" can also be typed: "zarn-points - a.txt" is
  // therefore refused as two data files.
  bool have_input = false;
  int ended = -1;
  tool::CommandLine line;
  line.short_options = std::string("o:") + datafile::kDataShortOptions;
  line.long_options.assign(
      datafile::kDataLongOptions,
      datafile::kDataLongOptions + datafile::kDataLongOptionCount);
  line.long_options.push_back({"help", no_argument, nullptr, kHelpOption});
  line.long_options.push_back(
      {"version", no_argument, nullptr, kVersionOption});
  line.words = {"unknown option '%a'", "option %o needs a value",
                "unknown option '%a'"};
  line.operand = [&](const std::string& arg) -> std::string {
    if (have_input) {
      return "only one data file may be given, not '" + run.input + "' and '" +
             arg + "'";
    }
    run.input = arg;
    have_input = true;
    return "";
  };
  // Returns an empty string to accept the option, or the message of a usage error. The -o and data
  // branches return on their own; help and version fall through to the end, which sets the status
  // and stops the parse.
  line.option = [&](tool::Found& f) -> std::string {
    if (f.id == kHelpOption) {
      // The help is printed in three parts, so that the shared data options stand between -o and
      // --help.
      std::fputs(kHelp, stdout);
      std::fputs(datafile::kDataOptionsHelp, stdout);
      std::fputs(kHelpEnd, stdout);
    } else if (f.id == kVersionOption) {
      tool::print_version("zarn-points", ZARN_VERSION);
    } else if (f.id == 'o') {
      run.output = f.value;
      return "";
    } else {
      std::string error;
      datafile::take_data_option(f.id, f.value, run.data, error);
      return error;
    }
    ended = kWritten;
    f.stop = true;
    return "";
  };
  const std::string problem = tool::parse_command_line(argc, argv, line);
  // Tested before `ended`, so a reported problem outranks a help or version request and gives the
  // usage status.
  if (!problem.empty()) return tool::usage_error("zarn-points", problem);
  return ended;
}

}  // namespace

int main(int argc, char** argv) {
  tool::end_on_out_of_memory("zarn-points");
  Invocation run;
  const int ended = parse(argc, argv, run);
  if (ended >= 0) return ended;

  // As an output name "-" means standard output, so a file of that name needs a path such as
  // "./-".
  const bool to_file = run.output != "-";
  // Compared before anything is loaded or opened for writing, since writing would overwrite the
  // user's data. With "-" on either side there is no name to compare.
  if (to_file && run.input != "-" && tool::same_file(run.input, run.output)) {
    return fail("the point file " + run.output + " would replace the data file",
                kBadUsage);
  }
  // The data is loaded and the whole point file built in memory before any output starts, so bad
  // data ends the run with an existing OUT untouched.
  const datafile::DataSet d = datafile::load_points(run.input, run.data);
  if (!d.done) return fail(d.error, d.refused ? kBadUsage : kBadData);
  const std::string file = datafile::point_file(d.x, d.y);
  std::string error;
  const bool written = to_file ? tool::write_file(run.output, file, error)
                               : tool::write_stdout(file, error);
  if (!written) return fail(error, kBadUsage);
  // Notes go to standard error, so they cannot mix with a point file on standard output. They
  // appear only after a successful write and leave the status 0.
  for (const std::string& note : d.notes)
    std::fprintf(stderr, "zarn-points: %s\n", note.c_str());
  return kWritten;
}
