#include "textio/blanks.h"

#include "gtest/gtest.h"

namespace {

TEST(BlanksTest, HeaderExamples) {
  EXPECT_EQ("data.txt", textio::without_trailing_blanks("data.txt   ", 11));
  EXPECT_EQ(" a\t", textio::without_trailing_blanks(" a\t ", 4));
  EXPECT_EQ("", textio::without_trailing_blanks("   ", 3));
}

}  // namespace
