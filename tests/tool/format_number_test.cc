// The tools' number formatters: the examples of their header.
#include "tool/format_number.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

namespace tool {
namespace {

TEST(FormatNumberTest, CommentExamples) {
  EXPECT_EQ("12.5", format_number(12.50, 2));
  EXPECT_EQ("4.000", format_number(4, 3, true));
  // The rounded result is zero and loses its sign, whereas format_shortest below keeps that of
  // -0.0.
  EXPECT_EQ("0", format_number(-0.001, 2));

  EXPECT_EQ("0.1", format_shortest(0.1));
  EXPECT_EQ("-0", format_shortest(-0.0));
  EXPECT_EQ("1e+21", format_shortest(1e21));
  EXPECT_EQ("1e-04", format_shortest(1e-4));
  EXPECT_EQ("5e-324", format_shortest(5e-324));
  EXPECT_EQ("1234.5", format_shortest(1234.5));

  EXPECT_EQ("0.0001235", format_significant(0.000123456, 4));
  // Six digits cannot hold the seven before the point, so the form turns to an exponent.
  EXPECT_EQ("1.23457e+06", format_significant(1234567, 6));

  EXPECT_EQ("1.500 units (0.375mm)", format_units(1.5, 0.25, "mm"));
}

TEST(FormatNumberTest, TheLongestShortestFormFitsItsRoom) {
  char text[kShortestRoom];
  for (double v : {-DBL_MIN, -DBL_MAX, -DBL_TRUE_MIN, -0.1 / 3}) {
    SCOPED_TRACE(v);
    char* end = append_shortest(text, v);
    // The string is built up to the returned end, so the comparison needs no terminating null.
    EXPECT_EQ(format_shortest(v), std::string(text, end));
    EXPECT_LE(static_cast<std::size_t>(end - text), kShortestRoom);
  }
  // This takes 24 characters: the sign, 17 digits, the point and the five of "e-308".
  EXPECT_EQ("-2.2250738585072014e-308", format_shortest(-DBL_MIN));
}

}  // namespace
}  // namespace tool
