// Fault runs of the real binary: a full disk, a directory that refuses the
// output file, damaged point files, replies that end at each prompt, and
// signals during a reply wait. Each run checks the console, the report, the
// way the process ended, and every file of the working directory afterwards.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <string>

#include "console.h"
#include "gtest/gtest.h"
#include "run.h"
#include "scratch.h"

namespace {

using e2e::kAngle;
using e2e::kBanner;
using e2e::kFourPoints;
using e2e::kFourPointsReport;
using e2e::kInputPrompt;
using e2e::kMenu;
using e2e::kMultipliers;
using e2e::kOutputPrompt;
using e2e::kReading;
using e2e::kShift;
using e2e::kWriting;
using e2e::run_zarn;
using testing_support::read_file;
using testing_support::write_file;
using namespace std::string_literals;

const char kReplies[] = "0\n1 1\n0\n0\n";  // option, multipliers, angle, shift

// The console up to the output prompt, then `rest`.
std::string head(const std::string& rest = "") {
  return std::string(kBanner) + kInputPrompt + kOutputPrompt + rest;
}

// The console of the four points up to the shift prompt.
std::string to_shift() {
  return head(kFourPointsReport) + kMenu + kMultipliers + kAngle + kShift;
}

// A failure report on a unit, with the layout line when `layout` is set.
std::string report(const std::string& first, const std::string& unit,
                   const char* layout, const char* state = kReading) {
  std::string s = first + "\napparent state: unit " + unit + "\n";
  if (layout) s += std::string("last format: ") + layout + "\n";
  return s + state;
}

std::string stdin_report(const std::string& first, const char* layout) {
  return report(first, "5 (unnamed)", layout);
}

// Every entry under `dir`, by its path below it: a file by its content, a
// directory as "<dir>", a symbolic link as "-> " and its target.
using Files = std::map<std::string, std::string>;
Files snapshot(const std::string& dir, const std::string& prefix = "") {
  Files files;
  DIR* d = opendir(dir.c_str());
  if (!d) return files;
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = dir + "/" + name, key = prefix + name;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) continue;
    if (S_ISLNK(st.st_mode)) {
      char target[4096];
      ssize_t n = readlink(path.c_str(), target, sizeof target);
      files[key] =
          "-> " + std::string(target, n > 0 ? static_cast<std::size_t>(n) : 0);
    } else if (S_ISDIR(st.st_mode)) {
      files[key] = "<dir>";
      Files below = snapshot(path, key + "/");
      files.insert(below.begin(), below.end());
    } else {
      files[key] = read_file(path);
    }
  }
  closedir(d);
  return files;
}

// The picture file without its start time, which differs from run to run.
std::string without_time(const std::string& picture) {
  static const std::regex time(R"(\n(% \d\d/\d\d/\d{4}  )\d\d:\d\d:\d\d  )");
  return std::regex_replace(picture, time, "\n$1HH:MM:SS  ");
}

// Lays out the user's files of a run in `dir` and returns them as they are.
Files users_files(const testing_support::ScratchDir& dir) {
  write_file(dir.file("pts.dat"), kFourPoints);
  write_file(dir.file("old.tex"), "an older file of the user's\n");
  return snapshot(dir.path());
}

// A failure ends the process by abort, after the whole report.
void expect_abort(const e2e::Result& r, const std::string& out,
                  const std::string& err) {
  EXPECT_EQ(out, r.out);
  EXPECT_EQ(err, r.err);
  EXPECT_EQ(-1, r.exit_code);
  EXPECT_EQ(SIGABRT, r.signal);
}

class FaultTest : public testing::Test {
 protected:
  void SetUp() override { users_files(dir_); }
  std::string file(const std::string& name) const { return dir_.file(name); }
  e2e::Result run(const std::string& input, const e2e::Options& o = {}) {
    return run_zarn(dir_.path(), input, o);
  }
  testing_support::ScratchDir dir_;
};

// A full disk must never end in "Done.": the failed write is reported when
// a buffer of the picture file is handed to the system, which happens while
// the segment table is written for a large picture and at the latest before
// the marker file is closed. The marker file is removed after the report, as
// at every end the program controls, and nothing of the user's changes.
TEST_F(FaultTest, FullDiskEndsWithAWriteReportInsteadOfDone) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "needs /dev/full";
  struct Case {
    const char* option;
    const char* layout;  // the statement under way when the write failed
  } cases[] = {
      {"0", nullptr},
      {"2000", e2e::kSegmentTableLayout},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    Files expected = snapshot(dir_.path());
    e2e::Result r =
        run("pts.dat\n/dev/full\n" + std::string(c.option) + "\n1 1\n0\n0\n");
    expect_abort(r, to_shift(),
                 report("write: No space left on device", "2 named /dev/full",
                        c.layout, kWriting));
    EXPECT_EQ(expected, snapshot(dir_.path()));
  }
}

TEST_F(FaultTest, OutputFileThatCannotBeCreated) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
  ASSERT_EQ(0, mkdir(file("locked").c_str(), 0755));
  write_file(file("locked/kept.txt"), "kept\n");
  chmod(dir_.path().c_str(), 0755);  // nobody may read but not create here
  e2e::Options nobody;
  nobody.as_nobody = true;
  struct Case {
    const char* name;
    const char* error;
  } cases[] = {
      {"locked/out.tex", "Permission denied"},
      {"missing/out.tex", "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Files before = snapshot(dir_.path());
    e2e::Result r = run("pts.dat\n"s + c.name + "\n" + kReplies, nobody);
    expect_abort(r, head(),
                 report("open: "s + c.error, "2 named "s + c.name, nullptr));
    EXPECT_EQ(before, snapshot(dir_.path()));
  }
}

// Point files are read through their own reader; a damaged one either reads
// exactly as a plain file of the same values or ends in the report of its
// first fault, leaving the point file as it was.
TEST(FaultPointFileTest, DamagedPointFiles) {
  std::string one_line = "2001\n";
  std::string per_line = "2001\n";
  for (int i = 0; i < 2001; ++i) {
    std::string pair = std::to_string(i) + " " + std::to_string(i * 7 % 13);
    one_line += pair + (i < 2000 ? " " : "\n");
    per_line += pair + "\n";
  }
  const std::string two = "2\n0 0\n1 1\n";
  struct Case {
    const char* what;
    std::string points;
    std::string same_as;  // the plain file it reads as, or
    std::string first;    // the first line of its failure report
  } cases[] = {
      {"end inside the last value", "2\n0 0 1 1", two, ""},
      {"end inside an exponent", "2\n0 0 1 1e", "",
       "exponent field: incomprehensible list input"},
      {"end after a lone sign", "2\n0 0 1 -", "",
       "invalid number: incomprehensible list input"},
      {"end after a null repeat", "2\n0 0 1 2*", "2\n0 0\n1 0\n", ""},
      {"CR LF line ends", "2\r\n0 0\r\n1 1\r\n", two, ""},
      {"CR LF after the count's ignored rest", "2 9 9\r\n0,0\r\n1,1\r\n", two,
       ""},
      {"carriage return alone", "2\n0 0\r1 1\n", "",
       "invalid number: incomprehensible list input"},
      {"NUL byte in a value", "2\n0 0\n1\0 1\n"s, "",
       "invalid number: incomprehensible list input"},
      {"NUL byte in the count's ignored rest", "2 \0\n0 0\n1 1\n"s, two, ""},
      {"NUL byte after the last value", "2\n0 0\n1 1\0\n"s, two, ""},
      {"count line of 100,000 characters",
       "2 " + std::string(99998, '9') + "\n0 0\n1 1\n", two, ""},
      {"blank line of 100,000 characters",
       "2\n" + std::string(100000, ' ') + "\n0 0 1 1\n", two, ""},
      {"value of 99,998 digits", "2\n0 0\n1 1" + std::string(99997, '0') + "\n",
       "2\n0 0\n1 1e400\n", ""},
      {"fraction of 99,996 digits",
       "2\n0 0\n1 0." + std::string(99995, '0') + "1\n", "2\n0 0\n1 0\n", ""},
      {"rest of 100,000 characters after the last value",
       "2\n0 0 1 1 " + std::string(99992, 'x') + "\n", two, ""},
      {"2001 points on one line", one_line, per_line, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::ScratchDir dir;
    write_file(dir.file("p.dat"), c.points);
    const Files before = snapshot(dir.path());
    const std::string input = "p.dat\nout.tex\n"s + kReplies;
    e2e::Result r = run_zarn(dir.path(), input);
    Files after = before;
    after["out.tex"] = read_file(dir.file("out.tex"));
    if (c.first.empty()) {
      testing_support::ScratchDir plain;
      write_file(plain.file("p.dat"), c.same_as);
      e2e::Result expected = run_zarn(plain.path(), input);
      ASSERT_EQ("", expected.err);
      EXPECT_EQ(expected.out, r.out);
      EXPECT_EQ("", r.err);
      EXPECT_EQ(0, r.exit_code);
      EXPECT_EQ(without_time(read_file(plain.file("out.tex"))),
                without_time(after["out.tex"]));
    } else {
      expect_abort(r, head(), report(c.first, "1 named p.dat", "list io"));
      after["out.tex"] = "";
    }
    EXPECT_EQ(after, snapshot(dir.path()));
  }
}

// An error of a stream itself, not its end, is reported with the system's
// text for it: a point file whose reads fail, and standard input that is a
// directory.
TEST_F(FaultTest, StreamErrorsEndWithTheSystemsText) {
  if (access("/proc/self/mem", R_OK) != 0) GTEST_SKIP() << "needs /proc";
  const Files before = snapshot(dir_.path());
  // Reading a process's memory at offset 0 fails with EIO.
  expect_abort(run("/proc/self/mem\nout.tex\n"s + kReplies), head(),
               report("list in: Input/output error", "1 named /proc/self/mem",
                      "list io"));
  Files after = before;
  after["out.tex"] = "";
  EXPECT_EQ(after, snapshot(dir_.path()));

  ASSERT_EQ(0, mkdir(file("replies").c_str(), 0755));
  const std::string cmd = "cd '" + dir_.path() + "' && exec " + ZARN_BINARY +
                          " < replies > console.txt 2> errors.txt";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
  EXPECT_EQ(std::string(kBanner) + kInputPrompt,
            read_file(file("console.txt")));
  EXPECT_EQ(stdin_report("fmt: Is a directory", "(a)"),
            read_file(file("errors.txt")));
}

// The replies end at each prompt in turn, re-prompts included. An output file
// that was opened keeps what it held, and no marker file is left.
TEST_F(FaultTest, EndOfInputAtEachPrompt) {
  const std::string opened = "pts.dat\nold.tex\n";
  const std::string name_again = "File not found.\n"s + kInputPrompt;
  const std::string different = "Filename must be different.\n"s;
  struct Case {
    std::string input;
    std::string console;
    std::string err;
  } cases[] = {
      {"", std::string(kBanner) + kInputPrompt,
       stdin_report("fmt: end of file", "(a)")},
      {"pts.dat", std::string(kBanner) + kInputPrompt,
       stdin_report("fmt: end of file", "(a)")},
      {"nothere.dat\n", std::string(kBanner) + kInputPrompt + name_again,
       stdin_report("fmt: end of file", "(a)")},
      // A name of 30 characters or more that the replies end inside is
      // tried, and the next read fails at its start.
      {std::string(35, 'n'), std::string(kBanner) + kInputPrompt + name_again,
       stdin_report("read start: end of file", "(a)")},
      {"pts.dat\nold", head(), stdin_report("fmt: end of file", "(a)")},
      {"pts.dat\npts.dat\n", head(different + kOutputPrompt),
       stdin_report("fmt: end of file", "(a)")},
      {opened, head(kFourPointsReport) + kMenu,
       stdin_report("list in: end of file", "list io")},
      {opened + "-1\n", head(kFourPointsReport) + kMenu + kMenu,
       stdin_report("list in: end of file", "list io")},
      // The option read met the end while it skipped the rest of its line.
      {opened + "0", head(kFourPointsReport) + kMenu + kMultipliers,
       stdin_report("read start: end of file", "list io")},
      {opened + "0\n", head(kFourPointsReport) + kMenu + kMultipliers,
       stdin_report("list in: end of file", "list io")},
      {opened + "0\n1 1\n",
       head(kFourPointsReport) + kMenu + kMultipliers + kAngle,
       stdin_report("list in: end of file", "list io")},
      {opened + "0\n1 1\n400\n",
       head(kFourPointsReport) + kMenu + kMultipliers + kAngle + kAngle,
       stdin_report("list in: end of file", "list io")},
      {opened + "0\n1 1\n0\n", to_shift(),
       stdin_report("list in: end of file", "list io")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    testing_support::ScratchDir dir;
    const Files after = users_files(dir);
    expect_abort(run_zarn(dir.path(), c.input), c.console, c.err);
    EXPECT_EQ(after, snapshot(dir.path()));
  }
}

// An interrupt or a termination request while the program waits for a reply
// ends the run with status 1: an output file that was opened keeps what it
// held (a new one stays empty), and the marker file is removed.
TEST_F(FaultTest, SignalsDuringAReplyWaitLeaveEveryFileAsItWas) {
  const Files new_output = {{"new.tex", ""}};
  struct Case {
    int sig;
    std::string input;
    std::string console;  // its last line is the prompt of the wait
    Files added;          // files the run leaves besides the user's
  } cases[] = {
      {SIGINT, "", std::string(kBanner) + kInputPrompt, {}},
      {SIGTERM, "pts.dat\n", head(), {}},
      // Inside a statement: the first multiplier is read, the second awaited.
      {SIGINT,
       "pts.dat\nold.tex\n0\n1",
       head(kFourPointsReport) + kMenu + kMultipliers,
       {}},
      {SIGTERM, "pts.dat\nnew.tex\n0\n1 1\n",
       head(kFourPointsReport) + kMenu + kMultipliers + kAngle, new_output},
      {SIGINT, "pts.dat\nnew.tex\n0\n1 1\n0\n", to_shift(), new_output},
      {SIGTERM, "pts.dat\nold.tex\n0\n1 1\n0\n", to_shift(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    testing_support::ScratchDir dir;
    Files after = users_files(dir);
    after.insert(c.added.begin(), c.added.end());
    e2e::Options o;
    o.wait_for = c.console.substr(c.console.rfind('\n') + 1);
    o.signal = c.sig;
    e2e::Result r = run_zarn(dir.path(), c.input, o);
    EXPECT_EQ(c.console, r.out);
    EXPECT_EQ(c.sig == SIGINT ? "Interrupt\n" : "Killed\n", r.err);
    EXPECT_EQ(1, r.exit_code);
    EXPECT_EQ(after, snapshot(dir.path()));
  }
}

}  // namespace
