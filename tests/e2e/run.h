// Runs the real zarn binary in a scratch directory, as a user meets it.
#pragma once

#include <string>

#include "run_tool.h"

namespace e2e {

using Result = testing_support::ToolRun;
using Options = testing_support::RunOptions;

/// Runs zarn in `dir` with `input` on standard input and waits (at most 60
/// seconds) for it to end; throws when it cannot be started.
Result run_zarn(const std::string& dir, const std::string& input,
                const Options& options = {});

}  // namespace e2e
