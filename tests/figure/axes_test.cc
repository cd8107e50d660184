#include "figure/axes.h"

#include <gtest/gtest.h>

#include "figure/ticks.h"

namespace {

figure::Axis axis(std::vector<double> ticks, std::string label) {
  figure::Axis a{ticks, figure::axis_numbers(ticks), label, {}};
  return a;
}

// At 10pt and 1pt units an em is 10 units: ticks 4, gaps 3.
figure::Style style(figure::AxesStyle axes) {
  figure::Style s;
  s.axes = axes;
  s.font_pt = 10;
  s.unit_pt = 1;
  return s;
}

TEST(AxesTest, BoxFrameTicksInsideNumbersLeftAndBelow) {
  figure::PlotArea frame{0, 50, -10, 20};
  figure::Scaling place{25, 1, 0};  // x 0..2 -> 0..50
  std::string code =
      figure::axes_code(style(figure::AxesStyle::kBox), frame, place,
                        axis({0, 2}, "t"), axis({-10, 20}, ""));
  EXPECT_EQ(
      "\\put(0,-10){\\line(1,0){50}}\n"
      "\\put(0,20){\\line(1,0){50}}\n"
      "\\put(0,-10){\\line(0,1){30}}\n"
      "\\put(50,-10){\\line(0,1){30}}\n"
      "\\put(0,-10){\\line(0,1){4}}\n"
      "\\put(0,20){\\line(0,-1){4}}\n"
      "\\put(0,-13){\\makebox(0,0)[t]{$0$}}\n"
      "\\put(50,-10){\\line(0,1){4}}\n"
      "\\put(50,20){\\line(0,-1){4}}\n"
      "\\put(50,-13){\\makebox(0,0)[t]{$2$}}\n"
      "\\put(0,-10){\\line(1,0){4}}\n"
      "\\put(50,-10){\\line(-1,0){4}}\n"
      "\\put(-3,-10){\\makebox(0,0)[r]{$-10$}}\n"
      "\\put(0,20){\\line(1,0){4}}\n"
      "\\put(50,20){\\line(-1,0){4}}\n"
      "\\put(-3,20){\\makebox(0,0)[r]{$20$}}\n"
      "\\put(25,-23.5){\\makebox(0,0)[t]{t}}\n",
      code);
}

TEST(AxesTest, NumbersAtTheLowerLeftCornerNeverOverlap) {
  // The x number -10 at the corner reaches 8.9 units left of it, past the
  // y numbers' right edge (3 units left); a y tick at the frame's foot
  // would set its number beside it, so that number is left out, and one
  // higher up is not.
  figure::PlotArea frame{0, 50, -10, 20};
  const std::string code =
      figure::axes_code(style(figure::AxesStyle::kBox), frame, {2.5, 1, 25},
                        axis({-10, 10}, ""), axis({-10, -5, 20}, ""));
  EXPECT_NE(std::string::npos, code.find("{$-10$}")) << code;  // x's
  EXPECT_EQ(code.find("[r]{$-10$}"), std::string::npos) << code;
  EXPECT_NE(std::string::npos,
            code.find("\\put(-3,-5){\\makebox(0,0)[r]{$-5$}}"))
      << code;
  EXPECT_NE(std::string::npos, code.find("[r]{$20$}"));
}

// The x factor (22.3 units) ends at the frame's right end, on the label's
// line; the label "x" moves left from the middle (20) to stand an em (10)
// before it.
TEST(AxesTest, LeftAxesArrowsTicksOutwardFactorsAndLabelAbove) {
  figure::PlotArea frame{0, 40, 0, 30};
  figure::Scaling place{1e-4, 1e6, 0};
  std::string code = figure::axes_code(style(figure::AxesStyle::kLeft), frame,
                                       place, axis({0, 200000, 400000}, "x"),
                                       axis({0, 1e-5, 3e-5}, "y"));
  EXPECT_EQ(
      "\\put(0,0){\\vector(1,0){50}}\n"
      "\\put(0,0){\\vector(0,1){40}}\n"
      "\\put(0,0){\\line(0,-1){4}}\n"
      "\\put(0,-7){\\makebox(0,0)[t]{$0$}}\n"
      "\\put(20,0){\\line(0,-1){4}}\n"
      "\\put(20,-7){\\makebox(0,0)[t]{$2$}}\n"
      "\\put(40,0){\\line(0,-1){4}}\n"
      "\\put(40,-7){\\makebox(0,0)[t]{$4$}}\n"
      "\\put(0,0){\\line(-1,0){4}}\n"
      "\\put(-7,0){\\makebox(0,0)[r]{$0$}}\n"
      "\\put(0,10){\\line(-1,0){4}}\n"
      "\\put(-7,10){\\makebox(0,0)[r]{$1$}}\n"
      "\\put(0,30){\\line(-1,0){4}}\n"
      "\\put(-7,30){\\makebox(0,0)[r]{$3$}}\n"
      "\\put(17.7,-17.5){\\makebox(0,0)[tl]{$\\times 10^{5}$}}\n"
      "\\put(4.95,-17.5){\\makebox(0,0)[t]{x}}\n"
      "\\put(0,43){\\makebox(0,0)[b]{$\\times 10^{-5}$}}\n"
      "\\put(0,55){\\makebox(0,0)[b]{y}}\n",
      code);
}

// Minor ticks (a log axis's) follow the major ones, half as long, without
// numbers, on both sides of a box and outward from left axes.
TEST(AxesTest, MinorTicksAreHalfAsLongAndUnnumbered) {
  figure::PlotArea frame{0, 50, 0, 20};
  figure::Scaling place{25, 10, 0};
  figure::Axis x = axis({}, "");
  x.minor = {1};
  figure::Axis y = axis({}, "");
  y.minor = {0.5, 1.5};
  std::string box =
      figure::axes_code(style(figure::AxesStyle::kBox), frame, place, x, y);
  EXPECT_EQ(
      "\\put(25,0){\\line(0,1){2}}\n"
      "\\put(25,20){\\line(0,-1){2}}\n"
      "\\put(0,5){\\line(1,0){2}}\n"
      "\\put(50,5){\\line(-1,0){2}}\n"
      "\\put(0,15){\\line(1,0){2}}\n"
      "\\put(50,15){\\line(-1,0){2}}\n",
      box.substr(box.find("\\put(25,0)")));
  std::string left =
      figure::axes_code(style(figure::AxesStyle::kLeft), frame, place, x, y);
  EXPECT_EQ(
      "\\put(25,0){\\line(0,-1){2}}\n"
      "\\put(0,5){\\line(-1,0){2}}\n"
      "\\put(0,15){\\line(-1,0){2}}\n",
      left.substr(left.find("\\put(25,0)")));
}

TEST(AxesTest, NoAxesDrawNothingAndNeedOnlyTheCircles) {
  figure::Style s = style(figure::AxesStyle::kNone);
  EXPECT_EQ("", figure::axes_code(s, {0, 1, 0, 1}, {}, axis({0, 1}, "x"),
                                  axis({0, 1}, "y")));
  s.mark_radius = 2;
  figure::AxesRoom m =
      figure::estimate_room(s, axis({0, 1}, "x"), axis({0, 1}, "y"), 100);
  EXPECT_EQ(2, m.left);
  EXPECT_EQ(2, m.right);
  EXPECT_EQ(2, m.bottom);
  EXPECT_EQ(2, m.top);
}

// The room of the two figures above, line by line in em (10 units).
TEST(AxesTest, RoomHoldsTheNumbersLabelsAndArrows) {
  figure::AxesRoom box =
      figure::estimate_room(style(figure::AxesStyle::kBox), axis({0, 2}, "t"),
                            axis({-10, 20}, ""), 100);
  EXPECT_DOUBLE_EQ(3 + 10 * 1.78, box.left);       // gap, "$-10$"
  EXPECT_DOUBLE_EQ(10 * 0.25, box.right);          // half of "$2$"
  EXPECT_DOUBLE_EQ(3 + 7.5 + 3 + 10, box.bottom);  // number and label
  EXPECT_DOUBLE_EQ(10 * 0.375, box.top);           // half a number's height
  figure::AxesRoom left = figure::estimate_room(style(figure::AxesStyle::kLeft),
                                                axis({0, 200000, 400000}, "x"),
                                                axis({0, 1e-5, 3e-5}, "y"), 40);
  // Half the y factor, centred on the axis, is more than tick, gap, "$0$".
  double y_factor = 10 * (0.78 + 1 + 0.05 + 0.8 * (0.78 + 0.5));
  EXPECT_DOUBLE_EQ(y_factor / 2, left.left);
  // The x factor stands on the label's line, under the frame's right end.
  EXPECT_DOUBLE_EQ(10, left.right);                     // the arrow
  EXPECT_DOUBLE_EQ(4 + 3 + 7.5 + 3 + 10, left.bottom);  // number, label
  EXPECT_DOUBLE_EQ(10 + 3 + 9 + 3 + 10, left.top);      // arrow, factor, label
  // A frame narrower than "x", an em and the factor (37.8 units) puts the
  // factor on a line below the label's; without a label the factor's line
  // is its own.
  const figure::AxesRoom narrow = figure::estimate_room(
      style(figure::AxesStyle::kLeft), axis({0, 200000, 400000}, "x"),
      axis({0, 1e-5, 3e-5}, "y"), 30);
  EXPECT_DOUBLE_EQ(4 + 3 + 7.5 + 3 + 10 + 3 + 9, narrow.bottom);
  const figure::AxesRoom bare = figure::estimate_room(
      style(figure::AxesStyle::kBox), axis({0, 200000, 400000}, ""),
      axis({0, 1}, ""), 40);
  EXPECT_DOUBLE_EQ(10 * 0.25, bare.right);         // half of "$4$"
  EXPECT_DOUBLE_EQ(3 + 7.5 + 3 + 9, bare.bottom);  // number, factor
}

}  // namespace
