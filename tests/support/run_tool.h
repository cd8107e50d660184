// Runs a program of this project (zarn-points, zarn-check) in a scratch
// directory, as a user meets it.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct ToolRun {
  std::string out;     // standard output, byte for byte
  std::string err;     // standard error
  int exit_code = -1;  // exit status, or -1 when ended by a signal
};

/// Runs `binary` with `args` in `dir`, with `input` on standard input, and
/// waits for its end; standard output goes to `stdout_path` instead when
/// one is given. Throws when the process cannot be started.
ToolRun run_tool(const std::string& binary,
                 const std::vector<std::string>& args, const std::string& dir,
                 const std::string& input, const char* stdout_path = nullptr);

}  // namespace testing_support
