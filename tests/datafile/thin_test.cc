#include "datafile/thin.h"

#include <vector>

#include "gtest/gtest.h"

namespace {

using datafile::thinned;
using Indices = std::vector<std::size_t>;

TEST(ThinTest, CommentExamples) {
  EXPECT_EQ(Indices({0, 2, 4}), thinned(5, 3));
  EXPECT_EQ(Indices({0, 3, 5}), thinned(6, 3));
  EXPECT_EQ(Indices({0, 1, 2}), thinned(3, 5));
  EXPECT_EQ(Indices({0, 9999}), thinned(10000, 2));
  EXPECT_EQ(Indices({0, 1, 2, 3}), thinned(4, 4));
}

// Every choice keeps the first and the last, rises strictly, and spreads
// evenly: neighbouring gaps differ by at most one index and each index is
// the nearest to its ideal place k (n - 1) / (keep - 1).
TEST(ThinTest, EvenChoiceOfEveryCount) {
  for (std::size_t n = 2; n <= 70; ++n) {
    for (std::size_t keep = 2; keep <= n + 2; ++keep) {
      SCOPED_TRACE(std::to_string(keep) + " of " + std::to_string(n));
      const Indices got = thinned(n, keep);
      ASSERT_EQ(keep < n ? keep : n, got.size());
      EXPECT_EQ(0u, got.front());
      EXPECT_EQ(n - 1, got.back());
      std::size_t smallest_gap = n, largest_gap = 0;
      for (std::size_t k = 0; k < got.size(); ++k) {
        const double ideal = static_cast<double>(k * (n - 1)) /
                             static_cast<double>(got.size() - 1);
        EXPECT_LE(static_cast<double>(got[k]) - ideal, 0.5);
        EXPECT_LT(ideal - static_cast<double>(got[k]), 0.5);
        if (k == 0) continue;
        ASSERT_LT(got[k - 1], got[k]);
        const std::size_t gap = got[k] - got[k - 1];
        smallest_gap = std::min(smallest_gap, gap);
        largest_gap = std::max(largest_gap, gap);
      }
      EXPECT_LE(largest_gap - smallest_gap, 1u);
    }
  }
}

// A large file cut to the largest point file.
TEST(ThinTest, ManyPointsToNmax) {
  const Indices got = thinned(1000003, 2001);
  ASSERT_EQ(2001u, got.size());
  EXPECT_EQ(500u, got[1]);  // 1000002 / 2000 = 500.001
  EXPECT_EQ(500001u, got[1000]);
  EXPECT_EQ(1000002u, got[2000]);
}

}  // namespace
