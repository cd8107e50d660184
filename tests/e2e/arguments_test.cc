// zarn's arguments: --help and --version, and an unknown one. With none it
// runs the dialogue, which every other test here drives.
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "run_tool.h"
#include "scratch.h"
#include "version_notice.h"

namespace {

using testing_support::run_tool;

TEST(ArgumentsTest, HelpAndVersionPrintAndEndWithStatusZero) {
  testing_support::ScratchDir dir;
  const testing_support::ToolRun help =
      run_tool(ZARN_BINARY, {"--help"}, dir.path(), "");
  EXPECT_EQ(0, help.exit_code);
  EXPECT_EQ("", help.err);
  EXPECT_EQ(0u, help.out.find("Usage: zarn\n")) << help.out;
  EXPECT_NE(std::string::npos, help.out.find("standard input")) << help.out;
  EXPECT_NE(std::string::npos, help.out.find("man zarn\n")) << help.out;

  const testing_support::ToolRun version =
      run_tool(ZARN_BINARY, {"--version", "more"}, dir.path(), "");
  EXPECT_EQ(0, version.exit_code);
  EXPECT_EQ("zarn (zarn) " ZARN_VERSION "\n" +
                std::string(testing_support::kVersionNotice),
            version.out);
  EXPECT_EQ("", version.err);
}

// The dialogue's opening line names the version too: it is written in the
// dialogue's own layout, so a new project version must reach it as well.
TEST(ArgumentsTest, DialogueOpensWithTheSameVersion) {
  testing_support::ScratchDir dir;
  const testing_support::ToolRun dialogue =
      run_tool(ZARN_BINARY, {}, dir.path(), "");
  EXPECT_EQ(0u, dialogue.out.find("Zarn " ZARN_VERSION ": ")) << dialogue.out;
}

TEST(ArgumentsTest, UnknownArgumentIsAUsageErrorWithStatusTwo) {
  testing_support::ScratchDir dir;
  for (const char* arg : {"-h", "--helpful", "points.dat", ""}) {
    SCOPED_TRACE(arg);
    const testing_support::ToolRun r =
        run_tool(ZARN_BINARY, {arg}, dir.path(), "points.dat\n");
    EXPECT_EQ(2, r.exit_code);
    EXPECT_EQ("", r.out);
    EXPECT_EQ("zarn: unknown argument '" + std::string(arg) +
                  "' (zarn takes no arguments)\n"
                  "Try 'zarn --help'.\n",
              r.err);
  }
}

}  // namespace
