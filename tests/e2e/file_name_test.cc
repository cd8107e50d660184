// File names of any length up to the system's path limit, and names that
// name no file, as the real binary takes them.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>

#include "console.h"
#include "gtest/gtest.h"
#include "run.h"
#include "scratch.h"

namespace {

using e2e::kBanner;
using e2e::kFourPoints;
using e2e::kFourPointsReport;
using e2e::kInputPrompt;
using e2e::kMenu;
using e2e::kMultipliers;
using e2e::kOutputPrompt;
using e2e::kReading;
using e2e::run_zarn;
using testing_support::read_file;
using testing_support::write_file;
using namespace std::string_literals;

const char kReplies[] = "0\n1 1\n0\n0\n";  // option, multipliers, angle, shift

// The console of a whole run after `names`, the messages of the file name
// prompts.
std::string whole_run(const std::string& names) {
  return std::string(kBanner) + names + kFourPointsReport + kMenu +
         kMultipliers + e2e::kAngle + e2e::kShift + "Done.\n";
}

std::string date_line_name(const std::string& picture) {
  static const std::regex date(
      R"(\n% \d\d/\d\d/\d{4}  \d\d:\d\d:\d\d  (.*)\n)");
  std::smatch m;
  return std::regex_search(picture, m, date) ? m[1].str() : "<no date line>";
}

// The names in a directory.
std::set<std::string> entries(const std::string& dir) {
  std::set<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d)) names.insert(e->d_name);
    closedir(d);
  }
  names.erase(".");
  names.erase("..");
  return names;
}

class FileNameTest : public testing::Test {
 protected:
  std::string file(const std::string& name) const { return dir_.file(name); }
  e2e::Result run(const std::string& input) {
    return run_zarn(dir_.path(), input);
  }
  void expect_report(const e2e::Result& r, const std::string& out,
                     const std::string& err) {
    EXPECT_EQ(out, r.out);
    EXPECT_EQ(err, r.err);
    EXPECT_EQ(SIGABRT, r.signal);
  }
  testing_support::ScratchDir dir_;
};

TEST_F(FileNameTest, NamesLongerThanThirtyCharactersNameTheirFiles) {
  const std::string folder = "measurements_2024_december";
  const std::string input = folder + "/resonance_run1.dat";
  const std::string output = folder + "/picture_1.tex";
  ASSERT_EQ(45u, input.size());
  ASSERT_EQ(40u, output.size());
  // The names' first 30 characters: "pic" and "res" in the folder. A file
  // under the first is created by no run, and one that is there already is
  // someone else's and stays as it is.
  for (bool taken : {false, true}) {
    SCOPED_TRACE(taken);
    testing_support::ScratchDir dir;
    ASSERT_EQ(0, mkdir(dir.file(folder).c_str(), 0755));
    write_file(dir.file(input), kFourPoints);
    std::set<std::string> expected = {"resonance_run1.dat", "picture_1.tex"};
    if (taken) {
      write_file(dir.file(folder + "/pic"), "not the picture\n");
      expected.insert("pic");
    }
    e2e::Result r =
        run_zarn(dir.path(), input + "\n" + output + "   \n" + kReplies);
    EXPECT_EQ(whole_run(std::string(kInputPrompt) + kOutputPrompt), r.out);
    EXPECT_EQ("", r.err);
    EXPECT_EQ(0, r.exit_code);
    EXPECT_EQ(expected, entries(dir.file(folder)));
    EXPECT_EQ(std::set<std::string>{folder}, entries(dir.path()));
    if (taken) {
      EXPECT_EQ("not the picture\n", read_file(dir.file(folder + "/pic")));
    }
    const std::string picture = read_file(dir.file(output));
    EXPECT_EQ(19u, std::count(picture.begin(), picture.end(), '\n'));
    // The picture file shows the input name's first 30 characters.
    EXPECT_EQ(input.substr(0, 30), date_line_name(picture));
  }
}

TEST_F(FileNameTest, NamesCompareWhole) {
  // Two names alike in their first 30 characters are different names; the
  // whole name again, with trailing blanks, is the same.
  const std::string input = std::string(30, 'p') + "-points.dat";
  const std::string output = std::string(30, 'p') + "-picture.tex";
  write_file(file(input), kFourPoints);
  e2e::Result r = run(input + "\n" + input + "  \n" + output + "\n" + kReplies);
  EXPECT_EQ(whole_run(std::string(kInputPrompt) + kOutputPrompt +
                      "Filename must be different.\n" + kOutputPrompt),
            r.out);
  EXPECT_EQ(kFourPoints, read_file(file(input)));
  EXPECT_NE(std::string::npos, read_file(file(output)).find("\\qbezier("));
}

TEST_F(FileNameTest, LongPathsUpToTheSystemsLimitAreFiles) {
  // Three folders of 100 characters: a name of over 300 characters.
  std::string folder;
  for (char c : {'a', 'b', 'c'}) {
    folder += std::string(100, c);
    ASSERT_EQ(0, mkdir(file(folder).c_str(), 0755));
    folder += "/";
  }
  write_file(file(folder + "p.dat"), kFourPoints);
  e2e::Result r =
      run(folder + "p.dat\n" + folder + "out.tex\n" + std::string(kReplies));
  EXPECT_EQ(whole_run(std::string(kInputPrompt) + kOutputPrompt), r.out);
  EXPECT_NE(std::string::npos,
            read_file(file(folder + "out.tex")).find("\\qbezier("));
}

TEST_F(FileNameTest, NamesThatNameNoFile) {
  write_file(file("pts.dat"), kFourPoints);
  const std::string not_found = "File not found.\n"s + kInputPrompt;
  const std::string too_long(5000, 'n');  // longer than any path
  const std::string head = std::string(kBanner) + kInputPrompt;

  // A NUL ends no name early, and a name longer than a path is cut to none.
  e2e::Result r =
      run("pts.dat\0junk\n"s + too_long + "\n" + std::string(300, 'c') +
          "\npts.dat\nout.tex\n" + kReplies);
  EXPECT_EQ(whole_run(kInputPrompt + not_found + not_found + not_found +
                      kOutputPrompt),
            r.out);

  struct Case {
    std::string output;
    std::string report;
  } cases[] = {
      {"out.tex\0zzz"s,
       "open: Invalid argument\n"
       "apparent state: unit 2 named out.tex\0zzz\n"s},
      // A name of 300 characters is too long for the file system; one of
      // 5000 is refused before the system sees it, and the report shows
      // its first 4095 characters.
      {std::string(300, 'o'),
       "open: File name too long\napparent state: unit "
       "2 named " +
           std::string(300, 'o') + "\n"},
      {too_long, "open: File name too long\napparent state: unit 2 named " +
                     too_long.substr(0, 4095) + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output.size());
    testing_support::ScratchDir dir;
    write_file(dir.file("pts.dat"), kFourPoints);
    r = run_zarn(dir.path(), "pts.dat\n" + c.output + "\n" + kReplies);
    expect_report(r, head + kOutputPrompt, c.report + kReading);
    EXPECT_EQ(std::set<std::string>{"pts.dat"}, entries(dir.path()));
  }
}

// A point file whose name holds control characters is opened under that
// name; the date line shows each of them as '?', so that LaTeX reads the
// line as one comment and nothing after a carriage return as TeX.
TEST_F(FileNameTest, ControlCharactersOfTheNameShowAsQuestionMarks) {
  const std::string input = "a\r\\input{s}\x1b\x7f.dat";
  write_file(file(input), kFourPoints);
  e2e::Result r = run(input + "\nout.tex\n" + kReplies);
  EXPECT_EQ(whole_run(std::string(kInputPrompt) + kOutputPrompt), r.out);
  EXPECT_EQ("", r.err);
  EXPECT_EQ(0, r.exit_code);
  EXPECT_EQ((std::set<std::string>{input, "out.tex"}), entries(dir_.path()));
  static const std::regex stamp(R"(\n% \d\d/\d\d/\d{4}  \d\d:\d\d:\d\d  )");
  EXPECT_EQ(
      "% Qbezier triplets in physical coordinates before rotating and "
      "shifting\n"
      "% Bezier        Ax        Ay        Bx        By        Cx        Cy\n"
      "%      1    0.0000    0.0000    0.6530    1.0013    0.9795    1.0007\n"
      "%      2    0.9795    1.0007    1.1391    1.0004    1.4580    0.7459\n"
      "%      3    1.4580    0.7459    1.7757    0.4924    1.9350    0.4925\n"
      "%      4    1.9350    0.4925    2.2936    0.4929    3.0000    2.0000"
      "\n% MM/DD/YYYY  HH:MM:SS  a?\\input{s}??.dat\n"
      "% zarn multipliers     1.00     1.00, rotation     0.00, shift     "
      "0.00\n"
      "\\qbezier(     0.0,     0.0 )(     0.7,     1.0 )(     1.0,     1.0 )\n"
      "\\qbezier(     1.0,     1.0 )(     1.1,     1.0 )(     1.5,     0.7 )\n"
      "\\qbezier(     1.5,     0.7 )(     1.8,     0.5 )(     1.9,     0.5 )\n"
      "\\qbezier(     1.9,     0.5 )(     2.3,     0.5 )(     3.0,     2.0 )\n"
      "% Circles to delimit qbeziers\n"
      "\\put(     0.0,     0.0){\\circle*{4}}\n"
      "\\put(     1.0,     1.0){\\circle*{4}}\n"
      "\\put(     1.5,     0.7){\\circle*{4}}\n"
      "\\put(     1.9,     0.5){\\circle*{4}}\n"
      "\\put(     3.0,     2.0){\\circle*{4}}\n"
      "\n",
      std::regex_replace(read_file(file("out.tex")), stamp,
                         "\n% MM/DD/YYYY  HH:MM:SS  "));
}

// The end of the replies inside a name: 30 characters or more before it are
// the name; the next read then fails at its start.
TEST_F(FileNameTest, NameThatTheRepliesEndInside) {
  const std::string input = std::string(34, 'i') + ".dat";
  write_file(file(input), kFourPoints);
  expect_report(run(input), std::string(kBanner) + kInputPrompt + kOutputPrompt,
                "read start: end of file\napparent state: unit 5 (unnamed)\n"
                "last format: (a)\n"s +
                    kReading);
}

}  // namespace
