// The command line of a tool: getopt_long behind one loop, and the usage
// error that every tool prints the same way.
#pragma once

#include <getopt.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tool {

/// The exit status of bad usage, in every tool.
constexpr int kBadUsage = 2;

/// How a tool words what the parse itself finds wrong: "%o" stands for the
/// option as given (a long one up to '='), "%a" for the whole argument.
/// {"unknown option %o", "%o needs a value", "%o takes no value"}
struct UsageWords {
  const char* unknown;
  const char* needs_value;
  const char* takes_no_value;
};

/// An option found on the command line.
struct Found {
  int id;             // getopt_long's: the letter, or the long option's val
  std::string name;   // as given: "-o", "--max"
  const char* value;  // nullptr when none came (an optional value left out)
  bool attached;      // the value came in the option's own argument
  bool stop = false;  // set to read no further (--help read alone)
  /// Takes the next argument as one more value; false when none is left.
  bool take_next(std::string& more);

  int argc_ = 0;  // the command line the parse reads
  const char* const* argv_ = nullptr;
};

struct CommandLine {
  std::string short_options;           // getopt's: "o:x:y:"
  std::vector<::option> long_options;  // no terminating entry; flag nullptr
  UsageWords words;
  std::function<std::string(Found&)> option;  // "" or what is wrong
  std::function<std::string(const std::string&)> operand;  // the same
};

/// Reads argv[1] to argv[argc - 1] in order, options and operands mixed
/// until "--", a long option never abbreviated; returns "" or the first
/// thing wrong, as worded.
std::string parse_command_line(int argc, const char* const argv[],
                               const CommandLine& line);

/// Reads the whole number that is all of `text`, digits only (no sign or
/// blank), from `low` to `high`; false for any other text.
///   read_whole_number("12", 0, 2000, v) -> true, v = 12;
///   "-1", "+1", " 1", "1e3", "" or "2001" -> false
bool read_whole_number(std::string_view text, long low, long high, long& value);

/// Prints "PROG: MESSAGE" and "Try 'PROG --help'." to standard error;
/// returns kBadUsage.
int usage_error(const char* prog, const std::string& message);

}  // namespace tool
