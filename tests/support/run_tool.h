// Runs a program of this project (zarn, zarn-points, zarn-check) in a
// scratch directory, as a user meets it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

struct ToolRun {
  std::string out;     // standard output, byte for byte
  std::string err;     // standard error
  int exit_code = -1;  // exit status, or -1 when ended by a signal
  int signal = 0;      // the signal that ended it, or 0
};

struct RunOptions {
  const char* stdout_path = nullptr;  // standard output to this file instead
  bool as_nobody = false;             // as nobody, a copy it can reach
  bool stdin_closed = false;          // no standard input at all
  // When set, standard input stays open after `input` until standard output
  // ends with `wait_for`; then `at_wait` is called, `signal` is sent (unless
  // 0), `then` is written, and input is closed (a moment later after a
  // signal).
  std::string wait_for;
  std::function<void()> at_wait;
  int signal = 0;
  std::string then;
  bool ignore_interrupt = false;  // start with interrupts ignored
};

/// Runs `binary` (its name, not its path, as argv[0]) with `args` in `dir`,
/// with `input` on standard input through a pipe, and waits at most 600
/// seconds for its end, then kills it. Throws when it cannot be started.
ToolRun run_tool(const std::string& binary,
                 const std::vector<std::string>& args, const std::string& dir,
                 const std::string& input, const RunOptions& options = {});

/// The same run with standard output going to `stdout_path`.
ToolRun run_tool(const std::string& binary,
                 const std::vector<std::string>& args, const std::string& dir,
                 const std::string& input, const char* stdout_path);

}  // namespace testing_support
