/*
 * Runs the intake of a point file in process on a table of small files and compares the return
 * value, the console text and the two coordinate arrays. Each round puts the case's text on the
 * input unit and an empty descriptor on standard output, calls read_points, flushes, and then
 * reads the console back. The rounds share the units, so a connected input unit is closed before
 * the next file goes on it.
 */
#include "dialogue/points.h"

#include <cstdint>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "scratch.h"
#include "textio/units.h"

namespace {

// No file below holds this value, so an entry that still has it was not written.
constexpr double kUntouched = -3.0;  // in the arrays before the intake

struct IntakeCase {
  std::string file;
  bool accepted;
  std::vector<double> x, y;  // the first entries after the intake
  std::string console;
};

// Values left null, or cut off by a slash, read as 0.0; a count that is
// refused leaves the pairs unread.
TEST(PointsTest, IntakeOfNullsAndRefusedCounts) {
  // In the third file 2*-5.5 gives two values, both coordinates of the first point; the null after
  // 1.25 makes the second y 0.
  const IntakeCase cases[] = {
      {"3\n1,,2 4 3 9\n",
       true,
       {1, 2, 3},
       {0, 4, 9},
       "       3 points read\n"
       "x range   1.000000E+00   3.000000E+00\n"
       "y range   0.000000E+00   9.000000E+00\n"},
      {"3\n1 1 2/ 9 9\n",
       true,
       {1, 2, 0},
       {1, 0, 0},
       "       3 points read\n"
       "x range   0.000000E+00   2.000000E+00\n"
       "y range   0.000000E+00   1.000000E+00\n"},
      {"2\n2*-5.5 1.25,,\n",
       true,
       {-5.5, 1.25},
       {-5.5, 0},
       "       2 points read\n"
       "x range  -5.500000E+00   1.250000E+00\n"
       "y range  -5.500000E+00   0.000000E+00\n"},
      {"1\n1 1 2 2\n",
       false,
       {kUntouched, kUntouched},
       {kUntouched, kUntouched},
       "Error.  Fewer than 2 points.\n"},
  };
  for (const IntakeCase& c : cases) {
    SCOPED_TRACE(c.file);
    textio::Unit& in = textio::unit(textio::kInput);
    if (in.connected()) in.close();
    in.connect(testing_support::fd_with(c.file), "points.dat",
               textio::Access::kRead);
    const int console = testing_support::empty_fd();
    textio::unit(textio::kStdout)
        .connect(console, nullptr, textio::Access::kWrite);
    // One entry more than expected, so that a write past the last point shows.
    std::vector<double> x(c.x.size() + 1, kUntouched);
    std::vector<double> y(c.y.size() + 1, kUntouched);
    std::int32_t npts = 0;
    EXPECT_EQ(c.accepted, dialogue::read_points(npts, x.data(), y.data()));
    textio::unit(textio::kStdout).flush();
    EXPECT_EQ(c.console, testing_support::contents(console));
    EXPECT_EQ(kUntouched, x.back());  // past the last point: never written
    EXPECT_EQ(kUntouched, y.back());
    x.pop_back();
    y.pop_back();
    EXPECT_EQ(c.x, x);
    EXPECT_EQ(c.y, y);
  }
}

}  // namespace
