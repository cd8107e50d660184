// Failure reports, abnormal ends and signals of the real binary.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "console.h"
#include "gtest/gtest.h"
#include "run.h"
#include "scratch.h"

namespace {

using e2e::kReading;
using e2e::kWriting;
using e2e::run_zarn;
using testing_support::exists;
using testing_support::read_file;
using testing_support::write_file;

// The report of a number that could not be read from the replies. Numbers are read as list io;
// file names are read with the format (a), so their failures need another text.
std::string console_report(const char* first) {
  return std::string(first) + "\napparent state: unit 5 (unnamed)\n" +
         "last format: list io\n" + kReading;
}

// Each test works in its own scratch directory with the four points as pts.dat, and checks the
// whole error output together with the way the process ended.
class FailureTest : public testing::Test {
 protected:
  void SetUp() override {
    write_file(dir_.file("pts.dat"), "4\n0 0\n1 1\n2 0.5\n3 2\n");
  }
  std::string file(const std::string& name) const { return dir_.file(name); }
  e2e::Result run(const std::string& input, const e2e::Options& o = {}) {
    return run_zarn(dir_.path(), input, o);
  }
  // A failure ends the process by abort, after the whole report.
  void expect_report(const e2e::Result& r, const std::string& report) {
    EXPECT_EQ(report, r.err);
    EXPECT_EQ(SIGABRT, r.signal);
    EXPECT_EQ(std::string::npos, r.out.find("Done."));
  }
  testing_support::ScratchDir dir_;
};

// The replies stop or become unreadable at one prompt after the other. An option out of range
// brings the menu back, but one that cannot be read as an integer ends the run. 2.5 and x fail
// with different first lines, as 2.5 starts like a number and x does not.
TEST_F(FailureTest, UnreadableRepliesAndEndsOfInput) {
  struct Case {
    const char* input;
    std::string report;
  } cases[] = {
      {"", std::string("fmt: end of file\napparent state: unit 5 (unnamed)\n"
                       "last format: (a)\n") +
               kReading},
      {"pts.dat\n", std::string("fmt: end of file\napparent state: unit 5 "
                                "(unnamed)\nlast format: (a)\n") +
                        kReading},
      {"pts.dat\nout.tex\n", console_report("list in: end of file")},
      {"pts.dat\nout.tex\n2.5\n",
       console_report("invalid integer: read unexpected character")},
      {"pts.dat\nout.tex\nx\n",
       console_report("invalid number: incomprehensible list input")},
      {"pts.dat\nout.tex\n0\n1\n", console_report("list in: end of file")},
      {"pts.dat\nout.tex\n0\n1 1\nabc\n",
       console_report("invalid number: incomprehensible list input")},
      {"pts.dat\nout.tex\n0\n1 1\n0\n1e\n",
       console_report("exponent field: incomprehensible list input")},
      {"pts.dat\nout.tex\n0\n1 1\n0\n", console_report("list in: end of file")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    expect_report(run(c.input), c.report);
  }
}

TEST_F(FailureTest, ClosedStandardInputReadsAsItsEnd) {
  // With descriptor 0 closed no file may take its place: the input file
  // would then be read as the replies.
  e2e::Options closed;
  closed.stdin_closed = true;
  expect_report(run("", closed),
                std::string("fmt: end of file\napparent state: unit 5 "
                            "(unnamed)\nlast format: (a)\n") +
                    kReading);
}

// The first file lacks only its last y. In the file that is just "3" the count is read, but its
// line has no end, so the next read already fails at its start; in the empty file it is the read
// of the count that fails.
TEST_F(FailureTest, PointFileThatEndsTooEarly) {
  struct Case {
    const char* points;
    const char* first;
  } cases[] = {
      {"3\n0 0\n1 1\n2", "list in: end of file"},
      {"3", "read start: end of file"},
      {"", "list in: end of file"},
      {"3\n0 0\n1 1\n2 x\n", "invalid number: incomprehensible list input"},
      {"2.5\n0 0\n1 1\n", "invalid integer: read unexpected character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    write_file(file("short.dat"), c.points);
    // The points are read right after the output name, before the menu, so two replies are enough
    // to reach each fault.
    e2e::Result r = run("short.dat\nout.tex\n");
    expect_report(r, std::string(c.first) +
                         "\napparent state: unit 1 named short.dat\n"
                         "last format: list io\n" +
                         kReading);
    EXPECT_EQ(c.points, read_file(file("short.dat")));
    EXPECT_FALSE(exists(file("zarn88.txt")));
  }
}

// An empty input name is asked for again, but an empty output name ends the run. The report then
// has nothing to name, and the blank after "named" stays at the end of its line.
TEST_F(FailureTest, BlankOutputNameCannotBeOpened) {
  expect_report(run("pts.dat\n\n"),
                std::string("open: null file name\n"
                            "apparent state: unit 2 named \n") +
                    kReading);
}

// A directory given as the input name is only asked for again; as the output name it is a failure.
// A failed open has no format line in its report.
TEST_F(FailureTest, OutputFileThatIsADirectory) {
  mkdir(file("adir").c_str(), 0755);
  expect_report(run("pts.dat\nadir\n"),
                std::string("open: Is a directory\n"
                            "apparent state: unit 2 named adir\n") +
                    kReading);
}

TEST_F(FailureTest, ReadOnlyOutputFileIsLeftUnchanged) {
  if (geteuid() != 0 && access("/", W_OK) == 0) GTEST_SKIP() << "needs rights";
  // The run must get as far as writing as another user: the directory is open to all so that the
  // marker file can be created, and the points are readable. Root would not be held back by the
  // mode 0444 of out.tex.
  chmod(dir_.path().c_str(), 0777);
  chmod(file("pts.dat").c_str(), 0644);
  write_file(file("out.tex"), "keep me\n");
  chmod(file("out.tex").c_str(), 0444);
  e2e::Options nobody;
  nobody.as_nobody = true;
  e2e::Result r = run("pts.dat\nout.tex\n0\n1 1\n0\n0\n", nobody);
  // The file opens in spite of its mode. The refusal comes with the first write, after all the
  // replies, which is why the report shows the layout of the segment table.
  expect_report(r, std::string("write start: can't write file\n"
                               "apparent state: unit 2 named out.tex\n"
                               "last format: ") +
                       e2e::kSegmentTableLayout + "\n" + kWriting);
  EXPECT_EQ("keep me\n", read_file(file("out.tex")));
}

TEST_F(FailureTest, MarkerFileThatCannotBeCreated) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
  // The output file goes to a second directory that anyone may write to, so its open succeeds and
  // the marker file in the working directory is the first thing to fail.
  testing_support::ScratchDir out_dir;
  chmod(out_dir.path().c_str(), 0777);
  chmod(dir_.path().c_str(), 0755);  // the working directory is not writable
  std::string out = out_dir.file("out.tex");
  e2e::Options nobody;
  nobody.as_nobody = true;
  e2e::Result r = run("pts.dat\n" + out + "\n", nobody);
  expect_report(r, std::string("open: Permission denied\n"
                               "apparent state: unit 3 named zarn88.txt\n") +
                       kReading);
  EXPECT_EQ("", read_file(out));  // the output file is opened first
}

TEST_F(FailureTest, SignalsDuringAReplyWait) {
  // An exit_code of -1 means that the process did not exit by itself, and an ended_by of 0 that no
  // signal ended it. SIGINT and SIGTERM lead to an exit with status 1; SIGABRT and SIGFPE both end
  // in SIGABRT.
  struct Case {
    int sig;
    const char* line;
    int exit_code;
    int ended_by;
  } cases[] = {
      {SIGINT, "Interrupt\n", 1, 0},
      {SIGTERM, "Killed\n", 1, 0},
      {SIGABRT, "IOT Trap\n", -1, SIGABRT},
      {SIGFPE, "Floating Exception\n", -1, SIGABRT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    testing_support::ScratchDir dir;
    write_file(dir.file("pts.dat"), "2\n0 0\n1 1\n");
    e2e::Options o;
    // The last words of the menu, where the replies run out: the program is then waiting for the
    // option with its output and marker files already open.
    o.wait_for = "Select option: ";
    o.signal = c.sig;
    e2e::Result r = run_zarn(dir.path(), "pts.dat\nout.tex\n", o);
    // The signal's line is the whole error output; the state of the units is not reported.
    EXPECT_EQ(c.line, r.err);
    EXPECT_EQ(c.exit_code, r.exit_code);
    EXPECT_EQ(c.ended_by, r.signal);
    EXPECT_EQ("", read_file(dir.file("out.tex")));
    // The marker file has to go at these ends too, even when the process is ended by abort.
    EXPECT_FALSE(exists(dir.file("zarn88.txt")));
  }
}

// A shell may start a background command with SIGINT ignored, and the program must keep it so. Had
// it set its own handler regardless, the run would end with "Interrupt" and status 1 instead of
// the end-of-file report.
TEST_F(FailureTest, InterruptIgnoredAtStartStaysIgnored) {
  e2e::Options o;
  o.wait_for = "Select option: ";
  o.signal = SIGINT;
  o.ignore_interrupt = true;
  write_file(file("pts.dat"), "2\n0 0\n1 1\n");
  // The interrupt changes nothing; the end of the replies then ends the run.
  expect_report(run("pts.dat\nout.tex\n", o),
                console_report("list in: end of file"));
}

}  // namespace
