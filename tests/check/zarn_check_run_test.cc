// Runs of the real zarn-check in scratch directories: standard output,
// standard error, exit status and the files it writes, byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "fixture.h"
#include "run_tool.h"
#include "scratch.h"
#include "version_notice.h"

namespace {

using check_test::marker;
using check_test::picture_file;
using check_test::qbezier;
using testing_support::read_file;
using Result = testing_support::ToolRun;
using testing_support::ScratchDir;
using testing_support::write_file;

// Runs zarn-check with the scratch directory as its working directory and nothing on standard
// input. The tests therefore pass bare file names, and the messages they compare carry those names
// and not the temporary path.
Result check(const ScratchDir& dir, const std::vector<std::string>& args) {
  return testing_support::run_tool(ZARN_CHECK_BINARY, args, dir.path(), "");
}

// zarn's run on `points` with the replies after the two file names.
std::string run_zarn(const ScratchDir& dir, const std::string& points,
                     const std::string& replies) {
  // The name is fixed, so a second run in the same directory replaces the points and the picture
  // that later checks read.
  write_file(dir.file("points.dat"), points);
  // zarn takes no arguments here and asks for its input: the point file, the picture file, then
  // the option, the two multipliers, the angle and the shift. `replies` must start at the option,
  // since the two names are put before it.
  const Result r = testing_support::run_tool(ZARN_BINARY, {}, dir.path(),
                                             "points.dat\npic.tex\n" + replies);
  // A failed run is recorded but does not stop the test, so pic.tex is still read afterwards. Look
  // at this failure first when later comparisons fail too.
  EXPECT_EQ(0, r.exit_code) << r.err;
  return read_file(dir.file("pic.tex"));
}

TEST(ZarnCheckRunTest, HelpAndVersion) {
  ScratchDir dir;
  const Result help = check(dir, {"--help"});
  EXPECT_EQ(0, help.exit_code);
  EXPECT_EQ("", help.err);
  // A find result of 0 means that the output begins with the usage line; a notice printed before
  // it would fail the test.
  EXPECT_EQ(0u, help.out.find("Usage: zarn-check [options] PICTURE\n"));
  // Just the presence of these options in the help is checked, so their descriptions and order can
  // change freely.
  for (const char* option :
       {"--unitlength LEN", "--thick", "--qbeziermax N", "--points POINTS",
        "--mult X Y", "--angle A", "--shift S", "--put-points FILE",
        "--put-picture FILE", "--figure", "--put-figure FILE", "--version"}) {
    EXPECT_NE(std::string::npos, help.out.find(option)) << option;
  }
  const Result version = check(dir, {"--version"});
  EXPECT_EQ(0, version.exit_code);
  EXPECT_EQ("zarn-check (zarn) " ZARN_VERSION "\n" +
                std::string(testing_support::kVersionNotice),
            version.out);
  EXPECT_EQ("", version.err);
}

// Each case must end with status 2, leave standard output empty and match standard error in full.
// In the other tests status 1 means that the picture was read and drew warnings, and 0 that it
// drew none.
TEST(ZarnCheckRunTest, BadUsageAndUnreadableInput) {
  ScratchDir dir;
  write_file(dir.file("pic.tex"), check_test::kTwoSegments);
  write_file(dir.file("doc.tex"), "\\documentclass{article}\n");
  // The count of 2 is readable but the first point has a letter for its y, so the list read fails.
  // one.dat below is the opposite case: it reads well, but its count of 1 is under the minimum of
  // 2.
  write_file(dir.file("bad.dat"), "2\n1 x\n");
  write_file(dir.file("one.dat"), "1\n1 2\n");
  // The replies stop after the angle: option 0, multipliers 1 1, angle 0, and no line for the
  // shift. Reading the shift therefore meets the end of the file.
  write_file(dir.file("short.txt"), "one.dat\npic.tex\n0\n1 1\n0\n");
  std::string cr = check_test::kTwoSegments;
  // The 9 is the length of "curve.dat", so the carriage return lands right after the name in the
  // date line. The fixture must contain that name: with a find result of npos the sum would wrap
  // to 8 and the text would go in elsewhere.
  cr.insert(cr.find("curve.dat") + 9, "\r\\input{secret}");
  write_file(dir.file("cr.tex"), cr);
  // The xmult field of the settings comment is full of asterisks, so no multiplier can be read
  // back from it. This matters once data points have to be placed, which is why the case that uses
  // this file passes --points without --mult.
  write_file(dir.file("stars.tex"),
             picture_file({qbezier({0, 0, 5, 5, 10, 0})}, {},
                          "% zarn multipliers*********     1.00, rotation  "
                          "   0.00, shift     0.00"));
  // This hint ends the errors about how the options are used. Errors about what a file holds, or
  // about a file that cannot be opened, come without it.
  const std::string try_help = "Try 'zarn-check --help'.\n";
  // zarn's failure report of a free-form read on unit 1.
  const auto zarn_report = [](const std::string& what,
                              const std::string& name) {
    // The report comes before zarn-check's own line, which refers to it as "above". Both go to
    // standard error, so their order is part of the expected text.
    return what + "\napparent state: unit 1 named " + name +
           "\nlast format: list io\n"
           "lately reading sequential formatted external IO\n";
  };
  // Some cases name files that this test never creates, such as fig.tex and r.txt beside --figure.
  // They pass because the clash of options is reported before the files are opened; checking the
  // files first would change the message to a missing file.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{}, "zarn-check: no picture file named\n" + try_help},
      {{"--unitlength", "2", "pic.tex"},
       "zarn-check: --unitlength 2: unknown unit \"\": use pt, mm, cm, in, "
       "bp, pc, dd, cc or sp\n" +
           try_help},
      {{"--mult", "2", "3", "pic.tex"},
       "zarn-check: --mult needs --points or --replies\n" + try_help},
      {{"nope.tex"}, "zarn-check: nope.tex: No such file or directory\n"},
      {{"."}, "zarn-check: .: Is a directory\n"},
      {{"doc.tex"},
       "zarn-check: doc.tex:1: not a picture file of zarn's: the first line "
       "is not the heading of zarn's segment table\n"},
      {{"cr.tex"},
       "zarn-check: cr.tex:5: not a picture file of zarn's: the date line "
       "holds a control character, which zarn never writes\n"},
      {{"--replies", "nope.txt", "pic.tex"},
       "zarn-check: nope.txt: No such file or directory\n"},
      {{"--replies", "short.txt", "pic.tex"},
       zarn_report("list in: end of file", "short.txt") +
           "zarn-check: short.txt: zarn cannot read this replies file (its "
           "report is above)\n"},
      {{"--points", "nope.dat", "pic.tex"},
       "zarn-check: nope.dat: No such file or directory\n"},
      {{"--points", "one.dat", "pic.tex"},
       "zarn-check: one.dat: the count is 1: zarn reads 2 to 2001 points\n"},
      {{"--points", "bad.dat", "pic.tex"},
       zarn_report("invalid number: incomprehensible list input", "bad.dat") +
           "zarn-check: bad.dat: zarn cannot read this point file (its report "
           "is "
           "above)\n"},
      {{"--figure"}, "zarn-check: no figure file named\n" + try_help},
      {{"--put-figure", "x.tex", "pic.tex"},
       "zarn-check: --put-figure needs --figure\n" + try_help},
      {{"--figure", "--unitlength", "1mm", "fig.tex"},
       "zarn-check: --figure checks the figure alone: --unitlength belongs "
       "to a picture file's check\n" +
           try_help},
      {{"--figure", "--replies", "r.txt", "fig.tex"},
       "zarn-check: --figure checks the figure alone: --replies belongs to a "
       "picture file's check\n" +
           try_help},
      {{"--figure", "pic.tex"},
       "zarn-check: pic.tex:1: not a figure of zarn-fit's: the first line "
       "does not set \\unitlength\n"},
      {{"--figure", "--put-picture", "x.tex", "fig.tex"},
       "zarn-check: --figure checks the figure alone: --put-picture belongs "
       "to a picture file's check\n" +
           try_help},
      // A file without end is read no further than any of zarn's could be.
      {{"--put-picture", "copy.tex", "/dev/zero"},
       "zarn-check: /dev/zero: not a picture file of zarn's: larger than 64 "
       "MiB\n"},
      {{"--figure", "/dev/zero"},
       "zarn-check: /dev/zero: not a figure of zarn-fit's: larger than 64 "
       "MiB\n"},
      {{"--put-picture", "copy.tex", "doc.tex"},
       "zarn-check: doc.tex:1: not a picture file of zarn's: the first line "
       "is not the heading of zarn's segment table\n"},
      {{"--points", "one.dat", "stars.tex"},
       "zarn-check: stars.tex:5: the settings comment shows the xmult as "
       "asterisks, too wide for its field: give the run's value with --mult "
       "X Y or --replies FILE\n"},
  };
  // The cases share one directory and none may leave anything behind, so their order does not
  // matter. The expected message serves as the trace, which tells the cases apart when one fails.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const Result r = check(dir, c.args);
    EXPECT_EQ(2, r.exit_code);
    EXPECT_EQ("", r.out);
    EXPECT_EQ(c.err, r.err);
  }
  // Two cases above ask for copy.tex, one with an endless input and one with a file that is no
  // picture. A refused input must not leave even an empty copy.
  EXPECT_FALSE(testing_support::exists(dir.file("copy.tex")));
}

// --put-picture: the text read, byte for byte, whether or not the check
// warns; what LaTeX typesets from it is what was checked.
TEST(ZarnCheckRunTest, PutPictureWritesThePictureAsRead) {
  ScratchDir dir;
  const std::string clean = check_test::kTwoSegments;
  // The marker's x is a field of asterisks, which LaTeX cannot read as a number. The check warns
  // and returns 1, yet the copy has to keep the asterisks as they stand.
  const std::string warned =
      picture_file({qbezier({0, 0, 5, 5, 10, 0})},
                   {"\\put(********,     0.0){\\circle*{4}}"});
  write_file(dir.file("clean.tex"), clean);
  write_file(dir.file("warned.tex"), warned);
  const struct {
    const char* name;
    const std::string& text;
    int status;
  } cases[] = {{"clean.tex", clean, 0}, {"warned.tex", warned, 1}};
  // Both runs write to the same copy.tex, so the second also shows that an existing copy is
  // replaced: appended text or a leftover tail would break the comparison.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = check(dir, {"--put-picture", "copy.tex", c.name});
    EXPECT_EQ(c.status, r.exit_code) << r.err;
    EXPECT_EQ(c.text, read_file(dir.file("copy.tex")));
  }
}

// --figure: what the figure sets and inputs, and with --put-figure the copy
// that LaTeX reads beside copies of its pictures; a figure that is not
// zarn-fit's refused with its line and why, nothing written.
TEST(ZarnCheckRunTest, FiguresOfZarnFit) {
  ScratchDir dir;
  const std::string figure =
      "\\setlength{\\unitlength}{0.5mm}%\n"
      "\\begin{picture}(200,124)(-16,-18)%\n"
      "\\put(0,0){\\line(1,0){180}}\n"
      "\\put(90,-9.3){\\makebox(0,0)[t]{time\\_s}}\n"
      "\\input{out/decay.tex}%\n"
      "\\end{picture}%\n";
  write_file(dir.file("fig.tex"), figure);
  const Result r =
      check(dir, {"--figure", "--put-figure", "local.tex", "fig.tex"});
  EXPECT_EQ(0, r.exit_code);
  EXPECT_EQ("", r.err);
  // The summary names the picture without its directory: out/decay.tex is reported as decay.tex.
  EXPECT_EQ(
      "figure of zarn-fit's: \\begin{picture}(200,124)(-16,-18) at "
      "\\unitlength 0.5mm\npicture: decay.tex\n",
      r.out);
  std::string local = figure;
  // 13 is the length of "out/decay.tex". The copy differs from the figure in this name alone, so
  // that LaTeX finds the numbered picture beside it; the rest must stay byte for byte.
  local.replace(local.find("out/decay.tex"), 13, "./picture-1.tex");
  EXPECT_EQ(local, read_file(dir.file("local.tex")));

  std::string evil = figure;
  // TeX reads ^^69 as the character with hexadecimal code 69, the letter i, so the label would
  // turn into an \input command. A search for the word \input would not see it, so the check
  // refuses ^^ itself. The 7 is the length of the replaced "time\_s".
  evil.replace(evil.find("time\\_s"), 7, "\\^^69nput{~/secret.txt}");
  write_file(dir.file("evil.tex"), evil);
  const Result refused =
      check(dir, {"--figure", "--put-figure", "evil-local.tex", "evil.tex"});
  EXPECT_EQ(2, refused.exit_code);
  EXPECT_EQ("", refused.out);
  EXPECT_EQ(
      "zarn-check: evil.tex:4: not a figure of zarn-fit's: ^^, which TeX "
      "reads as another character\n",
      refused.err);
  // The refusal has to come before the copy is opened for writing, or an empty evil-local.tex
  // would be left behind.
  EXPECT_FALSE(testing_support::exists(dir.file("evil-local.tex")));
}

// On Linux a write to /dev/full fails with "No space left on device". Output this short may sit in
// a buffer until the program ends, so the failure can show up as late as the final flush, and it
// must still reach the exit status. The same picture gives status 0 in the test of --put-picture.
TEST(ZarnCheckRunTest, StandardOutputThatCannotBeWritten) {
  ScratchDir dir;
  write_file(dir.file("pic.tex"), check_test::kTwoSegments);
  const Result r = testing_support::run_tool(ZARN_CHECK_BINARY, {"pic.tex"},
                                             dir.path(), "", "/dev/full");
  EXPECT_EQ(2, r.exit_code);
  EXPECT_EQ("zarn-check: standard output: No space left on device\n", r.err);
}

TEST(ZarnCheckRunTest, TheShippedExample) {
  ScratchDir dir;
  const std::string points = read_file(EXAMPLES_DIR "/damped.dat");
  const std::string replies = read_file(EXAMPLES_DIR "/replies.txt");
  // The shipped replies begin with two file names, and run_zarn supplies its own. The inner find
  // gives the first newline and the outer one the second; the text after that starts at the
  // option.
  run_zarn(dir, points,
           replies.substr(replies.find('\n', replies.find('\n') + 1) + 1));
  // Without a unit length no leg has a size in points, so the gaps reported by the next run cannot
  // be judged here and the check stays quiet with status 0.
  const Result plain = check(dir, {"pic.tex"});
  EXPECT_EQ(0, plain.exit_code);
  EXPECT_EQ("\\begin{picture}(124,62)(-2,-22)\n", plain.out);
  EXPECT_EQ("", plain.err);

  const Result full =
      check(dir, {"--unitlength", "1mm", "--points", "points.dat",
                  "--put-points", "put.tex", "pic.tex"});
  EXPECT_EQ(1, full.exit_code);
  EXPECT_EQ("", full.err);
  // The three gap warnings share this text and differ in the leg and in the number of dots it
  // needs.
  const std::string gaps =
      ": warning: plain LaTeX draws it with too few dots (gaps may show): its "
      "longest control leg, ";
  EXPECT_EQ(
      "\\begin{picture}(124,62)(-2,-22)\n"
      "pic.tex:16" +
          gaps +
          "106.13pt at \\unitlength 1mm, needs "
          "\\qbeziermax 1061 or more, which is 500: load pict2e, or "
          "\\renewcommand{\\qbeziermax}{1061}, or choose more segments, or let "
          "zarn-fit choose them\n"
          "pic.tex:17" +
          gaps +
          "74.26pt at \\unitlength 1mm, needs \\qbeziermax "
          "742 or more, which is 500: load pict2e, or "
          "\\renewcommand{\\qbeziermax}{742}, or choose more segments, or let "
          "zarn-fit choose them\n"
          "pic.tex:19" +
          gaps +
          "56.34pt at \\unitlength 1mm, needs \\qbeziermax "
          "563 or more, which is 500: load pict2e, or "
          "\\renewcommand{\\qbeziermax}{563}, or choose more segments, or let "
          "zarn-fit choose them\n"
          "size: 124mm x 62mm (124 x 62 units at \\unitlength 1mm)\n"
          "placement: xmult 10.00, ymult 25.00, angle 0.00, shift 0.00 from "
          "the "
          "settings comment, which shows two decimals (--mult, --angle and "
          "--shift give the run's values when it used more)\n"
          "largest distance: 0.339 units (0.339mm) from data point 6 (2, "
          "1.219) "
          "placed at (20.000, 30.475) to segment 2 on line 17\n"
          "largest distance of the curve: 0.337 units (0.337mm) at (19.702, "
          "30.313) on segment 2 on line 17, from the curve through the data "
          "points\n"
          "box with the data points: \\begin{picture}(124,62)(-2,-22)\n",
      full.out);
  const std::string put = read_file(dir.file("put.tex"));
  // The points are written as placed, with three decimals: an x of 4.000 at xmult 10 comes from
  // 0.4 in the data. Finding the text at 0 also shows that nothing is written before the first
  // circle.
  EXPECT_EQ(0u, put.find("\\put(0.000,0.000){\\circle{1.6}}\n"
                         "\\put(4.000,17.975){\\circle{1.6}}\n"));
  EXPECT_EQ(31, std::count(put.begin(), put.end(), '\n'));

  // Raised as the warnings say, or with pict2e's picture of no gaps.
  const Result raised =
      check(dir, {"--unitlength", "1mm", "--qbeziermax", "1061", "pic.tex"});
  // 1061 is the largest of the three needs above, so raising the limit to it clears all three
  // warnings at once and the status drops from 1 to 0.
  EXPECT_EQ(0, raised.exit_code);
  EXPECT_EQ(
      "\\begin{picture}(124,62)(-2,-22)\n"
      "size: 124mm x 62mm (124 x 62 units at \\unitlength 1mm)\n",
      raised.out);
}

// The same picture is checked twice, first with the replies of its run and then with its settings
// comment alone. The first knows the exact multipliers and the option n; the second has two
// decimals and no option, so both its distances and its advice differ.
TEST(ZarnCheckRunTest, RepliesGiveThePlanAndTheExactPlacement) {
  ScratchDir dir;
  const std::string points = read_file(EXAMPLES_DIR "/damped.dat");
  // xmult 0.3246 shows as 0.32 in the settings comment: placed at 0.32 the
  // data lie 0.070 from the curve, at the run's 0.3246 0.046.
  const std::string replies = "points.dat\npic.tex\n20\n0.3246 20\n0\n0\n";
  // The two file names with their newlines take 11 and 8 characters, 19 in all, so the rest starts
  // at the option 20. The full text goes to r.txt, because --replies expects the file names too.
  run_zarn(dir, points, replies.substr(19));
  write_file(dir.file("r.txt"), replies);
  // The text stops before the advice, which depends on what the check knows: with the replies it
  // names the option 20, without them it speaks of more segments in general.
  const std::string spike =
      "pic.tex:32: warning: spike: the control point lies 1.3 units from the "
      "chord between the ends, which are 0.36 units apart: ";
  // A segment of the flat tail runs past an end and back.
  const std::string twice =
      "drawn twice: 1 segment runs past an end of its chord and back, 1.335 "
      "units in all, the longest 1.335 units on line 29\n";
  const Result r = check(dir, {"--replies", "r.txt", "pic.tex"});
  EXPECT_EQ(1, r.exit_code);
  EXPECT_EQ("", r.err);
  // The replies' values are printed as they were typed, "20" and not "20.00", and the placement
  // uses them in full: data point 16 at (6, -0.1683) goes to (6 × 0.3246, -0.1683 × 20) = (1.948,
  // -3.366). The spike is printed ahead of the placement, although the distances are measured from
  // the same segments.
  EXPECT_EQ("\\begin{picture}(8,50)(-2,-18)\n" + spike +
                "choose a larger n than 20, or let zarn-fit choose\n" + twice +
                "placement: xmult 0.3246, ymult 20, angle 0, shift 0 from the "
                "replies\n"
                "largest distance: 0.046 units from data point 16 (6, -0.1683) "
                "placed at (1.948, -3.366) to segment 11 on line 35\n"
                "largest distance of the curve: 0.048 units at (3.900, "
                "-1.900) on segment 20 on line 44, from the curve through the "
                "data points\n"
                "box with the data points: \\begin{picture}(8,50)(-2,-18)\n",
            r.out);
  const Result comment = check(dir, {"--points", "points.dat", "pic.tex"});
  EXPECT_EQ(0u, comment.out.find("\\begin{picture}(8,50)(-2,-18)\n" + spike +
                                 "choose more segments, or let zarn-fit "
                                 "choose them\n" +
                                 twice + "placement: xmult 0.32, ymult 20.00,"))
      << comment.out;
  // The 0.0046 lost from xmult moves a point sideways by its x times that amount, 0.028 units at x
  // = 6 and more further right. The worst point therefore changes from 16 to 30.
  EXPECT_NE(std::string::npos,
            comment.out.find("\nlargest distance: 0.070 units from data "
                             "point 30 "));

  // An option and an angle out of range are asked again, as zarn does; the
  // options still win over the replies.
  write_file(dir.file("again.txt"),
             "points.dat\npic.tex\n-1\n2001\n20\n0.3246 20\n400\n0\n0\n");
  // Reading this file means skipping the refused answers just as zarn does: -1 and 2001 before the
  // option 20, and 400 before the angle 0. Taking the lines by position would use a refused option
  // as n and put the later values in the wrong places.
  const Result again = check(dir, {"--replies", "again.txt", "--shift", "0",
                                   "--unitlength", "1mm", "pic.tex"});
  EXPECT_EQ(1, again.exit_code);
  EXPECT_NE(std::string::npos,
            again.out.find("choose a larger n than 20, or let zarn-fit "
                           "choose\n"))
      << again.out;
  // The values are grouped by where they came from, options first. Both sources give a shift of 0,
  // so this wording is what shows that the option won.
  EXPECT_NE(std::string::npos,
            again.out.find("placement: shift 0 from the options; xmult "
                           "0.3246, ymult 20, angle 0 from the replies\n"));

  // Option 1 of the shipped replies: the gaps' way out is an option n.
  write_file(dir.file("one.txt"), "points.dat\npic.tex\n1\n10 25\n0\n0\n");
  // This replaces pic.tex with the picture of option 1. one.txt must hold the same answers, since
  // the advice is worded from the replies and the legs are measured in the picture.
  run_zarn(dir, points, "1\n10 25\n0\n0\n");
  const Result one =
      check(dir, {"--replies", "one.txt", "--unitlength", "1mm", "pic.tex"});
  // Under option 1 zarn picks the segments itself, so there is no n to raise. The advice has to
  // point to an option n that gives more segments than this run had.
  EXPECT_NE(std::string::npos,
            one.out.find("\\renewcommand{\\qbeziermax}{1061}, or choose an "
                         "option n with more segments than option 1 gives, or "
                         "smooth the data: zarn-fit --smooth\n"))
      << one.out;
}

TEST(ZarnCheckRunTest, SpikeAdviceAtOptionsZeroAndOne) {
  // A Gaussian rounded to six decimals spikes at options 0 and 1; each
  // spike's advice names the option the run took and asks for more
  // segments than it gives, never for the same option again.
  std::string points = "401\n";
  char line[64];
  for (int i = 0; i < 401; ++i) {
    // The 401 points run from -6 to 6 in steps of 0.03, with the peak at i = 200. Six decimals
    // turn the far tails into rows of equal or barely changing values.
    const double x = -6 + 12.0 * i / 400;
    std::snprintf(line, sizeof line, "%.6f %.6f\n", x, std::exp(-x * x / 2));
    points += line;
  }
  for (const std::string option : {"0", "1"}) {
    SCOPED_TRACE("option " + option);
    ScratchDir dir;
    // The shift is added after the multiplication, so the left end at -6 × 8 = -48 lands at 0 and
    // the curve spans 0 to 96. run_zarn puts the file names before these replies, and the file
    // written for the check needs them added by hand.
    const std::string replies = option + "\n8 60\n0\n48\n";
    run_zarn(dir, points, replies);
    write_file(dir.file("r.txt"), "points.dat\npic.tex\n" + replies);
    const Result r = check(dir, {"--replies", "r.txt", "pic.tex"});
    EXPECT_EQ(1, r.exit_code);
    const std::string advice =
        ": choose an option n with more segments than option " + option +
        " gives, or smooth the data: zarn-fit --smooth";
    int spikes = 0;
    std::size_t start = 0;
    // The output is split by hand: `start` moves to one past each newline, so every line of the
    // report has to end in one.
    while (start < r.out.size()) {
      const std::size_t end = r.out.find('\n', start);
      const std::string l = r.out.substr(start, end - start);
      start = end + 1;
      if (l.find(": warning: spike: ") == std::string::npos) continue;
      ++spikes;
      // The last occurrence of the advice has to start exactly its own length before the end,
      // which means that the line ends with it and nothing follows.
      EXPECT_EQ(l.size() - advice.size(), l.rfind(advice)) << l;
    }
    // Without this count the loop would pass on a report that has no spikes at all.
    EXPECT_GT(spikes, 0) << r.out;
    // The right advice reads "choose an option n", which does not contain "choose option". This
    // search therefore catches wording that sends the user to one particular option.
    EXPECT_EQ(std::string::npos, r.out.find("choose option")) << r.out;
  }
}

// Every placed value of the \qbezier and \put records of a picture file.
struct Extent {
  // The bounds start inverted, so the first value added sets all four. If nothing is added, the
  // lows stay above the highs.
  double x_lo = INFINITY, x_hi = -INFINITY, y_lo = INFINITY, y_hi = -INFINITY;
  // `r` widens the point on all four sides: the radius of a disc, or 0 for a bare point of a
  // curve.
  void add(double x, double y, double r) {
    x_lo = std::fmin(x_lo, x - r);
    x_hi = std::fmax(x_hi, x + r);
    y_lo = std::fmin(y_lo, y - r);
    y_hi = std::fmax(y_hi, y + r);
  }
};

// Reads the extent from the picture's own text, independently of zarn-check, so that the printed
// box can be compared with a second calculation.
Extent placed_extent(const std::string& picture) {
  Extent e;
  // Matches a pair of numbers in parentheses, with the padding that fixed-width fields leave. A
  // field of asterisks does not match and is passed over.
  const std::regex point(R"(\(\s*(-?[0-9.]+),\s*(-?[0-9.]+)\s*\))");
  std::size_t start = 0;
  while (start < picture.size()) {
    const std::size_t end = picture.find('\n', start);
    const std::string line = picture.substr(start, end - start);
    start = end + 1;
    // With a start position of 0, rfind tests the beginning of the line alone, so a \qbezier that
    // stands behind a comment sign is not counted.
    const bool curve = line.rfind("\\qbezier", 0) == 0;
    const bool disc = line.rfind("\\put", 0) == 0;
    if (!curve && !disc) continue;
    // A \qbezier line gives three matches, the two ends and the control point, and the box must
    // hold all three. A \put line gives one; its radius of 2 is that of zarn's marker,
    // \circle*{4}.
    for (auto m = std::sregex_iterator(line.begin(), line.end(), point);
         m != std::sregex_iterator(); ++m) {
      e.add(std::strtod((*m)[1].str().c_str(), nullptr),
            std::strtod((*m)[2].str().c_str(), nullptr), disc ? 2.0 : 0.0);
    }
  }
  return e;
}

TEST(ZarnCheckRunTest, TheBoxHoldsEveryPlacedPoint) {
  std::string wave = "61\n";
  for (int i = 0; i <= 60; ++i) {
    const double x = 0.2 * i;
    char line[64];
    std::snprintf(line, sizeof line, "%.6f %.6f\n", x,
                  std::sin(x) * std::exp(-x / 8));
    wave += line;
  }
  // Each entry holds an option, the multipliers, the angle and the shift. Together they cover
  // options from 0 to 2000, negative multipliers that mirror the picture, angles of 90 and -360
  // degrees, shifts to the left, and multipliers under 1.
  const char* runs[] = {
      "0\n10 25\n0\n0\n",        "1\n10 25\n30\n15\n",   "7\n-10 25\n90\n0\n",
      "40\n10 -25\n-360\n-40\n", "2000\n50 50\n30\n0\n", "2\n0.3 0.7\n45\n-3\n",
  };
  for (const char* replies : runs) {
    SCOPED_TRACE(replies);
    ScratchDir dir;
    const std::string picture = run_zarn(dir, wave, replies);
    const Result r = check(dir, {"pic.tex"});
    // Status 1 is accepted, because some of these runs may draw warnings and this test is about
    // the box. Status 2 would mean that no box was printed.
    ASSERT_LE(r.exit_code, 1) << r.err;
    int w, h, x0, y0;
    // The count must be 4 before the integers are used, as they have no value until sscanf fills
    // them. The assertion ends the test otherwise.
    ASSERT_EQ(4, std::sscanf(r.out.c_str(), "\\begin{picture}(%d,%d)(%d,%d)\n",
                             &w, &h, &x0, &y0))
        << r.out;
    const Extent e = placed_extent(picture);
    // Held, and rounded outward to the next whole unit at most.
    EXPECT_LE(x0, e.x_lo);
    // This and the line before pin the edge to the lowest value rounded down: for -2.3 just -3
    // fits, since -2 would cut it off and -4 would waste a unit. A whole value such as -2 must be
    // kept as it is.
    EXPECT_GT(x0, e.x_lo - 1);
    EXPECT_LE(y0, e.y_lo);
    EXPECT_GT(y0, e.y_lo - 1);
    EXPECT_GE(x0 + w, e.x_hi);
    // The right edge is the origin plus the width, and it must be the highest value rounded up:
    // 96.4 gives 97, and 97 itself stays 97.
    EXPECT_LT(x0 + w, e.x_hi + 1);
    EXPECT_GE(y0 + h, e.y_hi);
    EXPECT_LT(y0 + h, e.y_hi + 1);
  }
}

// Records on both sides of each limit of plain LaTeX at \unitlength 0.5pt,
// a commented segment that would stop it if it were drawn, a field of
// asterisks, a spike and a segment that is none.
std::string limits_picture() {
  return picture_file(
      {qbezier({0, 0, 100, 100, 200, 0}),
       qbezier({3000, 0, 3001, 0, 3002, 1}),               // legs of 0.05pt
       qbezier({4000, 0, 4002, 0, 4004, 0}),               // legs of 0.1pt
       qbezier({0, 1000, 1002, 1000, 1002, 1000}),         // 501 dot steps
       qbezier({0, 1000, 1001, 1000, 1001, 1000}),         // 500
       qbezier({327675, 0, 327680, 5, 327685, 0}),         // 16384pt
       qbezier({327670, 0, 327675, 5, 327679, 0}),         // 16383.95pt
       qbezier({0, -1000, 163840, -1000, 163840, -1000}),  // 8192pt doubled
       qbezier({-160000, 0, 0, 0, 170000, 0}),  // the dots reach 16500pt
       qbezier({0, 0, 50, 110, 100, 0}),        // a spike
       qbezier({0, 0, 50, 100, 100, 0}),        // none
       qbezier({5000, 5000, 5000, 5000, 5000, 5000}, false),
       "\\qbezier(     0.0,     0.0 )(********,     5.0 )(    10.0,     0.0 )"},
      {marker(0, 0), marker(327680, 0), marker(100, 100, "32"),
       marker(200, 200, "30")});
}

TEST(ZarnCheckRunTest, EachWarningTriggeredAndNot) {
  ScratchDir dir;
  write_file(dir.file("pic.tex"), limits_picture());
  const std::string at = " at \\unitlength 0.5pt";
  // Asterisks stop LaTeX whatever the unit length and whichever package draws the curves, so this
  // warning is expected in all three runs of the picture.
  const std::string unreadable =
      "pic.tex:30: warning: LaTeX stops with \"Missing number, treated as "
      "zero\": the field ******** holds a value too wide for it: choose "
      "smaller multipliers, or a shift that brings the picture nearer to the "
      "origin\n";
  // The control point lies 11 units from a chord of 10 and is reported; the next curve, 10 from a
  // chord of 10, is not. The comparison is between lengths in units, so the spike appears without
  // a unit length too.
  const std::string spike =
      "pic.tex:27: warning: spike: the control point lies 11 units from the "
      "chord between the ends, which are 10 units apart: choose more "
      "segments, or let zarn-fit choose them\n";
  const std::string smaller =
      ": choose smaller multipliers or a smaller "
      "\\unitlength";
  const Result r = check(dir, {"--unitlength", "0.5pt", "pic.tex"});
  EXPECT_EQ(1, r.exit_code);
  EXPECT_EQ("", r.err);
  // The warnings about records follow the file's lines, then come the box, the size and at last
  // the spikes. The box reaches from -16000 to the far marker's 32768 plus its radius of 2, which
  // gives the width of 48770. Its top stays at 100 because the commented segment at y 500 is not
  // counted.
  EXPECT_EQ(
      "\\begin{picture}(48770,200)(-16000,-100)\n"
      "pic.tex:19: warning: plain LaTeX stops with \"Arithmetic overflow\": "
      "its longest control leg is 0.05pt in x or y" +
          at +
          ", under the "
          "6553sp (0.09999pt) that \\qbezier needs: choose fewer segments or "
          "larger multipliers, or load pict2e\n"
          "pic.tex:21: warning: plain LaTeX draws it with too few dots (gaps "
          "may "
          "show): its longest control leg, 50.1pt" +
          at +
          ", needs \\qbeziermax "
          "501 or more, which is 500: load pict2e, or "
          "\\renewcommand{\\qbeziermax}{501}, or choose more segments, or let "
          "zarn-fit choose them\n"
          "pic.tex:23: warning: LaTeX stops with \"Dimension too large\": x "
          "32768.0 of the control point is 16384pt" +
          at +
          ", and TeX holds less "
          "than 16384pt" +
          smaller +
          "\n"
          "pic.tex:25: warning: plain LaTeX stops with \"Arithmetic "
          "overflow\": "
          "a control leg is 8192pt or more in x or y" +
          at +
          ", and \\qbezier "
          "doubles it: choose smaller multipliers or a smaller \\unitlength, "
          "or "
          "load pict2e\n"
          "pic.tex:26: warning: plain LaTeX stops with \"Arithmetic overflow\" "
          "while it sets the dots: the curve reaches 16384pt or more from its "
          "start" +
          at + smaller + "\n" + unreadable +
          "pic.tex:33: warning: LaTeX stops with \"Dimension too large\": x "
          "32768.0 of the marker is 16384pt" +
          at +
          ", and TeX holds less than "
          "16384pt" +
          smaller +
          "\n"
          "pic.tex:34: warning: plain LaTeX draws the discs of \\circle*{32} "
          "15pt "
          "wide, not the 16pt they are" +
          at +
          " (1 marker from this line on): "
          "load pict2e, or make them smaller: sed -i "
          "'s/circle\\*{32}/circle*{30}/' pic.tex\n"
          "pic.tex: warning: LaTeX stops with \"Dimension too large\" on the "
          "box: "
          "its width of 48770 units is 24385pt, and TeX holds less than "
          "16384pt" +
          smaller +
          "\n"
          "size: 24385pt x 100pt (48770 x 200 units" +
          at + ")\n" + spike,
      r.out);

  // With pict2e only what TeX cannot hold stops it: the control point at
  // 16384pt, the far marker and the box; the curves of too short, too long
  // or too far-reaching legs, of too many dots, and the wide disc are drawn.
  const Result pict2e =
      check(dir, {"--unitlength", "0.5pt", "--pict2e", "pic.tex"});
  EXPECT_EQ(1, pict2e.exit_code);
  EXPECT_EQ(
      "\\begin{picture}(48770,200)(-16000,-100)\n"
      "pic.tex:23: warning: LaTeX stops with \"Dimension too large\": "
      "x 32768.0 of the control point is 16384pt" +
          at + ", and TeX holds less than 16384pt" + smaller + "\n" +
          unreadable +
          "pic.tex:33: warning: LaTeX stops with \"Dimension too "
          "large\": x 32768.0 of the marker is 16384pt" +
          at + ", and TeX holds less than 16384pt" + smaller +
          "\n"
          "pic.tex: warning: LaTeX stops with \"Dimension too large\" "
          "on the box: its width of 48770 units is 24385pt, and TeX "
          "holds less than 16384pt" +
          smaller +
          "\n"
          "size: 24385pt x 100pt (48770 x 200 units" +
          at + ")\n" + spike,
      pict2e.out);

  // Without --unitlength: what stops LaTeX at any unit length, and spikes.
  const Result plain = check(dir, {"pic.tex"});
  // The other limits are lengths in points and cannot be judged without a unit length. What
  // remains is still enough for status 1.
  EXPECT_EQ(1, plain.exit_code);
  EXPECT_EQ("\\begin{picture}(48770,200)(-16000,-100)\n" + unreadable + spike,
            plain.out);

  // Records just inside the limits (a disc 30 units wide), quiet; the same
  // with thick lines,
  // whose dot steps are twice as long.
  write_file(dir.file("fine.tex"),
             picture_file({qbezier({0, 1000, 1002, 1000, 1002, 1000}),
                           qbezier({4000, 0, 4002, 0, 4004, 0})},
                          {marker(100, 100, "30")}));
  // The first curve needs exactly 501 dots and the limit is set to 501, so the limit itself is
  // allowed. The disc at (10, 10) with radius 15 gives the corner (-5, -5).
  const Result fine =
      check(dir, {"--unitlength", "0.5pt", "--qbeziermax", "501", "fine.tex"});
  EXPECT_EQ(0, fine.exit_code);
  EXPECT_EQ(
      "\\begin{picture}(406,105)(-5,-5)\n"
      "size: 203pt x 52.5pt (406 x 105 units" +
          at + ")\n",
      fine.out);
  // The default limit of 500 is enough here, as the leg of 50.1pt needs about 250 steps of 0.2pt.
  // The longer step also doubles the shortest leg that \qbezier accepts, and the second curve's
  // 0.1pt, fine with thin lines, now falls below it.
  const Result thick =
      check(dir, {"--unitlength", "0.5pt", "--thick", "fine.tex"});
  EXPECT_EQ(1, thick.exit_code);
  EXPECT_EQ(
      "\\begin{picture}(406,105)(-5,-5)\n"
      "fine.tex:8: warning: plain LaTeX stops with \"Arithmetic "
      "overflow\": its longest control leg is 0.10001pt in x or y" +
          at +
          ", under the 13107sp (0.2pt) that \\qbezier needs: choose "
          "fewer segments or larger multipliers, or load pict2e\n"
          "size: 203pt x 52.5pt (406 x 105 units" +
          at + ")\n",
      thick.out);
}

// Plain LaTeX keeps every dot of a picture in its main memory until the
// page is shipped out: curves of 21 dots (legs of 2pt at a step of 0.1pt)
// take 84 words a dot and 58 a curve, 1822 in all; 1646 of them and 19
// discs of 52 words fill the 3000000 words a picture may take exactly, a
// disc or a curve more does not fit.
TEST(ZarnCheckRunTest, DotsBeyondTheMainMemoryStopPlainLatex) {
  ScratchDir dir;
  // A curve has two legs of 2 units, which at 1pt make 20 steps and so 21 dots: 21 × 84 + 58 =
  // 1822 words. The discs are 1 unit wide, too small to draw a warning of their own.
  const auto picture = [](int curves, int discs) {
    return picture_file(
        std::vector<std::string>(static_cast<std::size_t>(curves),
                                 qbezier({0, 0, 20, 0, 40, 0})),
        std::vector<std::string>(static_cast<std::size_t>(discs),
                                 marker(0, 0, "1")));
  };
  const std::string box = "\\begin{picture}(5,2)(-1,-1)\n";
  const std::string size =
      "size: 5pt x 2pt (5 x 2 units at \\unitlength 1pt)\n";
  // 1646 × 1822 = 2999012, and 19 × 52 = 988 more make exactly 3000000. Status 0 here shows that
  // the limit itself still fits; the next file goes over it by one disc.
  write_file(dir.file("within.tex"), picture(1646, 19));
  const Result within = check(dir, {"--unitlength", "1pt", "within.tex"});
  EXPECT_EQ(0, within.exit_code);
  EXPECT_EQ(box + size, within.out);
  write_file(dir.file("beyond.tex"), picture(1646, 20));
  const std::string way_out =
      " that one picture may have on a page at \\unitlength 1pt: load "
      "pict2e, or make the picture smaller (smaller multipliers or a smaller "
      "\\unitlength)\n";
  const Result beyond = check(dir, {"--unitlength", "1pt", "beyond.tex"});
  EXPECT_EQ(1, beyond.exit_code);
  // The warning concerns the picture as a whole, so it names the file without a line. Its figures
  // follow from the counts: 1646 × 21 = 34566 dots, and 3000000 + 52 words.
  EXPECT_EQ(box +
                "beyond.tex: warning: plain LaTeX stops with \"TeX capacity "
                "exceeded, sorry [main memory size=5000000]\": the picture's "
                "34566 dots and 20 discs take about 3000052 words of its main "
                "memory, more than the 3000000" +
                way_out + size,
            beyond.out);
  // pict2e draws no dots; thick lines have half as many.
  for (const char* option : {"--pict2e", "--thick"}) {
    SCOPED_TRACE(option);
    const Result quiet =
        check(dir, {"--unitlength", "1pt", option, "beyond.tex"});
    EXPECT_EQ(0, quiet.exit_code);
    EXPECT_EQ(box + size, quiet.out);
  }
  // One curve more in place of the discs gives 1647 × 1822 = 3000834 words. With no discs in the
  // picture, the message leaves them out of its sentence.
  write_file(dir.file("one_more.tex"), picture(1647, 0));
  const Result one_more = check(dir, {"--unitlength", "1pt", "one_more.tex"});
  EXPECT_EQ(1, one_more.exit_code);
  EXPECT_NE(std::string::npos,
            one_more.out.find("the picture's 34587 dots take about 3000834 "
                              "words of its main memory"))
      << one_more.out;
}

TEST(ZarnCheckRunTest, CappedDiscsOfHugeDiametersInLinearTime) {
  // Thirty distinct diameters near 10^9 at 1sp: the way out for each was
  // once found by counting down one unit at a time (65 s for this 1.3 KB
  // file).
  ScratchDir dir;
  std::vector<std::string> markers;
  std::string expected =
      "\\begin{picture}(1000000000,1000000000)(-500000000,"
      "-500000000)\n";
  for (int i = 0; i < 30; ++i) {
    // The diameters differ, so each disc is a case of its own and gets its own warning. Equal ones
    // would be counted together in a single line.
    const std::string d = std::to_string(999999999 - i);
    markers.push_back(marker(0, 0, d));
    char asked[32];
    // At 1sp a unit the diameter is a number of scaled points, 65536 to the point: 999999999 gives
    // 15258.79pt.
    std::snprintf(asked, sizeof asked, "%.2f",
                  static_cast<double>(999999999 - i) / 65536);
    expected += "pic.tex:" + std::to_string(8 + i) +
                ": warning: plain LaTeX draws the discs of \\circle*{" + d +
                "} 15pt wide, not the " + asked +
                "pt they are at \\unitlength 1sp (1 marker from this line "
                "on): load pict2e, or make them smaller: sed -i "
                "'s/circle\\*{" +
                d + "}/circle*{1015807}/' pic.tex\n";
  }
  expected +=
      "size: 1000000000sp x 1000000000sp (1000000000 x 1000000000 "
      "units at \\unitlength 1sp)\n";
  // The curve must add no warning to the expected text. Its legs are 7000 units, so 7000sp, just
  // above the 6553sp that \qbezier needs.
  write_file(dir.file("pic.tex"),
             picture_file({qbezier({0, 0, 70000, 0, 140000, 0})}, markers));
  // A steady clock does not jump when the system time is set. The measured time includes starting
  // the program.
  const auto start = std::chrono::steady_clock::now();
  const Result r = check(dir, {"--unitlength", "1sp", "pic.tex"});
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
          .count();
  EXPECT_EQ(1, r.exit_code);
  EXPECT_EQ(expected, r.out);
  // The bound leaves room for a slow machine and still lies far under the 65 seconds of counting
  // down.
  EXPECT_LT(seconds, 5.0);
}

TEST(ZarnCheckRunTest, LargestDistanceComputedByHand) {
  ScratchDir dir;
  // The parabola y = 2x - x^2/10 from (0, 0) to (20, 0), its apex (10, 10).
  write_file(dir.file("pic.tex"),
             picture_file({qbezier({0, 0, 100, 200, 200, 0})}, {}));
  // (10, 12) lies 2 above the apex; (10, 0) sqrt(75) = 8.660254 from the
  // curve (d^2 = 100 - u^2 + u^4/100 for u = x - 10, least at u^2 = 50);
  // (25, -1) sqrt(26) from its end.
  write_file(dir.file("points.dat"), "3  data\n10 12\n10 0\n25 -1\n");
  // The box is 20 high although the curve rises to just 10, because it holds the control point at
  // (10, 20). The two lines are the same in the runs below, which use the same picture and unit
  // length.
  const std::string head =
      "\\begin{picture}(20,20)(0,0)\n"
      "size: 10mm x 10mm (20 x 20 units at \\unitlength 0.5mm)\n";
  // zarn draws no spline through points whose x do not ascend: the curve
  // is not measured against one.
  const std::string tail =
      "largest distance: 8.660 units (4.330mm) from data point 2 (10, 0) "
      "placed at (10.000, 0.000) to segment 1 on line 6\n"
      "largest distance of the curve: not measured: the points' x do not "
      "ascend, and zarn fits no spline to them\n"
      "box with the data points: \\begin{picture}(25,21)(0,-1)\n";
  const Result r = check(
      dir, {"--points", "points.dat", "--unitlength", "0.5mm", "pic.tex"});
  EXPECT_EQ(0, r.exit_code);
  EXPECT_EQ("", r.err);
  EXPECT_EQ(
      head +
          "placement: xmult 1.00, ymult 1.00, angle 0.00, shift 0.00 from "
          "the settings comment, which shows two decimals (--mult, --angle "
          "and --shift give the run's values when it used more)\n" +
          tail,
      r.out);

  // The same points before a placement that the options give.
  write_file(dir.file("points.dat"), "3\n10 24\n10 0\n40 -2\n");
  // The multipliers and the shift bring these points to the places of the first run: 10 × 0.5 + 5
  // = 10 and 24 × 0.5 = 12, then 40 × 0.5 + 5 = 25. The second point is (10, 0) both as data and
  // as placed, so even the line that quotes it is unchanged and `tail` can be reused.
  const Result placed =
      check(dir, {"--points", "points.dat", "--mult", "0.5", "0.5", "--shift",
                  "5", "--unitlength", "0.5mm", "pic.tex"});
  EXPECT_EQ(0, placed.exit_code);
  // The angle is not among the options, so it still comes from the settings comment, and the note
  // about two decimals goes with it alone.
  EXPECT_EQ(head +
                "placement: xmult 0.5, ymult 0.5, shift 5 from the options; "
                "angle 0.00 from the settings comment, which shows two "
                "decimals (--mult, --angle and --shift give the run's values "
                "when it used more)\n" +
                tail,
            placed.out);

  // Through its ends alone the data's curve is the chord, and the apex
  // lies 10 from it; the ends lie on the curve.
  write_file(dir.file("points.dat"), "2\n0 0\n20 0\n");
  const Result ends = check(
      dir, {"--points", "points.dat", "--unitlength", "0.5mm", "pic.tex"});
  EXPECT_EQ(0, ends.exit_code);
  // Both ends have distance 0, and the first of equal points is the one named. The curve's own
  // distance tells the two apart from the picture: it is measured from the drawn curve to the
  // data's, and finds the 10 units that the data points cannot show.
  EXPECT_NE(std::string::npos,
            ends.out.find("\nlargest distance: 0.000 units (0.000mm) from "
                          "data point 1 (0, 0) placed at (0.000, 0.000) to "
                          "segment 1 on line 6\n"
                          "largest distance of the curve: 10.000 units "
                          "(5.000mm) at (10.000, 10.000) on segment 1 on line "
                          "6, from the curve through the data points\n"))
      << ends.out;
}

TEST(ZarnCheckRunTest, NoDistanceWithoutADrawnCurve) {
  ScratchDir dir;
  // The one segment is commented out, so the marker alone gives the box: its centre is (1, 1) and
  // its radius 2, which makes -1 to 3 both ways.
  write_file(dir.file("pic.tex"),
             picture_file({qbezier({10, 10, 10, 10, 10, 10}, false)},
                          {marker(10, 10)}));
  // 1e999 is beyond the range of a double and becomes infinite, so one of the two points is left
  // out. The other, at (1, 1), lies inside the box and leaves it as it was.
  write_file(dir.file("points.dat"), "2\n1 1\n2 1e999\n");
  const Result r = check(dir, {"--points", "points.dat", "pic.tex"});
  EXPECT_EQ(1, r.exit_code);
  EXPECT_EQ(
      "\\begin{picture}(4,4)(-1,-1)\n"
      "points.dat: warning: 1 data points are not finite once placed and are "
      "left out\n"
      "placement: xmult 1.00, ymult 1.00, angle 0.00, shift 0.00 from the "
      "settings comment, which shows two decimals (--mult, --angle and "
      "--shift give the run's values when it used more)\n"
      "pic.tex: warning: no curve is drawn with finite values: no distance is "
      "measured\n"
      "box with the data points: \\begin{picture}(4,4)(-1,-1)\n",
      r.out);
  // A drawn curve, and data whose x run from -1.79e308 to 1.79e308: placed
  // at xmult 2 no point is finite, and the points are what is missing, not
  // the curve.
  write_file(dir.file("pic.tex"),
             picture_file({qbezier({0, 0, 5, 5, 10, 10})}, {marker(0, 0)}));
  // Both x are finite as read and overflow once they are doubled, so the test for finite values
  // has to come after the placement and not after the reading.
  write_file(dir.file("points.dat"), "2\n-1.79e308 0\n1.79e308 1\n");
  const Result wide =
      check(dir, {"--points", "points.dat", "--mult", "2", "1", "pic.tex"});
  EXPECT_EQ(1, wide.exit_code);
  EXPECT_NE(std::string::npos,
            wide.out.find("points.dat: warning: 2 data points are not finite "
                          "once placed and are left out\n"))
      << wide.out;
  EXPECT_NE(std::string::npos,
            wide.out.find("\npoints.dat: warning: no data point is finite "
                          "once placed: no distance is measured\n"))
      << wide.out;
}

}  // namespace
