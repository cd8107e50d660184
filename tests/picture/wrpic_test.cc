#include "picture/wrpic.h"

#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "curve/breaks.h"
#include "gtest/gtest.h"
#include "picture/format.h"
#include "picture/placement.h"
#include "scratch.h"
#include "textio/files.h"
#include "textio/units.h"

namespace {

using picture::picture_lines;
using picture::PictureLines;
using picture::Settings;
using testing_support::exists;
using testing_support::read_file;
using testing_support::write_file;

// Neither array ends in a null. The date is year, month, day but is printed as 03/14/2007, and the
// last three digits of the time are dropped, not rounded: 090507999 prints as 09:05:07.
constexpr char kCdate[8] = {'2', '0', '0', '7', '0', '3', '1', '4'};
constexpr char kCtime[9] = {'0', '9', '0', '5', '0', '7', '9', '9', '9'};

// The records of a text whose every record ends with a line end.
std::vector<std::string> records(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find('\n', from)) != std::string::npos;
       from = at + 1) {
    lines.push_back(text.substr(from, at - from));
  }
  // After the loop, from is one past the last line end, so it equals the size only if nothing
  // follows. Empty text passes and gives no records.
  EXPECT_EQ(text.size(), from) << "text after the last line end";
  return lines;
}

// Segment arrays at full capacity, as the driver holds them.
struct Segments {
  // nseg segments use nseg+1 elements of xg and sg but nseg of bx and by; the rest stay zero.
  int nseg = 0;
  double xg[curve::nmax] = {};
  double sg[curve::nmax] = {};
  double bx[curve::nmax] = {};
  double by[curve::nmax] = {};
};

// The two segments (0,0) (1,2) (2,2) and (2,2) (3,2) (4,0).
Segments example() {
  Segments s;
  s.nseg = 2;
  const double xg[] = {0, 2, 4}, sg[] = {0, 2, 0}, bx[] = {1, 3}, by[] = {2, 2};
  std::memcpy(s.xg, xg, sizeof xg);
  std::memcpy(s.sg, sg, sizeof sg);
  std::memcpy(s.bx, bx, sizeof bx);
  std::memcpy(s.by, by, sizeof by);
  return s;
}

// The raw string opens right before the first percent sign, so no stray line end leads the text.
// The table keeps the unscaled input, while the curves hold placed points: control (1, 2) becomes
// (11.7, 47.1). The joint at (33.3, 59.6) ends one curve and starts the next but gets a single
// marker.
const char kExampleText[] =
    R"pic(% Qbezier triplets in physical coordinates before rotating and shifting
% Bezier        Ax        Ay        Bx        By        Cx        Cy
%      1    0.0000    0.0000    1.0000    2.0000    2.0000    2.0000
%      2    2.0000    2.0000    3.0000    2.0000    4.0000    0.0000
% 03/14/2007  09:05:07  curve.dat
% zarn multipliers    25.00    20.00, rotation    30.00, shift    10.00
\qbezier(    10.0,     0.0 )(    11.7,    47.1 )(    33.3,    59.6 )
\qbezier(    33.3,    59.6 )(    55.0,    72.1 )(    96.6,    50.0 )
% Circles to delimit qbeziers
\put(    10.0,     0.0){\circle*{4}}
\put(    33.3,    59.6){\circle*{4}}
\put(    96.6,    50.0){\circle*{4}}

)pic";

class WrpicTest : public testing::Test {
 protected:
  // Tests that loop over cases also call this by hand, and the framework calls it once more at the
  // end, so closing a unit that is already closed has to be harmless.
  void TearDown() override {
    textio::unit(textio::kOutput).close();
    textio::unit(textio::kMarker).close();
  }

  std::string out_path() const { return dir_.file("out.tex"); }
  std::string marker_path() const { return dir_.file("zarn88.txt"); }

  // Opens both units (the marker file as the driver creates it, unless it
  // is to be reused), runs the writer and closes the output file.
  std::string write(const Segments& s, const std::string& name,
                    const Settings& settings, bool reuse_marker = false) {
    // ASSERT_EQ needs a function returning void, so a failed open is reported here but does not
    // stop the run.
    EXPECT_EQ(0,
              textio::open_output(textio::kOutput, out_path().c_str(), false));
    EXPECT_EQ(0, textio::open_output(textio::kMarker, marker_path().c_str(),
                                     !reuse_marker));
    // The name is padded with blanks to 30 bytes and carries no null. Nothing here checks the
    // length, so a longer name would overrun the array.
    char inpfil[30];
    std::memset(inpfil, ' ', sizeof inpfil);
    std::memcpy(inpfil, name.data(), name.size());
    picture::wrpic(s.nseg, s.xg, s.sg, s.bx, s.by, inpfil, kCdate, kCtime,
                   settings, picture::setrot(settings.angle));
    // Only the output is closed; the marker unit is left for TearDown.
    textio::unit(textio::kOutput).close();
    return read_file(out_path());
  }

  testing_support::ScratchDir dir_;
};

TEST_F(WrpicTest, WorkedExampleIsWrittenExactlyOverAnyOldFile) {
  // The empty entry stands for no old file. The other is 8002 bytes, longer than the picture, so
  // any tail left uncut would show in the comparison.
  const std::string old_contents[] = {
      "", std::string(5000, 'x') + "\n" + std::string(3000, 'y') + "\n"};
  for (const std::string& old : old_contents) {
    SCOPED_TRACE(old.size());
    if (!old.empty()) write_file(out_path(), old);
    EXPECT_EQ(kExampleText,
              write(example(), "curve.dat", Settings{25, 20, 30, 10}));
    // Checked before TearDown, so the deletion is the writer's doing and not a result of the
    // cleanup.
    EXPECT_FALSE(exists(marker_path()));
    TearDown();
  }
}

TEST_F(WrpicTest, OneSegmentGivesTenRecordsWhateverTheMarkerFileHeld) {
  // A marker file that the run did not create is cut to this run's markers,
  // and not deleted.
  write_file(marker_path(), std::string(400, 'm') + "\n\\put(junk)\n");
  // The old marker text is longer than the two new records, so writing over it without cutting
  // would leave junk behind.
  Segments s;
  s.nseg = 1;
  s.xg[0] = 0, s.sg[0] = 1, s.bx[0] = 5, s.by[0] = 2, s.xg[1] = 10, s.sg[1] = 3;
  EXPECT_EQ(
      "% Qbezier triplets in physical coordinates before rotating and "
      "shifting\n"
      "% Bezier        Ax        Ay        Bx        By        Cx        Cy\n"
      "%      1    0.0000    1.0000    5.0000    2.0000   10.0000    3.0000\n"
      "% 03/14/2007  09:05:07  pts.dat\n"
      "% zarn multipliers    10.00    10.00, rotation     0.00, shift     "
      "0.00\n"
      "\\qbezier(     0.0,    10.0 )(    50.0,    20.0 )(   100.0,    30.0 )\n"
      "% Circles to delimit qbeziers\n"
      "\\put(     0.0,    10.0){\\circle*{4}}\n"
      "\\put(   100.0,    30.0){\\circle*{4}}\n"
      "\n",
      write(s, "pts.dat", Settings{10, 10, 0, 0}, true));
  // Reading the file back shows both that it survived and that it holds just the n+1 = 2 markers.
  EXPECT_EQ(
      "\\put(     0.0,    10.0){\\circle*{4}}\n"
      "\\put(   100.0,    30.0){\\circle*{4}}\n",
      read_file(marker_path()));
}

TEST_F(WrpicTest, TwoThousandSegmentsJoinExactlyAndMarkersFollowAllCurves) {
  Segments s;
  s.nseg = 2000;
  for (int i = 0; i <= s.nseg; ++i) {
    s.xg[i] = 0.5 * i;
    s.sg[i] = 100.0 * std::sin(0.01 * i);
  }
  for (int j = 0; j < s.nseg; ++j) {
    s.bx[j] = 0.5 * j + 0.25;
    s.by[j] = s.sg[j] + 0.3;
  }
  const std::vector<std::string> r =
      records(write(s, "pts.dat", Settings{3, 2, 30, 10}));
  ASSERT_EQ(6007u, r.size());

  EXPECT_EQ("%      1", r[2].substr(0, 8));
  EXPECT_EQ("%   2000", r[2001].substr(0, 8));
  EXPECT_EQ(68u, r[2001].size());
  EXPECT_EQ("% 03/14/2007  09:05:07  pts.dat", r[2002]);
  const std::size_t curve = 2004;   // record of curve 1
  const std::size_t marker = 4005;  // record of marker 1
  EXPECT_EQ("% Circles to delimit qbeziers", r[marker - 1]);
  EXPECT_EQ("", r[6006]);
  // Where picture_lines says each part lies, numbered from 1, here and in
  // the file of one segment (date 4, settings 5, curve 6, comment 7,
  // marker 8, as written above).
  const PictureLines at = picture_lines(2000);
  EXPECT_EQ(r[2002], r[static_cast<std::size_t>(at.date) - 1]);
  EXPECT_EQ("% zarn multipliers",
            r[static_cast<std::size_t>(at.settings) - 1].substr(0, 18));
  EXPECT_EQ(curve, static_cast<std::size_t>(at.first_curve) - 1);
  EXPECT_EQ(marker - 1, static_cast<std::size_t>(at.markers_comment) - 1);
  EXPECT_EQ(marker, static_cast<std::size_t>(at.first_marker) - 1);
  const PictureLines one = picture_lines(1);
  EXPECT_EQ(4, one.date);
  EXPECT_EQ(5, one.settings);
  EXPECT_EQ(6, one.first_curve);
  EXPECT_EQ(7, one.markers_comment);
  EXPECT_EQ(8, one.first_marker);

  // "x,y" of a curve's point k (0 start, 1 control, 2 end) and of a marker.
  auto point = [&](std::size_t j, std::size_t k) {
    return r[curve + j - 1].substr(9 + 20 * k, 17);
  };
  for (std::size_t j = 1; j <= 2000; ++j) {
    SCOPED_TRACE(j);
    ASSERT_EQ("\\qbezier", r[curve + j - 1].substr(0, 8));
    if (j < 2000) {
      ASSERT_EQ(point(j, 2), point(j + 1, 0));
    }
    ASSERT_EQ("\\put(" + point(j, 0) + "){\\circle*{4}}", r[marker + j - 1]);
  }
  EXPECT_EQ("\\put(" + point(2000, 2) + "){\\circle*{4}}", r[marker + 2000]);
  EXPECT_FALSE(exists(marker_path()));
}

TEST_F(WrpicTest,
       DateLineShowsTheNameUpToItsLastNonBlankWithControlsAsQuestionMarks) {
  struct Case {
    const char* name;
    const char* shown;
  };
  // Only trailing blanks are trimmed, so a final tab stays and shows as a question mark. Bytes
  // above 0x7f pass unchanged, which keeps UTF-8 names readable. The last name fills all 30 bytes,
  // leaving no blank to stop at.
  const Case cases[] = {
      {"curve.dat", "curve.dat"},
      {"  lead.dat", "  lead.dat"},
      {"a b.dat", "a b.dat"},
      // Each control character shows as '?': a carriage return would end
      // the comment for pdflatex and leave the rest to run as TeX.
      {"tab\t", "tab?"},
      {"a\r\\input{s}\x7f\x1b.dat", "a?\\input{s}??.dat"},
      {"caf\xc3\xa9.dat", "caf\xc3\xa9.dat"},
      {"abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrstuvwxyz0123"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> r =
        records(write(example(), c.name, Settings{1, 1, 0, 0}));
    ASSERT_EQ(13u, r.size());
    // Two headings and two table rows come first, so the date line has index 4.
    EXPECT_EQ(std::string("% 03/14/2007  09:05:07  ") + c.shown, r[4]);
    TearDown();
  }
}

TEST_F(WrpicTest, CurveThatPrintsAsOnePointIsWrittenAsAComment) {
  // Multipliers 1 and angle 0 place each point where it is.
  struct Case {
    double a[2], b[2], c[2];  // start, control, end
    const char* curve;        // the record written
  };
  // In the second case 0.049 prints as 0.0, while 0.05 is stored slightly above the tie and prints
  // as 0.1. In the last, an infinite x times the zero sine makes y nan.
  const Case cases[] = {
      // Different values, the same text; -0.04 prints without its sign.
      {{0.04, 1.01},
       {-0.04, 0.96},
       {0.0, 1.049},
       "%qbezier(     0.0,     1.0 )(     0.0,     1.0 )(     0.0,     1.0 )"},
      // One field a tenth apart draws a curve.
      {{0.049, 0},
       {0.05, 0},
       {0.05, 0},
       "\\qbezier(     0.0,     0.0 )(     0.1,     0.0 )(     0.1,     0.0 )"},
      // Asterisks never count as one point; not-a-numbers do.
      {{1e7, 0},
       {1e7, 0},
       {1e7, 0},
       "\\qbezier(********,     0.0 )(********,     0.0 )(********,     0.0 )"},
      {{HUGE_VAL, 0},
       {HUGE_VAL, 0},
       {HUGE_VAL, 0},
       "%qbezier(     inf,     nan )(     inf,     nan )(     inf,     nan )"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.curve);
    Segments s;
    s.nseg = 1;
    s.xg[0] = c.a[0], s.sg[0] = c.a[1], s.bx[0] = c.b[0], s.by[0] = c.b[1];
    s.xg[1] = c.c[0], s.sg[1] = c.c[1];
    const std::vector<std::string> r =
        records(write(s, "pts.dat", Settings{1, 1, 0, 0}));
    ASSERT_EQ(10u, r.size());
    EXPECT_EQ(c.curve, r[5]);
    // The markers and the table row are written as for any curve.
    EXPECT_EQ("\\put(" + r[5].substr(9, 17) + "){\\circle*{4}}", r[7]);
    // The percent sign replaces the backslash one for one, so points keep their columns in a
    // commented curve: the start at 9 and the end at 49.
    EXPECT_EQ("\\put(" + r[5].substr(49, 17) + "){\\circle*{4}}", r[8]);
    EXPECT_EQ("%      1", r[2].substr(0, 8));
    TearDown();
  }
}

TEST_F(WrpicTest, MarkerFileIsDeletedOnlyUnderItsOwnName) {
  // The run's marker file is moved away and another file takes its name
  // while the picture is written: the markers are still read back through
  // the descriptor, and neither file is deleted.
  ASSERT_EQ(0, textio::open_output(textio::kOutput, out_path().c_str(), false));
  ASSERT_EQ(0,
            textio::open_output(textio::kMarker, marker_path().c_str(), true));
  const std::string moved = dir_.file("moved.txt");
  // Renaming leaves the open descriptor on the same file, so only the name now leads elsewhere.
  ASSERT_EQ(0, rename(marker_path().c_str(), moved.c_str()));
  write_file(marker_path(), "someone else's\n");
  // The call is spelled out instead of using write(), because the swap has to happen between
  // opening the units and running the writer.
  char inpfil[30];
  std::memset(inpfil, ' ', sizeof inpfil);
  std::memcpy(inpfil, "curve.dat", 9);
  const Segments s = example();
  const Settings settings{25, 20, 30, 10};
  picture::wrpic(s.nseg, s.xg, s.sg, s.bx, s.by, inpfil, kCdate, kCtime,
                 settings, picture::setrot(settings.angle));
  textio::unit(textio::kOutput).close();
  EXPECT_EQ(kExampleText, read_file(out_path()));
  EXPECT_EQ("someone else's\n", read_file(marker_path()));
  // Two segments give three markers, still in the moved file.
  EXPECT_EQ(3u, records(read_file(moved)).size());
}

// The marker unit is connected to the write end of a pipe, which cannot be truncated, so cutting
// it fails.
TEST(WrpicDeathTest, MarkerFileThatCannotBeCutEndsTheRun) {
  testing_support::ScratchDir dir;
  const std::string out = dir.file("out.tex");
  // The block runs in a child process, so its units and its abort don't touch this one. Reaching
  // either _exit fails the test, as only SIGABRT is accepted. The pattern is anchored at both
  // ends, so extra or missing error text fails as well.
  EXPECT_EXIT(
      {
        textio::connect_console();
        textio::open_output(textio::kOutput, out.c_str(), false);
        int ends[2];
        if (pipe(ends) != 0) _exit(3);
        textio::unit(textio::kMarker)
            .connect(ends[1], "zarn88.txt", textio::Access::kReadWrite);
        char inpfil[30];
        std::memset(inpfil, ' ', sizeof inpfil);
        const Segments s = example();
        picture::wrpic(s.nseg, s.xg, s.sg, s.bx, s.by, inpfil, kCdate, kCtime,
                       Settings{1, 1, 0, 0}, picture::setrot(0));
        _exit(0);
      },
      testing::KilledBySignal(SIGABRT),
      "^endfile: truncation failed in endfile\n"
      "apparent state: unit 3 named zarn88\\.txt\n"
      "lately writing sequential formatted external IO\n$");
}

}  // namespace
