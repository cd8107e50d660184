#include "textio/files.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "gtest/gtest.h"
#include "scratch.h"
#include "textio/failure.h"
#include "textio/statement.h"
#include "textio/units.h"

namespace {

using textio::unit;

class FilesDeathTest : public testing::Test {
 protected:
  void SetUp() override {
    unit(textio::kStderr).connect(2, nullptr, textio::Access::kWrite);
    // A statement of another unit ran last.
    textio::StatementRecord& st = textio::statement();
    st.unit = textio::kStdin;
    st.layout = nullptr;
    st.writing = false;
  }
};

// The open's report names the unit and the name it was tried under, with no
// help from the caller.
TEST_F(FilesDeathTest, FailedOpenReportsItsUnitAndName) {
  const struct {
    int unit;
    const char* name;
    int code;
    std::string report;
  } cases[] = {
      {textio::kOutput, "", textio::kNullFileName,
       "open: null file name\napparent state: unit 2 named \n"},
      {textio::kMarker, "zarn88.txt", EACCES,
       std::string("open: ") + std::strerror(EACCES) +
           "\napparent state: unit 3 named zarn88.txt\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        textio::fail_open(c.unit, c.name, c.code),
        testing::KilledBySignal(SIGABRT),
        "^" + c.report + "lately reading sequential formatted external IO\n$");
  }
}

// An open that fails records its unit too, for the report that may follow.
TEST(FilesTest, OpensRecordTheirUnitAndName) {
  testing_support::ScratchDir dir;
  const std::string missing = dir.file("missing.dat");
  EXPECT_EQ(ENOENT, textio::open_input(missing));
  EXPECT_EQ(textio::kInput, textio::statement().unit);
  EXPECT_EQ(missing, unit(textio::kInput).name());
  const std::string out = dir.file("out.tex");
  EXPECT_EQ(0, textio::open_output(textio::kOutput, out, false));
  EXPECT_EQ(textio::kOutput, textio::statement().unit);
  EXPECT_EQ(out, unit(textio::kOutput).name());
  unit(textio::kOutput).close();
}

// A marker file whose cut fails ends the run with the "endfile" report of
// its own unit.
TEST_F(FilesDeathTest, RewindThatCannotCutReportsTheMarkerFile) {
  EXPECT_EXIT(
      {
        int ends[2];
        if (pipe(ends) != 0) _exit(3);
        textio::Unit& u = unit(textio::kMarker);
        u.connect(ends[1], "zarn88.txt", textio::Access::kReadWrite);
        u.begin_write();
        u.put("x\n", 2);
        textio::rewind(textio::kMarker);
      },
      testing::KilledBySignal(SIGABRT),
      "^endfile: truncation failed in endfile\napparent state: unit 3 named "
      "zarn88.txt\nlately reading sequential formatted external IO\n$");
}

}  // namespace
