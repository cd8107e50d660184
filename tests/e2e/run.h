// Runs the real zarn binary in a scratch directory, as a user meets it.
#pragma once

#include <functional>
#include <string>

namespace e2e {

struct Result {
  std::string out;     // standard output, byte for byte
  std::string err;     // standard error
  int exit_code = -1;  // exit status, or -1 when ended by a signal
  int signal = 0;      // the signal that ended it, or 0
};

struct Options {
  bool as_nobody = false;     // drop root rights before the run
  bool stdin_closed = false;  // no standard input at all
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

/// Runs zarn in `dir` with `input` on standard input and waits (at most 60
/// seconds) for it to end.
Result run_zarn(const std::string& dir, const std::string& input,
                const Options& options = {});

}  // namespace e2e
