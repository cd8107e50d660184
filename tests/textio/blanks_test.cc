/*
 * Checks that only the spaces at the end of a field are cut, with the field passed as pointer and
 * length.
 */
#include "textio/blanks.h"

#include <string>

#include "gtest/gtest.h"

namespace {

TEST(BlanksTest, HeaderExamples) {
  EXPECT_EQ("data.txt", textio::without_trailing_blanks("data.txt   ", 11));
  // The tab stops the trimming, so one space goes.
  EXPECT_EQ(" a\t", textio::without_trailing_blanks(" a\t ", 4));
  EXPECT_EQ("", textio::without_trailing_blanks("   ", 3));
  // Every split of text and padding, across the eight-blank steps.
  for (std::size_t text = 0; text <= 20; ++text) {
    for (std::size_t pad = 0; pad <= 20; ++pad) {
      // With both counts 0 the field is empty.
      const std::string field = std::string(text, 'x') + std::string(pad, ' ');
      EXPECT_EQ(
          text,
          textio::without_trailing_blanks(field.data(), field.size()).size());
    }
  }
}

}  // namespace
