/*
 * Answers a run that was given arguments by comparing the first one with the two known options. A
 * match prints its text on standard output and yields 0; anything else goes to the shared usage
 * error, whose status is returned.
 */
#include "dialogue/arguments.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "tool/command_line.h"
#include "tool/version.h"

namespace dialogue {
namespace {

// A raw string, so that \qbezier and \circle* keep their backslashes undoubled.
constexpr const char kHelp[] = R"(Usage: zarn
       zarn --help | --version
Turns a sampled x-y curve into LaTeX picture code: it reads a point file (a
count, then that many x-y pairs) and writes a picture file of \qbezier
curves and \circle* marks to put into a picture environment.

Run without arguments, zarn asks its questions on standard output and reads
the replies from standard input, one a line, so that a file of replies can
drive it:  zarn < replies.txt

  --help     show this help and exit
  --version  show the version and exit

Exit status: 0 after Done. and after the program's own early ends, 1 after
an interrupt, 2 for an argument it does not know; a failure report aborts.
The dialogue, the files and the reports: man zarn
)";

}  // namespace

// The match is exact and later arguments are not seen: "--help x" still prints the help.
int arguments(const char* first, const char* version) {
  if (std::strcmp(first, "--help") == 0) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (std::strcmp(first, "--version") == 0) {
    tool::print_version("zarn", version);
    return 0;
  }
  return tool::usage_error("zarn", std::string("unknown argument '") + first +
                                       "' (zarn takes no arguments)");
}

}  // namespace dialogue
