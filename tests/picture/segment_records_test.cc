#include "picture/segment_records.h"

#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "scratch.h"
#include "test_random.h"
#include "textio/statement.h"
#include "textio/units.h"

namespace {

using textio::kMarker;
using textio::kOutput;
using textio::unit;

struct Written {
  std::string picture, markers;
};

// The segments' records on fresh files by one way or the other, the last
// segment with its end point's marker.
Written write_all(const std::vector<std::vector<double>>& segments,
                  bool by_statements) {
  const int picture = testing_support::empty_fd();
  const int markers = testing_support::empty_fd();
  unit(kOutput).connect(picture, "out.tex", textio::Access::kReadWrite);
  unit(kMarker).connect(markers, "zarn88.txt", textio::Access::kReadWrite);
  picture::SegmentWriter writer;
  for (std::size_t j = 0; j < segments.size(); ++j) {
    const bool last = j + 1 == segments.size();
    if (by_statements) {
      picture::write_segment_by_statements(segments[j].data(), last);
    } else {
      writer.write(segments[j].data(), last);
    }
    const textio::StatementRecord& st = textio::statement();
    EXPECT_EQ(kMarker, st.unit);
    EXPECT_EQ(nullptr, st.layout);
  }
  unit(kOutput).flush();
  unit(kMarker).flush();
  Written w{testing_support::contents(picture),
            testing_support::contents(markers)};
  unit(kOutput).close();
  unit(kMarker).close();
  return w;
}

// The records of segments near ties of the fields, collapsed or not, too
// wide, not finite, and across the end of both buffers; most start where
// the one before ended, as placed segments do, others elsewhere, at the
// other zero and at a not-a-number of other bits.
TEST(SegmentRecordsTest, EachPointConvertedOnceWritesWhatTheStatementsWrite) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  std::vector<std::vector<double>> segments = {
      {0.04, 1.01, -0.04, 0.96, 0, 1.049},  // one point: a comment
      {0.049, 0, 0.05, 0, 0.05, 0},
      {-0.05, -0.0, 0.05, -0.04, 0.25, 0.35},
      {99999.94, -99999.96, 1e300, -inf, nan, 12345.65},
      {nan, nan, nan, nan, nan, nan},
      {1e7, 0, 1e7, 0, 1e7, 0},  // asterisks are no point
  };
  testing_support::TestRandom random(20250125);
  const double bases[] = {0.0, 0.3, -7.2, 123.45, -9999.9, 99999.0};
  const double steps[] = {0.0, 0.05, -0.05, 0.04999, 0.1, 0.15};
  for (int j = 0; j < 6000; ++j) {
    const double x = bases[random.below(std::size(bases))];
    const double y = bases[random.below(std::size(bases))];
    std::vector<double> pxy(6);
    for (int k = 0; k < 6; k += 2) {
      pxy[k] = x + steps[random.below(std::size(steps))];
      pxy[k + 1] = y + steps[random.below(std::size(steps))];
    }
    const std::vector<double>& before = segments.back();
    switch (random.below(8)) {
      case 0:
        break;  // a start of its own
      case 1:
        pxy[0] = before[4] == 0.0 ? -before[4] : before[4];
        pxy[1] = std::isnan(before[5]) ? -before[5] : before[5];
        break;
      default:
        pxy[0] = before[4];
        pxy[1] = before[5];
    }
    segments.push_back(pxy);
  }
  const Written fast = write_all(segments, false);
  const Written general = write_all(segments, true);
  EXPECT_TRUE(general.picture == fast.picture);
  EXPECT_TRUE(general.markers == fast.markers);
  EXPECT_EQ(
      "%qbezier(     0.0,     1.0 )(     0.0,     1.0 )(     0.0,     1.0 )\n"
      "\\qbezier(     0.0,     0.0 )(     0.1,     0.0 )(     0.1,     0.0 )\n",
      fast.picture.substr(0, 138));
  EXPECT_EQ("\\put(     0.0,     1.0){\\circle*{4}}\n",
            fast.markers.substr(0, 37));
  EXPECT_GT(fast.picture.size(), 2 * textio::Unit::kBufferSize);
  EXPECT_EQ(6006u * 37, fast.markers.size() - 37);
}

// A picture file that cannot be written fails at the curve's statement,
// which names the layout it was to be written with.
TEST(SegmentRecordsDeathTest, AFailureNamesTheCurveOrTheComment) {
  const double drawn[] = {0, 0, 1, 1, 2, 0};
  const double one_point[] = {0, 0, 0, 0, 0, 0};
  for (bool by_statements : {false, true}) {
    for (const double* pxy : {drawn, one_point}) {
      EXPECT_EXIT(
          {
            unit(textio::kStderr).connect(2, nullptr, textio::Access::kWrite);
            unit(kOutput).connect(testing_support::empty_fd(), "out.tex",
                                  textio::Access::kReadOnlyOutput);
            if (by_statements) {
              picture::write_segment_by_statements(pxy, false);
            } else {
              picture::SegmentWriter().write(pxy, false);
            }
          },
          testing::KilledBySignal(SIGABRT),
          pxy == drawn ? "last format: \\('\\\\qbezier'"
                       : "last format: \\('%qbezier'");
    }
  }
}

}  // namespace
