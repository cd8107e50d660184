// Each tool out of memory, in runs of the real binaries under an address
// space limit: one line naming the cause, status 2, nothing written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_tool.h"
#include "scratch.h"

namespace {

using testing_support::ScratchDir;

struct Case {
  const char* binary;
  std::vector<std::string> args;  // the data on standard input
};

// Four million rows need 64 MB as two doubles a row, more than the 60 MB of
// address space that the run may have, in which each tool starts and reads
// a small file.
TEST(OutOfMemoryTest, EveryToolEndsWithOneLine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's shadow memory needs more address space";
#endif
  const std::vector<Case> cases = {
      {ZARN_POINTS_BINARY, {"--max", "5", "-o", "out.dat"}},
      {ZARN_POINTS_BINARY, {"--smooth", "-o", "out.dat"}},
      {ZARN_CHECK_BINARY, {"/dev/stdin"}},
      {ZARN_FIT_BINARY, {"-o", "out", "-"}},
  };
  for (const Case& c : cases) {
    std::string command =
        "ulimit -v 60000 && seq -f '%.0f 1' 1 4000000 | exec \"$0\"";
    for (std::size_t i = 0; i < c.args.size(); ++i) {
      command += " \"$" + std::to_string(i + 1) + "\"";
    }
    const std::string name = c.binary;
    const std::string program = name.substr(name.rfind('/') + 1);
    SCOPED_TRACE(program + " " + c.args[0]);
    ScratchDir dir;
    std::vector<std::string> args = {"-c", command, c.binary};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const testing_support::ToolRun run =
        testing_support::run_tool("/bin/sh", args, dir.path(), "");
    EXPECT_EQ(program +
                  ": out of memory: the run needs more than the system gives "
                  "it\n",
              run.err);
    EXPECT_EQ("", run.out);
    EXPECT_EQ(2, run.exit_code);
    const testing_support::ToolRun ls =
        testing_support::run_tool("/bin/ls", {"-A"}, dir.path(), "");
    EXPECT_EQ("", ls.out);
  }
}

}  // namespace
