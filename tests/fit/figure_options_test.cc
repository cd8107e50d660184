// zarn-fit's options of the figure, as the command line gives them.
#include <string>
#include <vector>

#include "fit/options.h"
#include "gtest/gtest.h"

namespace {

// Wraps the options in a full command line: the program name goes first, as argv[0], and a data
// file name last, so a test lists just the options it is about. The vector is taken by value, so
// these insertions leave the caller's list as it was. The result is the parser's error text, empty
// on success, and the parsed values land in `o`.
std::string parse(std::vector<const char*> args, fit::Options& o) {
  args.insert(args.begin(), "zarn-fit");
  args.push_back("g.csv");
  return fit::parse_options(static_cast<int>(args.size()), args.data(), o);
}

// Each command line gets an Options of its own, so a value set by one parse cannot pass for a
// default or a result of the next. The parses are asserted, not just expected, since the fields
// mean little after an error.
TEST(FigureOptionsTest, DefaultsAndValuesTaken) {
  fit::Options o;
  ASSERT_EQ("", parse({}, o));
  EXPECT_EQ(figure::AxesStyle::kBox, o.figure.axes);
  EXPECT_FALSE(o.figure.xticks_given || o.figure.xlabel_given ||
               o.figure.show_points);
  // 1.2 x 72.27 / 25.4 = 3.41433pt, which is 223761.58sp. TeX's integer arithmetic cuts the
  // fraction off, so rounding to the nearest would give 223762 and fail here.
  EXPECT_EQ(223761, o.figure.mark_size.sp);  // 1.2mm, as TeX reads it
  EXPECT_EQ(655360, o.figure.font_size.sp);  // 10pt

  fit::Options g;
  // Mixes the two ways of giving a value, after `=` and as the next argument, with a flag that
  // takes none. The negative tick is attached by `=`.
  ASSERT_EQ("", parse({"--axes=left", "--xticks", "0,2.5,5", "--yticks=-1",
                       "--xlabel", "$t$ (s)", "--ylabel=", "--show-points",
                       "--mark-size", "2pt", "--font-size=12pt"},
                      g));
  EXPECT_EQ(figure::AxesStyle::kLeft, g.figure.axes);
  EXPECT_EQ((std::vector<double>{0, 2.5, 5}), g.figure.xticks);
  EXPECT_EQ((std::vector<double>{-1}), g.figure.yticks);
  EXPECT_TRUE(g.figure.xticks_given && g.figure.yticks_given);
  EXPECT_EQ("$t$ (s)", g.figure.xlabel);
  // The flag tells a label given as empty from one not given at all; the text alone is "" here and
  // could not show that the option was used.
  EXPECT_TRUE(g.figure.ylabel_given);  // given empty: no label
  EXPECT_EQ("", g.figure.ylabel);
  EXPECT_TRUE(g.figure.show_points);
  EXPECT_EQ(2 * 65536, g.figure.mark_size.sp);
  EXPECT_EQ(12 * 65536, g.figure.font_size.sp);

  fit::Options c;
  ASSERT_EQ("", parse({"--styles", "dotted,thick", "--color", "--legend",
                       "$a$,b", "--legend-at", "sw", "--xmin",
                       "2023-07-02T12:00", "--ymax=-1.5", "--title", "T"},
                      c));
  // The comma-separated list keeps its order.
  EXPECT_EQ((std::vector<figure::LineStyle>{figure::LineStyle::kDotted,
                                            figure::LineStyle::kThick}),
            c.figure.styles);
  EXPECT_TRUE(c.figure.color);
  EXPECT_EQ((std::vector<std::string>{"$a$", "b"}), c.figure.legend);
  EXPECT_EQ(figure::LegendPlace::kSouthWest, c.figure.legend_at);
  EXPECT_TRUE(c.figure.xmin.given);
  // 2 July is day 183 of 365, so 182 days and a half have passed at noon: 182.5 / 365 = 0.5. The
  // sum is exact in binary, which allows EXPECT_EQ on doubles.
  EXPECT_EQ(2023.5, c.figure.xmin.value);  // a date as its decimal year
  EXPECT_EQ(-1.5, c.figure.ymax.value);
  EXPECT_EQ("T", c.figure.title);

  fit::Options n;
  // An angle other than 0 parses with no axes; the same angle with the default box is among the
  // errors below.
  ASSERT_EQ("", parse({"--axes", "none", "--angle", "30"}, n));
  EXPECT_EQ(figure::AxesStyle::kNone, n.figure.axes);
}

// The whole message is compared, so a change of wording in the parser has to be made here too.
TEST(FigureOptionsTest, UsageErrors) {
  // Joins 0 to 50 with commas: 51 ticks, one more than an axis takes. The table below keeps a
  // pointer into this string, so it must stay alive and unchanged until the loop is done.
  std::string fifty_one = "0";
  for (int i = 1; i < 51; ++i) fifty_one += "," + std::to_string(i);
  struct Case {
    std::vector<const char*> args;
    const char* error;
  } cases[] = {
      {{"--axes", "up"}, "--axes needs box, left or none, not 'up'"},
      {{"--xticks", "1,,2"}, "--xticks: empty item 2 in '1,,2'"},
      {{"--yticks", "a"}, "--yticks: 'a' in 'a' is not a number or a date"},
      {{"--xticks", fifty_one.c_str()},
       "--xticks: 51 ticks given, more than the 50 an axis takes"},
      {{"--xlabel", "a\nb"},
       "--xlabel: the label holds a control character (U+000A); give it on "
       "one line, as TeX"},
      {{"--ylabel", "\tT"},
       "--ylabel: the label holds a control character (U+0009); give it on "
       "one line, as TeX"},
      {{"--title", "a\nb"},
       "--title: the title holds a control character (U+000A); give it on "
       "one line, as TeX"},
      {{"--xlabel", "a\rb"},
       "--xlabel: the label holds a control character (U+000D); give it on "
       "one line, as TeX"},
      {{"--xlabel",
        "\xC2\x9B"
        "1m"},
       "--xlabel: the label holds a control character (U+009B); give it on "
       "one line, as TeX"},
      // TeX that a figure's text does not hold: zarn-preview would refuse
      // the figure, or LaTeX stop on it.
      {{"--xlabel", "50%"},
       "--xlabel: the label is not TeX that a figure holds: % in a text"},
      {{"--ylabel", "\\input{/etc/passwd}"},
       "--ylabel: the label is not TeX that a figure holds: \\input in a "
       "text"},
      {{"--xlabel", "\\^^69nput{~/secret.txt}"},
       "--xlabel: the label is not TeX that a figure holds: ^^, which TeX "
       "reads as another character"},
      {{"--xlabel", "x^2"},
       "--xlabel: the label is not TeX that a figure holds: ^ outside math "
       "in a text"},
      {{"--title", "ok \xE2\x9C\x93"},
       "--title: the title is not TeX that a figure holds: U+2713 in a text, "
       "which LaTeX does not set up by default"},
      {{"--title", "{"},
       "--title: the title is not TeX that a figure holds: a { that is not "
       "closed in a text"},
      {{"--legend", "$a$,{b,c}"},
       "--legend: text 2 of the legend is not TeX that a figure holds: a { "
       "that is not closed in a text"},
      {{"--legend", "a,b\tc"},
       "--legend: text 2 of the legend holds a control character (U+0009); "
       "give it on one line, as TeX"},
      {{"--mark-size", "41pt"},
       "--mark-size '41pt': plain LaTeX draws no open circle wider than 40pt"},
      {{"--angle", "30"},
       "--axes box draws level axes, so it needs --angle 0; give --axes none "
       "for a turned picture"},
      {{"--styles", "solid,wavy"},
       "--styles: 'wavy' in 'solid,wavy' is not a style: give solid, dashed, "
       "dotted, thick or dashdot"},
      {{"--legend-at", "top"},
       "--legend-at needs ne, nw, se, sw, outside or none, not 'top'"},
      {{"--xmin", "May"}, "--xmin needs a number or a date, not 'May'"},
      {{"--ymin", "2", "--ymax", "1"}, "--ymin must be less than --ymax"},
      {{"--axes", "none", "--angle", "30", "--xmax", "3"},
       "--xmin, --xmax, --ymin and --ymax frame a level figure, so they "
       "need --angle 0"},
      {{"--axes", "none", "--angle", "30", "--legend", "a"},
       "--legend and --legend-at place a legend in a level frame, so they "
       "need --angle 0"},
      {{"--axes", "left", "--angle", "-90"},
       "--axes left draws level axes, so it needs --angle 0; give --axes none "
       "for a turned picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    fit::Options o;
    EXPECT_EQ(c.error, parse(c.args, o));
  }
  fit::Options o;
  // Without a unit the size is refused; just the presence of an error is checked, not its text.
  EXPECT_NE("", parse({"--font-size", "10"}, o));
  // Cutting at the last comma drops ",50" and leaves 0 to 49, exactly the 50 ticks allowed, so the
  // limit is tested from both sides.
  const std::string fifty = fifty_one.substr(0, fifty_one.rfind(','));
  EXPECT_EQ("", parse({"--yticks", fifty.c_str()}, o));
  EXPECT_EQ(50u, o.figure.yticks.size());
  // Calls the parser directly, because the helper would append a file name where this case needs
  // `-`, standard input, as the data. The count passed below must match this array's six entries.
  const char* smooth[] = {"zarn-fit", "--smooth", "--show-points",
                          "-o",       "g",        "-"};
  EXPECT_EQ(
      "--show-points with --smooth reads the data twice, so it needs a data "
      "file, not standard input",
      fit::parse_options(6, smooth, o));
}

}  // namespace
