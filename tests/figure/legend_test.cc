// The line styles and the legend: their names, their TeX, and where the
// legend goes.
#include "figure/legend.h"

#include <gtest/gtest.h>

#include "figure/line_styles.h"

namespace {

using figure::LegendPlace;
using figure::LineStyle;
using figure::Rect;

// At 10pt and 1pt units an em is 10 units.
figure::Style style() {
  figure::Style s;
  s.font_pt = 10;
  s.unit_pt = 1;
  return s;
}

TEST(LineStylesTest, NamesAndTheDefaultOrder) {
  EXPECT_EQ((std::vector<LineStyle>{LineStyle::kDashed, LineStyle::kSolid,
                                    LineStyle::kDashDot}),
            figure::parse_styles("dashed,solid,dashdot").styles);
  EXPECT_EQ(
      "'wavy' in 'solid,wavy' is not a style: give solid, dashed, dotted, "
      "thick or dashdot",
      figure::parse_styles("solid,wavy").error);
  EXPECT_NE("", figure::parse_styles("solid,").error);
  const LineStyle order[] = {LineStyle::kSolid,   LineStyle::kDashed,
                             LineStyle::kDotted,  LineStyle::kThick,
                             LineStyle::kDashDot, LineStyle::kSolid};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(order[i], figure::default_style(i)) << i;
  }
}

TEST(LineStylesTest, EachStyleWrapsThePictureFileItself) {
  // The curve's own \qbezier records, drawn in a group that sets the
  // style; solid without colour is the \input alone.
  EXPECT_EQ("\\input{a.tex}%\n",
            figure::styled_input(LineStyle::kSolid, "", "a.tex"));
  EXPECT_EQ("\\begingroup\\zarndashed%\n\\input{a.tex}%\n\\endgroup%\n",
            figure::styled_input(LineStyle::kDashed, "", "a.tex"));
  EXPECT_EQ(
      "\\begingroup\\thicklines\\color[rgb]{0.8,0.1,0.1}%\n\\input{a.tex}%\n"
      "\\endgroup%\n",
      figure::styled_input(LineStyle::kThick, figure::colour_command(1),
                           "a.tex"));
  EXPECT_EQ(
      "\\begingroup\\zarndotted\\qbezier(1,2.5)(3.5,2.5)(6,2.5)\\endgroup%\n",
      figure::style_sample(LineStyle::kDotted, "", 1, 6, 2.5));
  EXPECT_TRUE(figure::patterned(LineStyle::kDashDot));
  EXPECT_FALSE(figure::patterned(LineStyle::kThick));
  // The macros define every style they name, each line ending in '%' so
  // that no space reaches the picture.
  const std::string& m = figure::pattern_macros();
  for (const char* name : {"\\def\\zarndashed{", "\\def\\zarndotted{",
                           "\\def\\zarndashdot{", "\\def\\zarnpatterned("}) {
    EXPECT_NE(std::string::npos, m.find(name)) << name;
  }
  for (std::size_t at = m.find('\n'); at != std::string::npos;
       at = m.find('\n', at + 1)) {
    EXPECT_EQ('%', m[at - 1]) << m.substr(0, at);
  }
}

TEST(LegendTest, PlacesAndSizes) {
  const struct {
    const char* text;
    LegendPlace place;
  } places[] = {
      {"ne", LegendPlace::kNorthEast},    {"nw", LegendPlace::kNorthWest},
      {"se", LegendPlace::kSouthEast},    {"sw", LegendPlace::kSouthWest},
      {"outside", LegendPlace::kOutside}, {"none", LegendPlace::kNone}};
  for (const auto& p : places) {
    LegendPlace got = LegendPlace::kAuto;
    EXPECT_TRUE(figure::parse_legend_place(p.text, got));
    EXPECT_EQ(p.place, got) << p.text;
  }
  LegendPlace got = LegendPlace::kAuto;
  EXPECT_FALSE(figure::parse_legend_place("north", got));

  // Two rows of 1.25 em and 0.4 em around them; the sample 2.5 em, a gap
  // of 0.5 em, the widest text ("ab", 1.1 em).
  const std::vector<figure::LegendEntry> entries = {
      {"a", LineStyle::kSolid, ""}, {"ab", LineStyle::kDashed, ""}};
  const Rect size = figure::legend_size(style(), entries);
  EXPECT_DOUBLE_EQ(0.8 * 10 + 2.5 * 10 + 0.5 * 10 + 1.1 * 10, size.x1);
  EXPECT_DOUBLE_EQ(0.8 * 10 + 2.5 * 10, size.y1);

  // Inside the frame 7 units (0.7 em) from its lines, or right of it.
  const figure::PlotArea frame{0, 200, 0, 100};
  const Rect ne =
      figure::legend_box(style(), frame, size, LegendPlace::kNorthEast, 30);
  EXPECT_DOUBLE_EQ(193, ne.x1);
  EXPECT_DOUBLE_EQ(93, ne.y1);
  const Rect sw =
      figure::legend_box(style(), frame, size, LegendPlace::kSouthWest, 30);
  EXPECT_DOUBLE_EQ(7, sw.x0);
  EXPECT_DOUBLE_EQ(7, sw.y0);
  // Right of the frame an em, its top at the frame's, whatever room the x
  // axis's numbers take right of the frame below it.
  const Rect out =
      figure::legend_box(style(), frame, size, LegendPlace::kOutside, 30);
  EXPECT_DOUBLE_EQ(210, out.x0);
  EXPECT_DOUBLE_EQ(100, out.y1);
  EXPECT_DOUBLE_EQ(10 + size.x1,
                   figure::outside_room(style(), frame, size, 30));
  // A legend taller than the frame reaches the x numbers' corner: it
  // stands an em right of the 30 units they take.
  const figure::PlotArea low{0, 200, 0, 20};
  const Rect tall =
      figure::legend_box(style(), low, size, LegendPlace::kOutside, 30);
  EXPECT_DOUBLE_EQ(240, tall.x0);
  EXPECT_DOUBLE_EQ(20, tall.y1);
  EXPECT_DOUBLE_EQ(40 + size.x1, figure::outside_room(style(), low, size, 30));
}

TEST(LegendTest, TheFirstCornerThatCoversNothingDrawn) {
  const figure::PlotArea frame{0, 200, 0, 100};
  const Rect size{0, 0, 50, 30};
  const Rect north_east{160, 70, 170, 80}, north_west{10, 80, 20, 90},
      south_east{150, 20, 160, 25}, low_middle{60, 5, 140, 15};
  struct Case {
    std::vector<Rect> drawn;
    LegendPlace place;
  } cases[] = {
      {{}, LegendPlace::kNorthEast},
      {{north_east}, LegendPlace::kNorthWest},
      {{north_east, north_west}, LegendPlace::kSouthEast},
      {{north_east, north_west, south_east}, LegendPlace::kSouthWest},
      {{north_east, north_west, south_east, {10, 10, 20, 20}},
       LegendPlace::kOutside},
      // Beside a box, touching is not covering.
      {{{143, 0, 143, 100}}, LegendPlace::kNorthEast},
      {{low_middle}, LegendPlace::kNorthEast},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawn.size());
    EXPECT_EQ(c.place, figure::free_corner(style(), frame, size, c.drawn));
  }
  // A legend larger than the frame goes outside.
  EXPECT_EQ(LegendPlace::kOutside,
            figure::free_corner(style(), {0, 40, 0, 20}, size, {}));
}

TEST(LegendTest, FramedRowsOfSampleAndText) {
  const std::vector<figure::LegendEntry> entries = {
      {"$a$", LineStyle::kSolid, ""}, {"b", LineStyle::kDotted, ""}};
  EXPECT_EQ(
      "\\put(0,0){\\line(1,0){60}}\n"
      "\\put(0,33){\\line(1,0){60}}\n"
      "\\put(0,0){\\line(0,1){33}}\n"
      "\\put(60,0){\\line(0,1){33}}\n"
      "\\begingroup\\qbezier(4,22.75)(16.5,22.75)(29,22.75)\\endgroup%\n"
      "\\put(34,22.75){\\makebox(0,0)[l]{$a$}}\n"
      "\\begingroup\\zarndotted\\qbezier(4,10.25)(16.5,10.25)(29,10.25)"
      "\\endgroup%\n"
      "\\put(34,10.25){\\makebox(0,0)[l]{b}}\n",
      figure::legend_code(style(), {0, 0, 60, 33}, entries));
}

}  // namespace
