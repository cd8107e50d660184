/*
 * Hands the caller's arguments on unchanged, with ZARN_BINARY as the program, to
 * testing_support::run_tool.
 */
#include "run.h"

namespace e2e {

Result run_zarn(const std::string& dir, const std::string& input,
                const Options& options) {
  return testing_support::run_tool(ZARN_BINARY, {}, dir, input, options);
}

}  // namespace e2e
