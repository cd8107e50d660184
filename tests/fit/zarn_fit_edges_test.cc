// Runs of the real zarn-fit binary at the edges of what it can draw: each
// refusal one plain line on standard error, status 2, no file written.
#include <algorithm>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "run_tool.h"
#include "scratch.h"

namespace {

using testing_support::ScratchDir;
using testing_support::ToolRun;

std::string listing(const std::string& dir) {
  return testing_support::run_tool("/bin/ls", {"-A"}, dir, "").out;
}

// Values whose span no double holds: the spline's grid and the placement
// would divide by infinity (before, "spline error: x outside domain of
// data" and its blanks, or multipliers of -9223372036854775808).
TEST(ZarnFitEdgesTest, ValuesFartherApartThanADoubleHoldsAreRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* what;  // after "zarn-fit: "
    const char* way_out;
  };
  const char* const kData = "scale them down";
  const char* const kX =
      "give --xmin and --xmax nearer together, or scale the data down";
  const char* const kY =
      "give --ymin and --ymax nearer together, or scale the data down";
  const std::vector<Case> cases = {
      {{"wide-x.txt"},
       "wide-x.txt: the x values run from -1.79e+308 to 1.79e+308",
       kData},
      {{"wide-y.txt"},
       "wide-y.txt: the y values run from -1.79e+308 to 1.79e+308",
       kData},
      {{"--angle", "30", "--axes", "none", "wide-y.txt"},
       "wide-y.txt: the y values run from -1.79e+308 to 1.79e+308",
       kData},
      // A span a double holds, but not with the frame's margin of 5 %.
      {{"margin.txt"},
       "the frame's y range runs from -9.35e+307 to 9.35e+307",
       kY},
      // Two curves that each a double holds, in one frame.
      {{"left.txt", "right.txt"},
       "the frame's x range runs from -1e+308 to 1e+308",
       kX},
      {{"--xmin", "-1.79e308", "--xmax", "1.79e308", "right.txt"},
       "the frame's x range runs from -1.79e+308 to 1.79e+308",
       kX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    testing_support::write_file(dir.file("wide-x.txt"),
                                "-1.79e308 0\n1.79e308 1\n");
    testing_support::write_file(dir.file("wide-y.txt"),
                                "0 -1.79e308\n1 1.79e308\n2 0\n");
    testing_support::write_file(dir.file("margin.txt"),
                                "0 -8.5e307\n1 8.5e307\n");
    testing_support::write_file(dir.file("left.txt"), "-1e308 0\n0 1\n");
    testing_support::write_file(dir.file("right.txt"), "0 0\n1e308 1\n");
    const std::string before = listing(dir.path());
    std::vector<std::string> args = {"-o", "out"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun run =
        testing_support::run_tool(ZARN_FIT_BINARY, args, dir.path(), "");
    EXPECT_EQ("zarn-fit: " + std::string(c.what) +
                  ", farther apart than a double holds (1.8e308): " +
                  c.way_out + "\n",
              run.err);
    EXPECT_EQ("", run.out);
    EXPECT_EQ(2, run.exit_code);
    EXPECT_EQ(before, listing(dir.path()));
  }
}

// A zigzag of 2001 rows, 500 teeth: 2000 segments follow it, whose 575032
// dots plain LaTeX cannot hold ("TeX capacity exceeded [main memory
// size=5000000]"; before, the plan passed with --plain at exit 0). With
// --plain no plan passes; without, pict2e draws it.
TEST(ZarnFitEdgesTest, APlanOfMoreDotsThanPlainLatexHoldsFailsWithPlain) {
  ScratchDir dir;
  std::string rows;
  for (int i = 0; i < 2001; ++i) {
    rows += std::to_string(i) + " " +
            std::to_string(std::min(i % 8, 8 - i % 8)) + "\n";
  }
  testing_support::write_file(dir.file("zigzag.txt"), rows);
  const ToolRun plain = testing_support::run_tool(
      ZARN_FIT_BINARY, {"--plain", "zigzag.txt"}, dir.path(), "");
  EXPECT_EQ(1, plain.exit_code);
  EXPECT_NE(std::string::npos,
            plain.err.find("plain LaTeX stops on it at 0.25mm (1 place, the "
                           "first its 575032 dots, more than its main memory "
                           "holds; with pict2e, leave out --plain)"))
      << plain.err;
  const ToolRun check = testing_support::run_tool(
      ZARN_CHECK_BINARY,
      {"--replies", "zigzag.replies", "--unitlength", "0.25mm", "zigzag.tex"},
      dir.path(), "");
  EXPECT_NE(std::string::npos,
            check.out.find("zigzag.tex: warning: plain LaTeX stops with \"TeX "
                           "capacity exceeded, sorry [main memory "
                           "size=5000000]\": the picture's 575032 dots"))
      << check.out;
  const ToolRun pict2e = testing_support::run_tool(
      ZARN_FIT_BINARY, {"zigzag.txt"}, dir.path(), "");
  EXPECT_EQ("", pict2e.err);
  EXPECT_EQ(0, pict2e.exit_code);
}

}  // namespace
