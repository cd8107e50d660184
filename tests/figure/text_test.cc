/*
 * Checks the path a plain name takes into a figure: escaped to TeX, cut if too long, decoded as
 * UTF-8 to decide which characters survive, and estimated in em for layout. The number and mark
 * writers that put coordinates into picture commands are checked alongside. The tests share no
 * state, so each runs alone. Expected values are exact strings, or sums written out term by term
 * so that a changed character width shows which term moved.
 */
#include <gtest/gtest.h>

#include "figure/coordinate.h"
#include "figure/marks.h"
#include "figure/tex_chars.h"
#include "figure/tex_escape.h"
#include "figure/text_check.h"
#include "figure/text_width.h"

namespace {

TEST(TexEscapeTest, EverySpecialCharacterTypesetsAsItself) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"time_s", "time\\_s"},
      {"50% {x}", "50\\% \\{x\\}"},
      {"a\\b", "a\\textbackslash{}b"},
      {"x^2~y", "x\\^{}2\\~{}y"},
      {"#$&", "\\#\\$\\&"},
      {"a<b>c|d", "a\\textless{}b\\textgreater{}c\\textbar{}d"},
      {"\\input{/etc/passwd}", "\\textbackslash{}input\\{/etc/passwd\\}"},
      {"tab\there\r", "tab?here?"},
      {std::string("nul\0x", 5), "nul?x"},
      {"\x7f", "?"},
      {"T (\xC2\xB0"
       "C)",
       "T (\xC2\xB0"
       "C)"},                            // degree sign kept
      {"\xE2\x82\xAC", "\xE2\x82\xAC"},  // euro sign kept
      // What LaTeX does not set up by default: one '?' a character.
      {"ok \xE2\x9C\x93", "ok ?"},  // U+2713
      {"a\xE2\x80\x8B"
       "b",
       "a?b"},                    // U+200B
      {"\xCE\xB1=1", "?=1"},      // a Greek alpha
      {"\xF0\x9F\x98\x80", "?"},  // four bytes, U+1F600
      {"\xC2\x85", "?"},          // U+0085, a control
      {"\xC0\xAF", "??"},         // overlong
      {"\xED\xA0\x80", "???"},    // surrogate
      {"\xE2\x82", "??"},         // cut short
      {"\xFF", "?"},
      {"plain text, 1-2 (ok).", "plain text, 1-2 (ok)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(c.out, figure::tex_escaped(c.in));
  }
}

// A name whose escaped form a figure's text cannot hold is cut after its
// last whole character that leaves room for "...", and the check takes it.
TEST(TexEscapeTest, ANameTooLongForAFiguresTextIsCut) {
  const std::size_t most = figure::kLongestText;
  const struct {
    std::string name, escaped;
  } cases[] = {
      {std::string(most, 'a'), std::string(most, 'a')},
      {std::string(most + 1, 'a'), std::string(most - 3, 'a') + "..."},
      {std::string(6000, '\\'),
       [] {
         std::string e;
         for (std::size_t k = 0; k < (figure::kLongestText - 3) / 16; ++k) {
           e += "\\textbackslash{}";
         }
         return e + "...";
       }()},
  };
  for (const auto& c : cases) {
    // The size stands in for the name, which would flood a failure message with thousands of
    // characters.
    SCOPED_TRACE(c.name.size());
    const std::string escaped = figure::tex_escaped(c.name);
    EXPECT_EQ(c.escaped, escaped);
    // The names here either pass through unchanged or are cut, so equality tells the two apart; a
    // short name that gains a backslash is also whole, which the line after the loop covers.
    EXPECT_EQ(c.name == c.escaped, figure::escaped_whole(c.name));
    EXPECT_EQ("", figure::text_fault(escaped));
  }
  EXPECT_TRUE(figure::escaped_whole("time_s"));
}

TEST(TexEscapeTest, WhatIsWrittenAsAQuestionMarkIsNamed) {
  // The tab occurs twice but is named once, at its first place; a byte outside UTF-8 has no code
  // point and is named by its value.
  EXPECT_EQ((std::vector<std::string>{"U+0009", "U+2713", "byte 0xFF"}),
            figure::unset_characters("a\tb\xE2\x9C\x93\xFF\t"));
  // Characters that are escaped rather than replaced, such as % and braces, are not reported.
  EXPECT_EQ(std::vector<std::string>{},
            figure::unset_characters("caf\xC3\xA9 \xE2\x80\x93 50% {x}"));
}

// Only the first character is decoded, and length 0 marks malformed or empty text. The refused
// sequences sit at the edges: overlong forms, a surrogate, and F4 90 80 80, which would be
// U+110000, one past the last code point.
TEST(TexCharsTest, Utf8AndWhatLatexSetsUp) {
  struct Case {
    std::string text;
    std::uint32_t code;
    std::size_t length;
  } cases[] = {
      {"\xE2\x9C\x93!", 0x2713, 3},
      {"a", 'a', 1},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {"\xC0\x80", 0, 0},
      {"\xE0\x9F\xBF", 0, 0},
      {"\xED\xA0\x80", 0, 0},
      {"\xF4\x90\x80\x80", 0, 0},
      {"\xE2\x9C", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const figure::Utf8Char u = figure::utf8_char(c.text);
    EXPECT_EQ(c.code, u.code);
    EXPECT_EQ(c.length, u.length);
  }
  for (std::uint32_t code : {0x20u, 0x7Eu, 0xE9u, 0x2013u, 0x20ACu, 0xFB01u}) {
    EXPECT_TRUE(figure::set_up_by_default(code)) << figure::code_name(code);
  }
  for (std::uint32_t code :
       {0x09u, 0x7Fu, 0x85u, 0xABu, 0x3B1u, 0x200Bu, 0x2713u, 0x1F600u}) {
    EXPECT_FALSE(figure::set_up_by_default(code)) << figure::code_name(code);
  }
}

TEST(TextWidthTest, CommentExamplesAndCounts) {
  // A leading minus takes 0.78 with no space around it: 0.78 + 0.5 + 0.28 + 0.5 = 2.06.
  EXPECT_DOUBLE_EQ(2.06, figure::number_em("$-1.5$"));
  EXPECT_DOUBLE_EQ(0.78 + 1.0 + 0.05 + 0.8 * (0.78 + 0.5),
                   figure::number_em("$\\times 10^{-6}$"));
  // Between two operands a sign also gets 8/18 em of space; exponents count at 0.8 of their width
  // after a 0.05 em gap.
  EXPECT_DOUBLE_EQ(0.5 + 0.78 + 8.0 / 18 + 0.5, figure::number_em("$1+2$"));
  EXPECT_DOUBLE_EQ(0.78 + 1.0 + 0.05 + 0.8 * (0.78 + 0.5) + 0.78 + 8.0 / 18 +
                       4 * 0.5 + 0.28 + 0.5,
                   figure::number_em("$\\times 10^{-6}+2024.2$"));
  EXPECT_DOUBLE_EQ(0.5 + 0.78 + 8.0 / 18 + 1.0 + 0.05 + 0.8 * 0.5,
                   figure::number_em("$1\\times 10^{3}$"));
  EXPECT_DOUBLE_EQ(3.05, figure::label_em("time\\_s"));
  EXPECT_DOUBLE_EQ(0.55 + 0.33 + 1.05, figure::label_em("a {M}"));
  // The command counts as the one glyph it prints, not as its letters.
  EXPECT_DOUBLE_EQ(0.8, figure::label_em("\\textbackslash{}"));
  EXPECT_DOUBLE_EQ(0.85 + 0.85, figure::label_em("\\%#"));
  EXPECT_DOUBLE_EQ(0.55 + 0.55, figure::label_em("\xC2\xB0\xE2\x82\xAC"));
  EXPECT_DOUBLE_EQ(0.0, figure::label_em(""));
}

// Rounding comes before trimming, so -0.001 loses its minus and 99.999 becomes 100, whose zeros
// stay because they precede the point.
TEST(CoordinateTest, TwoDecimalsAtMost) {
  EXPECT_EQ("12.5", figure::format_coordinate(12.5));
  EXPECT_EQ("0", figure::format_coordinate(-0.001));
  EXPECT_EQ("3", figure::format_coordinate(3));
  EXPECT_EQ("1.01", figure::format_coordinate(1.006));
  EXPECT_EQ("-31", figure::format_coordinate(-31.0));
  EXPECT_EQ("-0.5", figure::format_coordinate(-0.5));
  EXPECT_EQ("100", figure::format_coordinate(99.999));
}

TEST(MarksTest, OneCircleAPoint) {
  EXPECT_EQ("\\put(1,0){\\circle{1.2}}\n\\put(2.5,-1){\\circle{1.2}}\n",
            figure::point_marks({1, 2.5}, {0, -1}, 1.2));
  // Points stop at the shorter list, so the x without a y draws nothing.
  EXPECT_EQ("\\put(1,0){\\circle{3.41}}\n",
            figure::point_marks({1, 2.5}, {0}, 3.4143));
  EXPECT_EQ("", figure::point_marks({}, {}, 1.2));
}

}  // namespace
