/*
 * Tests figure::check_figure, which takes a figure's text only in the form that zarn's own writers
 * give it and otherwise fills a FigureFault with a line and a reason. The refusal tests keep a
 * good figure as a list of lines, change one of them, join the list again and compare the fault
 * exactly. Other tests build figures with the writers of axes, marks, line styles and legends, so
 * that a writer and the check cannot drift apart unnoticed. What an accepted figure holds is read
 * back from CheckedFigure: unit length, size, corner, picture names and the text with local names.
 */
#include "figure/figure_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "figure/axes.h"
#include "figure/legend.h"
#include "figure/line_styles.h"
#include "figure/marks.h"
#include "figure/tex_escape.h"

namespace {

// A figure as zarn-fit writes it, line by line.
const std::vector<std::string> kFigure = {
    "\\setlength{\\unitlength}{1mm}%",
    "\\begin{picture}(100,62)(-8,-9)%",
    "\\put(0,0.4){\\line(1,0){90}}",
    "\\put(0,0.4){\\vector(0,1){47.5}}",
    "\\put(0,-0.65){\\makebox(0,0)[t]{$-1.25$}}",
    "\\put(90,-0.65){\\makebox(0,0)[tl]{$\\times 10^{-6}+2024.23907$}}",
    "\\put(45.5,-4.34){\\makebox(0,0)[t]{time\\_s \\textless{}a\\^{}b\\~{} "
    "caf\xC3\xA9 \xE2\x80\x93 ?}}",
    "\\put(0,49.37){\\makebox(0,0)[b]{$\\mu$s {\\small\\,(s)}}}",
    "\\input{out/decay.tex}%",
    "\\put(10,-2.5){\\circle{1.2}}",
    "\\end{picture}%",
};

// Ends each line with a newline, the last one too, so that a fault's line number is the index in
// the list plus one.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

TEST(FigureCheckTest, ZarnFitsFigureIsTakenAndItsPictureIsBesideIt) {
  figure::CheckedFigure f;
  figure::FigureFault fault;
  ASSERT_TRUE(figure::check_figure(joined(kFigure), f, fault))
      << fault.line << ": " << fault.reason;
  EXPECT_EQ("1mm", f.unitlength.text);
  // 1mm is 72.27 / 25.4 pt of 65536 sp each, which makes 186467.98 sp; the fraction is cut off,
  // not rounded.
  EXPECT_EQ(186467, f.unitlength.sp);
  // The first pair after \begin{picture} is the size, the second the lower left corner, both
  // counted in unit lengths.
  EXPECT_EQ(100, f.width);
  EXPECT_EQ(62, f.height);
  EXPECT_EQ(-8, f.x0);
  EXPECT_EQ(-9, f.y0);
  // The directory is dropped: out/decay.tex is listed as decay.tex.
  EXPECT_EQ(std::vector<std::string>{"decay.tex"}, f.pictures);
  std::vector<std::string> local = kFigure;
  // Only the \input line differs in local_text; the other ten lines must come back byte for byte.
  local[8] = "\\input{./picture-1.tex}%";
  EXPECT_EQ(joined(local), f.local_text);
  // A figure of several curves inputs a picture each.
  std::vector<std::string> two = kFigure;
  two[8] = "\\input{cmp-1.tex}%";
  // The first \input is at index 8, so begin() + 9 puts the second one right after it, ahead of
  // the circle.
  two.insert(two.begin() + 9, "\\input{cmp-2.tex}%");
  ASSERT_TRUE(figure::check_figure(joined(two), f, fault)) << fault.reason;
  EXPECT_EQ((std::vector<std::string>{"cmp-1.tex", "cmp-2.tex"}), f.pictures);
  // The local names count from 1 in the order of the \input lines, whatever the files were called.
  two[8] = "\\input{./picture-1.tex}%";
  two[9] = "\\input{./picture-2.tex}%";
  EXPECT_EQ(joined(two), f.local_text);
  // The last line's end may be missing.
  std::string cut = joined(kFigure);
  // Takes off just the newline that joined() put after \end{picture}%.
  cut.pop_back();
  EXPECT_TRUE(figure::check_figure(cut, f, fault));
}

// Line N of the figure replaced by a text (N < 0: dropped; 0: added at
// the end), and the fault it gives.
struct Change {
  int line;
  std::string text;
  int at;
  std::string reason;
};

TEST(FigureCheckTest, AnythingElseIsRefusedWithItsLineAndWhy) {
  const std::string command = "not a picture command of zarn's figures";
  // Some rows settle which fault is told when a line has two: ^^5cinput{x} is no picture command
  // either, yet ^^ is named, and the file name with byte 0x9B is not plain either, yet the byte is
  // named. Numbers must be spelled as the writers spell them, so 0.40 and -0 are refused though
  // they equal 0.4 and 0. A literal is split after an escape such as \x9B where a hex digit
  // follows, since \x9B31 would be read as one escape.
  const Change changes[] = {
      // The reproducers: ^^ rebuilds \jobname and \input; a unit length
      // with blanks ran as TeX.
      {5, "\\put(0,0){\\makebox(0,0)[t]{\\^^6aobname}}", 5,
       "^^, which TeX reads as another character"},
      {5, "\\put(0,0){\\makebox(0,0)[t]{\\^^69nput{~/secret.txt}}}", 5,
       "^^, which TeX reads as another character"},
      {1, "\\setlength{\\unitlength}{1mm W \\typeout{INJECTED}}%", 1,
       "the unit length '1mm W \\typeout{INJECTED': unknown unit \"mm W "
       "\\typeout{INJECTED\": use pt, mm, cm, in, bp, pc, dd, cc or sp"},
      {1, "\\setlength{\\unitlength}{1em}%", 1,
       "the unit length '1em': unknown unit \"em\": use pt, mm, cm, in, bp, "
       "pc, dd, cc or sp"},
      {1, "\\setlength{\\unitlength}{0mm}%", 1,
       "the unit length '0mm': zero: give a positive length"},
      {1, "\\setlength{\\unitlength}{1mm}", 1,
       "the first line does not set \\unitlength"},
      {1, "\\setlength{\\unitlength}{1mm}\\input{x.tex}%", 1,
       "the first line does not set \\unitlength"},
      {2, "\\begin{picture}(0,62)(-8,-9)%", 2,
       "the picture has no width or no height"},
      {2, "\\begin{picture}(100,62)%", 2,
       "the second line does not begin the picture"},
      {2, "\\begin{picture}(100,62)(-8,-9)\\input{x.tex}%", 2,
       "the second line does not begin the picture"},
      // Names: a plain file name ending in .tex, no ~, not hidden.
      {9, "\\input{~/secret.tex}%", 9,
       "'~/secret.tex' is not a plain file name ending in .tex (letters, "
       "digits and ._+-/, its last part not starting with . or -)"},
      {9, "\\input{.hidden.tex}%", 9,
       "'.hidden.tex' is not a plain file name ending in .tex (letters, "
       "digits and ._+-/, its last part not starting with . or -)"},
      {9, "\\input{/etc/passwd}%", 9,
       "'/etc/passwd' is not a plain file name ending in .tex (letters, "
       "digits and ._+-/, its last part not starting with . or -)"},
      {9, "\\input{a b.tex}%", 9,
       "'a b.tex' is not a plain file name ending in .tex (letters, digits "
       "and ._+-/, its last part not starting with . or -)"},
      {0, "\\input{decay.tex}%", 12, "text after \\end{picture}"},
      {-9, "", 10, "the picture inputs no picture file"},
      {-11, "", 11, "the figure does not end the picture"},
      // Commands: the forms as written, nothing before, after or between.
      {3, "\\immediate\\write18{touch pwned}", 3, command},
      {3, "\\put(0,0.4){\\line(1,0){90}}\\input{x.tex}", 3, command},
      {3, "\\put(0,0.4){\\line(1,0){90}}%", 3, command},
      {3, "\\put(0,0.4){\\line(1,1){90}}", 3, command},
      {3, "\\put(0,0.40){\\line(1,0){90}}", 3, command},
      {3, "\\put(-0,0.4){\\line(1,0){90}}", 3, command},
      {3, "\\put(0,0.4){\\line(1,0){90pt}}", 3, command},
      {3, "\\put(0,0.4){\\line(1,0){1e5}}", 3, command},
      {3, "\\put(0,0){\\makebox(0,0)[x]{a}}", 3, command},
      {3, "\\put(0,0){\\makebox(0,0)[t]{a}}\\input{x}{}}", 3, command},
      {3, "\\put(0,0){\\circle*{2}}", 3, command},
      {3, "", 3, command},
      // Texts: what typesets, and nothing that runs.
      {3, "\\put(0,0){\\makebox(0,0)[t]{\\input{secret}}}", 3,
       "\\input in a text"},
      {3, "\\put(0,0){\\makebox(0,0)[t]{\\inputx}}", 3, "\\inputx in a text"},
      {3, "\\put(0,0){\\makebox(0,0)[t]{\\csname input\\endcsname{x}}}", 3,
       "\\csname in a text"},
      {3, "\\put(0,0){\\makebox(0,0)[t]{\\def\\x{y}}}", 3, "\\def in a text"},
      {3, "\\put(0,0){\\makebox(0,0)[t]{\\catcode`\\^=7}}", 3,
       "\\catcode in a text"},
      {3, "\\put(0,0){\\makebox(0,0)[t]{a\\\\b}}", 3, "\\\\ in a text"},
      {3, "\\put(0,0){\\makebox(0,0)[t]{\\@input}}", 3, "\\@ in a text"},
      {3, "\\put(0,0){\\makebox(0,0)[t]{a%}}", 3, "% in a text"},
      {3, "\\put(0,0){\\makebox(0,0)[t]{a#1}}", 3, "# in a text"},
      {3, "\\put(0,0){\\makebox(0,0)[t]{a&b}}", 3, "& in a text"},
      {3, "\\put(0,0){\\makebox(0,0)[t]{{{a}}", 3,
       "a { that is not closed in a text"},
      {3, "\\put(0,0){\\makebox(0,0)[t]{{a}}", 3, command},
      {3, "\\put(0,0){\\makebox(0,0)[t]{$a}}", 3,
       "a $ that is not closed in a text"},
      // What LaTeX stops on: each part outside the mode it typesets in.
      {3, "\\put(0,0){\\makebox(0,0)[t]{x^2}}", 3, "^ outside math in a text"},
      {3, "\\put(0,0){\\makebox(0,0)[t]{\\times 10}}", 3,
       "\\times outside math in a text"},
      {3, "\\put(0,0){\\makebox(0,0)[t]{$\xC3\xA9$}}", 3,
       "U+00E9 in math in a text"},
      {3, "\\put(0,0){\\makebox(0,0)[t]{$\\mathrm{a$b}$}}", 3,
       "a $ inside a group of math in a text"},
      {3, "\\put(0,0){\\makebox(0,0)[t]{ok \xE2\x9C\x93}}", 3,
       "U+2713 in a text, which LaTeX does not set up by default"},
      {3,
       "\\put(0,0){\\makebox(0,0)[t]{a\xE2\x80\x8B"
       "b}}",
       3, "U+200B in a text, which LaTeX does not set up by default"},
      {3, "\\put(0,0){\\makebox(0,0)[t]{\xFF}}", 3, "a byte that is not UTF-8"},
      // Nor where a reason would quote it: 0x9B is a terminal's CSI.
      {9,
       "\\input{a\x9B"
       "31m.tex}%",
       9, "a byte that is not UTF-8"},
      {1,
       "\\setlength{\\unitlength}{1mm\x9B"
       "31m}%",
       1, "a byte that is not UTF-8"},
      {3, "\\put(0,0){\\makebox(0,0)[t]{a\rb}}", 3,
       "a control character (U+000D)"},
      {3, "\\put(0,0){\\makebox(0,0)[t]{a\tb}}", 3,
       "a control character (U+0009)"},
      {3,
       "\\put(0,0){\\makebox(0,0)[t]{a\xC2\x85"
       "b}}",
       3, "a control character (U+0085)"},
      {3, "^^5cinput{x}", 3, "^^, which TeX reads as another character"},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.text);
    // A fresh copy of a figure that is accepted as it stands, so the fault can come from this
    // row's change alone.
    std::vector<std::string> lines = kFigure;
    if (c.line < 0) {
      // The sign only marks the drop: -9 gives index 8, the \input line.
      lines.erase(lines.begin() + (-c.line - 1));
    } else if (c.line == 0) {
      lines.push_back(c.text);
    } else {
      lines[static_cast<std::size_t>(c.line - 1)] = c.text;
    }
    // Declared inside the loop, so that a fault left by one row cannot pass for that of the next.
    figure::CheckedFigure f;
    figure::FigureFault fault;
    EXPECT_FALSE(figure::check_figure(joined(lines), f, fault));
    EXPECT_EQ(c.at, fault.line);
    EXPECT_EQ(c.reason, fault.reason);
  }
}

// What src/figure writes is what the check takes: the axes of each style
// with factors, offsets and labels, header names escaped, the circles.
TEST(FigureCheckTest, WhatTheFigureWritersWriteIsTaken) {
  figure::Style style;
  const figure::PlotArea area{0, 90, 0, 47.5};
  // Ranges that are hard to number in different ways: tiny values, values 5e-7 apart near 2024,
  // values 49 apart at 1e15, and plain ones on both sides of zero.
  const std::vector<std::vector<double>> ticks = {{0, 2e-6, 4e-6},
                                                  {2024.2390715, 2024.239072},
                                                  {1e15, 1e15 + 49},
                                                  {-1, 0, 1.5}};
  // The same index i picks the ticks and the name, so both lists need the same length. The names
  // hold what the check refuses in a raw text, such as \input, %, a tab and U+2713; tex_escaped
  // has to turn each into something it takes.
  const std::string names[] = {"time_s", "50% {x} \\input{/etc/passwd}",
                               "~^$#&<>|", "caf\xC3\xA9 \xE2\x9C\x93\t"};
  for (figure::AxesStyle axes :
       {figure::AxesStyle::kBox, figure::AxesStyle::kLeft}) {
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      style.axes = axes;
      const figure::Axis x{ticks[i],
                           figure::axis_numbers(ticks[i]),
                           figure::tex_escaped(names[i]),
                           {}};
      // y, which zarn does not shift, of small ticks only.
      const std::vector<double>& yt = ticks[i % 2 == 0 ? 3 : 0];
      // Even i take the ticks from -1 to 1.5, odd i those from 0 to 4e-6. The label is TeX already
      // and is not escaped, so \mu in math and \textbf must pass as they are.
      const figure::Axis y{
          yt, figure::axis_numbers(yt), "$\\mu$ (\\textbf{V})", {}};
      // The ticks at the ends of the area, as zarn-fit places them.
      const double xmult = 90 / (x.ticks.back() - x.ticks.front());
      // A tick t lands at xmult * t plus the third value. For the ticks -1 to 1.5 xmult is 90 /
      // 2.5 = 36 and the shift is 36, so -1 lands at 0 and 1.5 at 90, the two ends of the area.
      const figure::Scaling scaling{xmult,
                                    47.5 / (y.ticks.back() - y.ticks.front()),
                                    -xmult * x.ticks.front()};
      // The order matters: the unit length must be set first and the picture begun next. The
      // \input line is needed too, since a picture that inputs no file is refused. The header has
      // twice the numbers of kFigure's at half its unit, so the size on paper is the same.
      const std::string text =
          "\\setlength{\\unitlength}{0.5mm}%\n"
          "\\begin{picture}(200,124)(-16,-18)%\n" +
          figure::axes_code(style, area, scaling, x, y) + "\\input{g.tex}%\n" +
          figure::point_marks({0, 12.5, -3}, {1, 2.25, 0.001}, 1.2) +
          "\\end{picture}%\n";
      // fault.line counts lines of this generated text, which stands nowhere in the source, so a
      // failure prints it whole.
      SCOPED_TRACE(text);
      figure::CheckedFigure f;
      figure::FigureFault fault;
      EXPECT_TRUE(figure::check_figure(text, f, fault))
          << fault.line << ": " << fault.reason;
    }
  }
}

}  // namespace

namespace {

// A figure of three styled, coloured curves with a title and a legend, as
// the writers of figure/line_styles.h and figure/legend.h write it.
std::string styled_figure() {
  figure::Style style;
  // The colour comment comes ahead of \setlength, and the macros directly after \begin{picture};
  // StylesOnlyAsTheirWritersWriteThem counts its line numbers from this layout.
  std::string text = std::string(figure::kColourComment) +
                     "\\setlength{\\unitlength}{1mm}%\n"
                     "\\begin{picture}(100,62)(-8,-9)%\n" +
                     figure::pattern_macros() +
                     figure::title_code(style, {0, 90, 0, 47.5}, 2, "Runs");
  std::vector<figure::LegendEntry> entries;
  for (std::size_t i = 0; i < 3; ++i) {
    const figure::LineStyle s = figure::default_style(i + 2);
    const std::string colour = figure::colour_command(i);
    text += figure::styled_input(s, colour, "c-" + std::to_string(i) + ".tex");
    // The legend entry gets the very style and colour its curve was written with, and its label
    // mixes text and math.
    entries.push_back({"run $" + std::to_string(i) + "$", s, colour});
  }
  // The size has to be known before legend_box can place the legend, and legend_code then draws
  // into that box.
  const figure::Rect size = figure::legend_size(style, entries);
  return text +
         figure::legend_code(
             style,
             figure::legend_box(style, {0, 90, 0, 47.5}, size,
                                figure::LegendPlace::kNorthWest, 0),
             entries) +
         "\\end{picture}%\n";
}

TEST(FigureCheckTest, StyledCurvesAndTheirLegendAreTaken) {
  figure::CheckedFigure f;
  figure::FigureFault fault;
  const std::string text = styled_figure();
  ASSERT_TRUE(figure::check_figure(text, f, fault))
      << fault.line << ": " << fault.reason << "\n"
      << text;
  // Exactly the three curves: the legend's samples must add no picture file of their own.
  EXPECT_EQ((std::vector<std::string>{"c-0.tex", "c-1.tex", "c-2.tex"}),
            f.pictures);
  EXPECT_EQ(100, f.width);
}

TEST(FigureCheckTest, StylesOnlyAsTheirWritersWriteThem) {
  const std::string text = styled_figure();
  std::vector<std::string> lines;
  // Relies on the text ending in a newline. Without one, find would give npos, end + 1 would wrap
  // to 0, and the loop would start over without end.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  const int first_macro = 4;  // after the comment, \setlength, \begin
  const int last_macro =
      first_macro - 1 +
      static_cast<int>(std::count(figure::pattern_macros().begin(),
                                  figure::pattern_macros().end(), '\n'));
  int group = 0;
  // rfind from position 0 matches only at the start of a line, so a \begingroup further along a
  // macro line is passed over. The result is an index from 0, which makes group + 1 the line
  // number.
  while (lines[static_cast<std::size_t>(group)].rfind("\\begingroup", 0) != 0)
    ++group;
  const struct {
    int line;  // 1-based; 0 appends before \end{picture}
    std::string text;
    int at;
    std::string reason;
  } changes[] = {
      {first_macro + 3, "\\def\\zarnat#1{\\input{/etc/passwd}}%",
       first_macro + 3, "not the macros of zarn-fit's line styles"},
      {last_macro, "\\def\\zarndashdot{\\jobname}%", last_macro,
       "not the macros of zarn-fit's line styles"},
      {group + 1, "\\begingroup\\zarnwavy%", group + 1,
       "not a picture command of zarn's figures"},
      {group + 1, "\\begingroup\\color[rgb]{1,0,0.5}%", group + 1,
       "not a picture command of zarn's figures"},
      {group + 3, "\\begingroup\\zarndotted%", group + 3,
       "a \\begingroup inside another"},
      {group + 1, "\\endgroup%", group + 1, "an \\endgroup that ends no group"},
      {3, "% This figure uses \\color: load the color or xcolor package.", 3,
       "the second line does not begin the picture"},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.text);
    // Changes must not add up from row to row, so each starts from the lines as written.
    std::vector<std::string> changed = lines;
    changed[static_cast<std::size_t>(c.line - 1)] = c.text;
    std::string joined_text;
    for (const std::string& l : changed) joined_text += l + "\n";
    figure::CheckedFigure f;
    figure::FigureFault fault;
    EXPECT_FALSE(figure::check_figure(joined_text, f, fault));
    EXPECT_EQ(c.at, fault.line);
    EXPECT_EQ(c.reason, fault.reason);
  }
  // The last group left open to the end of the picture.
  std::vector<std::string> open = lines;
  // Searches from the back for the last \endgroup%. Dropping an earlier one would let the next
  // \begingroup meet an open group and give the nesting fault instead.
  const auto last =
      std::find(open.rbegin(), open.rend(), std::string("\\endgroup%"));
  // The base() of a reverse iterator points one past its element, so it is moved on by one first:
  // for an element at index 20, last.base() is at 21 and std::next(last).base() at 20.
  open.erase(std::next(last).base());
  std::string open_text;
  for (const std::string& l : open) open_text += l + "\n";
  figure::CheckedFigure f;
  figure::FigureFault fault;
  EXPECT_FALSE(figure::check_figure(open_text, f, fault));
  // The fault is told at the last line, \end{picture}%, where the group turns out to be open, and
  // not where it began.
  EXPECT_EQ(static_cast<int>(open.size()), fault.line);
  EXPECT_EQ("a \\begingroup that is not ended", fault.reason);
}

}  // namespace
