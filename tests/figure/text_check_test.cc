#include "figure/text_check.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextCheckTest, CommentExamples) {
  std::size_t i = 0;
  EXPECT_EQ("", figure::scan_text("a$x^2$}}", i));
  EXPECT_EQ(6u, i);
  i = 0;
  EXPECT_EQ("^ outside math in a text", figure::scan_text("x^2}", i));
  EXPECT_EQ("", figure::text_fault("$\\mu$s (\\textbf{V})"));
  EXPECT_EQ("% in a text", figure::text_fault("50%"));
  EXPECT_EQ("a } that closes no { in a text", figure::text_fault("a}"));
  EXPECT_TRUE(figure::typesetting_command("times"));
  EXPECT_FALSE(figure::typesetting_command("input"));
}

// Each part where LaTeX typesets it, and nowhere else: what stops LaTeX
// ("Missing $ inserted", "Please use \mathaccent") is refused as surely as
// what runs anything.
TEST(TextCheckTest, EachPartInTheModeLatexTypesetsItIn) {
  const struct {
    std::string text, fault;
  } cases[] = {
      // What zarn-fit's own writers write.
      {"$\\times 10^{-6}+2024.23907$", ""},
      {"time\\_s \\textless{}a\\^{}b\\~{} caf\xC3\xA9 \xE2\x80\x93 ?", ""},
      {"$\\mu$s {\\small\\,(s)}", ""},
      {"$10^{3}$", ""},
      // Text arguments in math, math in them, blanks before the argument.
      {"$\\textbf{$x$}\\mbox {a b} \\emph x$", ""},
      {"$\\frac{1}{2}\\sqrt{x}_i$ \\'e \\\"a \\ldots", ""},
      {"$$", ""},
      {"", ""},
      // Math outside math, text in math.
      {"x^2", "^ outside math in a text"},
      {"a_b", "_ outside math in a text"},
      {"\\alpha", "\\alpha outside math in a text"},
      {"\\textbf{\\alpha}", "\\alpha outside math in a text"},
      {"$\\mbox{\\alpha}$", "\\alpha outside math in a text"},
      {"$\\'e$", "\\' in math in a text"},
      {"$\\textasciitilde$", "\\textasciitilde in math in a text"},
      {"$\xC3\xA9$", "U+00E9 in math in a text"},
      // $ and groups that TeX would not close.
      {"$a", "a $ that is not closed in a text"},
      {"{$a}$", "a $ that is not closed in a text"},
      {"$\\mathrm{a$b}$", "a $ inside a group of math in a text"},
      {"{a", "a { that is not closed in a text"},
      {"$\\textbf$", "a $ as the argument of \\textbf in a text"},
      {"{\\mbox}", "\\mbox without its argument in a text"},
      {"\\emph", "\\emph without its argument in a text"},
      // What runs anything, or is read as something else.
      {"\\^^6aobname", "^^, which TeX reads as another character"},
      {"$x^^5cinput$", "^^, which TeX reads as another character"},
      {"\\input{x}", "\\input in a text"},
      {"\\csname", "\\csname in a text"},
      {"\\@input", "\\@ in a text"},
      {"a\\\\b", "\\\\ in a text"},
      {"a#1", "# in a text"},
      {"a&b", "& in a text"},
      {"a\tb", "a control character (U+0009)"},
      {"a\\\tb", "a control character (U+0009)"},
      {"a\xC2\x85", "a control character (U+0085)"},
      {"ok \xE2\x9C\x93",
       "U+2713 in a text, which LaTeX does not set up by default"},
      {"\xFF", "a byte that is not UTF-8 in a text"},
      {"\\\xC3\xA9",
       "a \\ before a character that is no control symbol in a text"},
      {std::string(figure::kLongestText, 'a'), ""},
      {std::string(figure::kLongestText + 1, 'a'),
       "a text longer than 90000 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    EXPECT_EQ(c.fault, figure::text_fault(c.text));
  }
}

}  // namespace
