#include "tool/command_line.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace tool {
namespace {

// A long option as given: the argument up to '='.
std::string long_name(const std::string& argument) {
  return argument.substr(0, argument.find('='));
}

std::string worded(const char* words, const std::string& option,
                   const std::string& argument) {
  std::string text;
  for (const char* p = words; *p != '\0'; ++p) {
    if (p[0] == '%' && (p[1] == 'o' || p[1] == 'a')) {
      text += *++p == 'o' ? option : argument;
    } else {
      text += *p;
    }
  }
  return text;
}

// What getopt_long refused in `argument`: an unknown option, a value given
// to one that takes none, or a missing value (`missing`).
std::string refusal(const CommandLine& line, const std::string& argument,
                    bool missing) {
  const bool is_long = argument.compare(0, 2, "--") == 0;
  const std::string option = is_long ? long_name(argument) : argument;
  if (missing) return worded(line.words.needs_value, option, argument);
  for (const ::option& o : line.long_options) {
    if (is_long && option == std::string("--") + o.name &&
        o.has_arg == no_argument && option != argument) {
      return worded(line.words.takes_no_value, option, argument);
    }
  }
  return worded(line.words.unknown, option, argument);
}

}  // namespace

bool Found::take_next(std::string& more) {
  if (optind >= argc_) return false;
  more = argv_[optind++];
  return true;
}

std::string parse_command_line(int argc, const char* const argv[],
                               const CommandLine& line) {
  // "+": stop at the first operand, which this loop takes before going on,
  // so that getopt never reorders argv. ":": a missing value is told apart.
  const std::string shorts = "+:" + line.short_options;
  std::vector<::option> longs = line.long_options;
  longs.push_back({nullptr, 0, nullptr, 0});
  char* const* args = const_cast<char* const*>(argv);
  opterr = 0;
  optind = 0;  // starts getopt afresh, also after an earlier parse
  for (;;) {
    const int at = optind == 0 ? 1 : optind;
    if (at >= argc) return "";
    int index = -1;
    const int c = getopt_long(argc, args, shorts.c_str(), longs.data(), &index);
    const std::string argument = argv[at];
    std::string problem;
    if (c == -1 && optind > at) {  // "--": operands only from here
      for (int i = optind; i < argc && problem.empty(); ++i) {
        problem = line.operand(argv[i]);
      }
      return problem;
    }
    if (c == -1) {
      problem = line.operand(argument);
      optind = at + 1;
    } else if (c == '?' || c == ':') {
      return refusal(line, argument, c == ':');
    } else {
      const bool is_long = index >= 0;
      const std::string name = is_long
                                   ? long_name(argument)
                                   : std::string("-") + static_cast<char>(c);
      // getopt_long takes a unique abbreviation; these tools do not.
      if (is_long && name != std::string("--") +
                                 longs[static_cast<std::size_t>(index)].name) {
        return worded(line.words.unknown, name, argument);
      }
      Found found{c, name, optarg, optind == at + 1};
      found.argc_ = argc;
      found.argv_ = argv;
      problem = line.option(found);
      if (found.stop) return problem;
    }
    if (!problem.empty()) return problem;
  }
}

bool read_whole_number(std::string_view text, long low, long high,
                       long& value) {
  const char* end = text.data() + text.size();
  const std::from_chars_result r = std::from_chars(text.data(), end, value);
  return !text.empty() && text[0] != '-' && r.ec == std::errc() &&
         r.ptr == end && value >= low && value <= high;
}

int usage_error(const char* prog, const std::string& message) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", prog, message.c_str(),
               prog);
  return kBadUsage;
}

}  // namespace tool
