// The steps by which --smooth's cross-validated lambda is raised: each k
// tried, and the smallest k that passes found, or none.
#include "fit/lambda_steps.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace {

// The k's tried, in order, where plans pass from k = `from` on (-1: never),
// and the step's end.
std::vector<int> tried(int from, fit::LambdaSteps& steps) {
  std::vector<int> ks;
  while (!steps.done() && ks.size() < 100) {
    ks.push_back(steps.at());
    steps.take(from >= 0 && steps.at() >= from);
  }
  return ks;
}

TEST(LambdaStepsTest, DoublingThenHalvingTheGapFindTheLeastThatPasses) {
  const struct {
    int from;
    std::vector<int> ks;
    int at;
  } cases[] = {
      {0, {0}, 0},
      {1, {0, 1}, 1},
      {2, {0, 1, 2}, 2},
      {3, {0, 1, 2, 4, 3}, 3},
      {5, {0, 1, 2, 4, 8, 6, 5}, 5},
      {17, {0, 1, 2, 4, 8, 16, 32, 24, 20, 18, 17}, 17},
      {40, {0, 1, 2, 4, 8, 16, 32, 40, 36, 38, 39}, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    fit::LambdaSteps steps;
    EXPECT_EQ(c.ks, tried(c.from, steps));
    EXPECT_EQ(c.at, steps.at());
    EXPECT_FALSE(steps.given_up());
  }
}

TEST(LambdaStepsTest, NoneUpToTheLargestGivesUpAtTheCrossValidated) {
  fit::LambdaSteps steps;
  EXPECT_EQ((std::vector<int>{0, 1, 2, 4, 8, 16, 32, 40}), tried(-1, steps));
  EXPECT_TRUE(steps.done());
  EXPECT_TRUE(steps.given_up());
  EXPECT_EQ(0, steps.at());
  steps.take(true);  // done: nothing moves
  EXPECT_EQ(0, steps.at());
}

}  // namespace
