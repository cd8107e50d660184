/*
 * Checks that the reader of picture files takes what zarn writes and refuses anything else with
 * the line and the reason. The accepting tests read a fixture and look at the curves, markers and
 * settings it yields, down to odd fields such as asterisks and nan. The refusing test starts from
 * the good two-segment file, spoils one place with a small line editor and compares the error. The
 * limit of 2000 segments is tested from both sides, 2000 here accepted and 2001 refused.
 */
#include "tex/picture_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fixture.h"

namespace check {
namespace {

using check_test::kTwoSegments;
using check_test::marker;
using check_test::picture_file;
using check_test::qbezier;

// The file has 13 records: two headings, two table rows, the date line, the settings comment, two
// curves, the markers' comment, three markers and the empty record.
TEST(PictureFileTest, ReadsZarnsFile) {
  tex::Picture p;
  tex::ReadError e;
  ASSERT_TRUE(tex::read_picture(kTwoSegments, p, e))
      << e.line << ": " << e.reason;
  ASSERT_EQ(2u, p.curves.size());
  EXPECT_EQ(7, p.curves[0].line);
  EXPECT_EQ(8, p.curves[1].line);
  EXPECT_TRUE(p.curves[1].drawn);
  // Coordinates are held as whole tenths, so 96.6 is 966 and the comparison needs no tolerance.
  const long second[6] = {333, 596, 550, 721, 966, 500};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(second[i], p.curves[1].v[i].tenths);
  ASSERT_EQ(3u, p.markers.size());
  EXPECT_EQ(12, p.markers[2].line);
  EXPECT_EQ(966, p.markers[2].v[0].tenths);
  // Diameters are held in ten-thousandths: "4" gives 40000 and, in the next test, "1.25" gives
  // 12500. That is why a diameter of 1.00001 is refused further down.
  EXPECT_EQ(40000, p.markers[2].diameter);
  EXPECT_EQ(6, p.settings_line);
  EXPECT_EQ(25.0, p.xmult.value);
  EXPECT_EQ(20.0, p.ymult.value);
  EXPECT_EQ(30.0, p.angle.value);
  EXPECT_EQ(10.0, p.shift.value);
}

TEST(PictureFileTest, FieldsOfEveryKind) {
  // The asterisks fill their whole field, so no blank separates them from "multipliers" or from
  // the bracket before them. A reader that splits at blanks would fail here; the fields have to be
  // cut by width.
  const std::string text = picture_file(
      {"\\qbezier(    -0.0,   -12.5 )(********,     nan )(     inf,    -inf )",
       qbezier({0, 0, 0, 0, 0, 0}, false)},
      {marker(0, 0, "2"), marker(5, 5, "1.25"), marker(1, 1, "0")},
      "% zarn multipliers*********     0.07, rotation      nan, shift     "
      "-inf");
  tex::Picture p;
  tex::ReadError e;
  ASSERT_TRUE(tex::read_picture(text, p, e)) << e.line << ": " << e.reason;
  const tex::Coordinate* v = p.curves[0].v;
  EXPECT_EQ("-0.0", v[0].text());
  // The number of tenths can't hold the sign of -0.0, so the text checked above has to keep it
  // separately.
  EXPECT_EQ(0, v[0].tenths);
  EXPECT_EQ(-125, v[1].tenths);
  EXPECT_EQ(-12.5, v[1].value());
  EXPECT_EQ(tex::Coordinate::Kind::kAsterisks, v[2].kind);
  EXPECT_EQ("********", v[2].text());
  EXPECT_EQ(tex::Coordinate::Kind::kNotANumber, v[3].kind);
  // NaN is unequal even to itself, so EXPECT_EQ could not pass here.
  EXPECT_TRUE(std::isnan(v[3].value()));
  EXPECT_EQ("inf", v[4].text());
  EXPECT_EQ(-INFINITY, v[5].value());
  // A collapsed segment stays in the list as a curve that isn't drawn. Leaving it out would break
  // the match of one curve to each table row.
  EXPECT_FALSE(p.curves[1].drawn);
  EXPECT_EQ(20000, p.markers[0].diameter);
  EXPECT_EQ(12500, p.markers[1].diameter);
  EXPECT_EQ(0, p.markers[2].diameter);
  EXPECT_TRUE(p.xmult.asterisks);
  EXPECT_EQ(0.07, p.ymult.value);  // the double nearest to 0.07
  EXPECT_TRUE(std::isnan(p.angle.value));
  EXPECT_EQ(-INFINITY, p.shift.value);
}

TEST(PictureFileTest, MarkersMayBeRemovedAndTheEndTrimmed) {
  std::string text = picture_file({qbezier({0, 0, 5, 5, 10, 0})}, {});
  text.pop_back();  // no empty record
  tex::Picture p;
  tex::ReadError e;
  ASSERT_TRUE(tex::read_picture(text, p, e)) << e.line << ": " << e.reason;
  EXPECT_EQ(1u, p.curves.size());
  EXPECT_TRUE(p.markers.empty());
  // With no markers, the last line is now the comment that starts them, and it must be recognised
  // without its newline.
  text.pop_back();  // not even the line end of the last line
  EXPECT_TRUE(tex::read_picture(text, p, e));
}

// `text` with line `n` (1-based) replaced by `line`, or removed when null,
// or cut off with everything after it when `cut`.
std::string edited(const std::string& text, int n, const char* line,
                   bool cut = false) {
  // Every line of `text` must end in a newline, because the scan finds the next line from the
  // position of that newline. A number past the last line changes nothing.
  std::string out;
  int number = 1;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string l = text.substr(start, end - start);
    if (number == n && cut) break;
    if (number != n) {
      out += l + "\n";
    } else if (line) {
      out += std::string(line) + "\n";
    }
    start = end + 1;
    ++number;
  }
  return out;
}

TEST(PictureFileTest, WhatIsNotZarns) {
  const std::string good = kTwoSegments;
  std::string many = picture_file(
      std::vector<std::string>(2001, qbezier({0, 0, 5, 5, 10, 0})), {});
  const std::string control =
      "the date line holds a control character, which zarn never writes";
  const std::string not_marker =
      "not a marker line of zarn's (\\put(x,y){\\circle*{d}})";
  const struct {
    std::string text;
    int line;
    std::string reason;
  } cases[] = {
      {"", 1, "the file is empty"},
      {"\\begin{picture}(10,10)\n", 1,
       "the first line is not the heading of zarn's segment table"},
      {edited(good, 2, nullptr, true), 2, "the file ends after its first line"},
      {edited(good, 2, "% Bezier"), 2,
       "the second line is not the column heading of the segment table"},
      {edited(good, 3, nullptr, true), 3,
       "the file ends inside the segment table"},
      {edited(edited(good, 3, nullptr), 3, nullptr), 3,
       "the segment table has no row"},
      {edited(good, 3, nullptr), 3,
       "row 1 of the segment table is not in "
       "zarn's layout"},
      {edited(good, 4, "%      2    2.0000    2.0000    3.0000    2.0000"), 4,
       "row 2 of the segment table is not in zarn's layout"},
      {many, 2003, "the segment table has more than 2000 rows"},
      {edited(good, 5, "% 3/14/2007  09:05:07  curve.dat"), 5,
       "expected the date line after the segment table"},
      {edited(good, 5, "% 03/14/2007  09:05:07  "), 5,
       "expected the date line after the segment table"},
      // A control character in a comment: TeX ends a line at a carriage
      // return and reads what follows it as input.
      {edited(good, 5, "% 03/14/2007  09:05:07  a\r\\input{/etc/passwd}"), 5,
       control},
      {edited(good, 5, "% 03/14/2007  09:05:07  curve.dat\r"), 5, control},
      {edited(good, 5, "% 03/14/2007  09:05:07  a\tb"), 5, control},
      {edited(good, 5, "% 03/14/2007  09:05:07  a\x7f"), 5, control},
      {edited(good, 6,
              "% zarn multipliers    25.00    20.00, rotation    30.00, shift "
              "   10.00\r"),
       6, "expected the settings comment in zarn's layout"},
      {edited(good, 9, "% Circles to delimit qbeziers\r"), 9,
       "expected the comment \"% Circles to delimit qbeziers\" after the "
       "curves"},
      {edited(good, 11, "%\\put(    33.3,    59.6){\\circle*{4}}\r"), 11,
       not_marker},
      {edited(good, 6, nullptr, true), 6,
       "the file ends before the settings comment"},
      {edited(good, 6,
              "% zarn multipliers    25.00    20.00, rotation    "
              "30.00, shift    10.0"),
       6, "expected the settings comment in zarn's layout"},
      {edited(good, 8, nullptr), 8,
       "expected curve 2 of 2 (one \\qbezier line for each row of the segment "
       "table)"},
      {edited(good, 8, nullptr, true), 8, "the file ends before curve 2 of 2"},
      {edited(good, 7,
              "\\qbezier(    10.0,     0.0 )(    11.7,    47.1 )(   33.3,    "
              "59.6 )"),
       7, "curve 1 is not in zarn's layout"},
      {edited(good, 7,
              "\\qbezier(    10.0,     0.0 )(    11.7,    47.1 )(    33.33,   "
              "59.6 )"),
       7, "curve 1 is not in zarn's layout"},
      {edited(good, 7,
              "\\qbezier(    10.0,     0.0 )(    11.7,    47.1 )(    33.3,    "
              "59.6 )\r"),
       7, "curve 1 is not in zarn's layout"},
      {edited(good, 7,
              "\\qbezier(    10.0,     0.0 )(    11.7,    47.1 )(   033.3,    "
              "59.6 )"),
       7, "curve 1 is not in zarn's layout"},
      {edited(good, 9, nullptr, true), 9,
       "the file ends before the comment that starts the markers"},
      {edited(good, 9, "% Circles"), 9,
       "expected the comment \"% Circles to delimit qbeziers\" after the "
       "curves"},
      {edited(good, 11, "\\put(    33.3,    59.6){\\circle{4}}"), 11,
       not_marker},
      {edited(good, 11, "\\put(    33.3,    59.6){\\circle*{-4}}"), 11,
       not_marker},
      {edited(good, 11, "\\put(    33.3,    59.6){\\circle*{1.00001}}"), 11,
       not_marker},
      {good + "\\end{picture}\n", 14,
       "text after the empty line that ends the picture file"},
  };
  for (const auto& c : cases) {
    // Several cases share a reason, so the trace adds the line to tell them apart.
    SCOPED_TRACE(c.reason + " at line " + std::to_string(c.line));
    tex::Picture p;
    tex::ReadError e;
    EXPECT_FALSE(tex::read_picture(c.text, p, e));
    EXPECT_EQ(c.line, e.line);
    EXPECT_EQ(c.reason, e.reason);
  }
}

TEST(PictureFileTest, DateLineNameOfPrintableBytes) {
  // UTF-8 and blanks inside the name are zarn's; "?" stands for a control
  // character that the name held.
  for (const char* name : {"kurve \xc3\xa9.dat", " lead", "a?b.dat"}) {
    SCOPED_TRACE(name);
    tex::Picture p;
    tex::ReadError e;
    // The temporary string behind c_str() lives until the end of this full expression, so the
    // pointer is valid while edited() copies from it.
    EXPECT_TRUE(tex::read_picture(
        edited(kTwoSegments, 5,
               ("% 03/14/2007  09:05:07  " + std::string(name)).c_str()),
        p, e))
        << e.reason;
  }
}

TEST(PictureFileTest, TwoThousandSegmentsAreZarnsMost) {
  const std::string text = picture_file(
      std::vector<std::string>(2000, qbezier({0, 0, 5, 5, 10, 0})), {});
  tex::Picture p;
  tex::ReadError e;
  ASSERT_TRUE(tex::read_picture(text, p, e)) << e.line << ": " << e.reason;
  EXPECT_EQ(2000u, p.curves.size());
  EXPECT_EQ(4004, p.curves.back().line);
}

}  // namespace
}  // namespace check
