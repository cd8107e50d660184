// Whole picture files compared byte for byte with files kept in the
// repository, so that any change of arithmetic order or build flags shows.
#include <regex>
#include <string>

#include "gtest/gtest.h"
#include "run.h"
#include "scratch.h"

namespace {

using testing_support::read_file;

// The date line is the one part of a picture file that differs per run.
std::string without_date(const std::string& picture) {
  static const std::regex date(R"(\n% \d\d/\d\d/\d{4}  \d\d:\d\d:\d\d  )");
  return std::regex_replace(picture, date, "\n% MM/DD/YYYY  HH:MM:SS  ");
}

TEST(GoldenTest, PictureFilesOfEachOptionKindAreUnchanged) {
  struct Case {
    const char* name;
    const char* replies;  // option, multipliers, angle, shift
  } cases[] = {
      {"option0", "0\n10 25\n0\n0\n"},
      {"option1", "1\n10 25\n30\n10\n"},
      {"option7", "7\n-10 25\n-90\n5\n"},
  };
  const std::string golden = GOLDEN_DIR;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::ScratchDir dir;
    testing_support::write_file(dir.file("wave.dat"),
                                read_file(golden + "/wave.dat"));
    e2e::Result r = e2e::run_zarn(
        dir.path(), std::string("wave.dat\n") + c.name + ".tex\n" + c.replies);
    ASSERT_EQ(0, r.exit_code) << r.err;
    EXPECT_EQ(read_file(golden + "/" + c.name + ".tex"),
              without_date(read_file(dir.file(std::string(c.name) + ".tex"))));
  }
}

}  // namespace
