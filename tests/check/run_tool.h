// Runs a companion tool in a scratch directory, as a user meets it.
#pragma once

#include <string>
#include <vector>

namespace check_test {

struct Result {
  std::string out;     // standard output, byte for byte
  std::string err;     // standard error
  int exit_code = -1;  // exit status, or -1 when ended by a signal
};

/// Runs `program` with `args` in `dir`, standard input from `input` (empty:
/// none), and waits for it (killed after 60 seconds).
Result run_tool(const std::string& dir, const std::string& program,
                const std::vector<std::string>& args,
                const std::string& input = "");

}  // namespace check_test
