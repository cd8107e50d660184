#include "textio/units.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "gtest/gtest.h"
#include "scratch.h"

namespace {

using testing_support::read_file;
using testing_support::ScratchDir;
using testing_support::write_file;
using textio::unit;

TEST(UnitsTest, CloseCutsAFileLastWrittenToWhatWasWritten) {
  ScratchDir dir;
  const std::string path = dir.file("out.tex");
  write_file(path, std::string(20000, 'o'));
  ASSERT_EQ(0, textio::open_output(textio::kOutput, path.c_str(), false));
  textio::Unit& u = unit(textio::kOutput);
  EXPECT_STREQ(path.c_str(), u.name());
  u.begin_write();
  const std::string big(textio::Unit::kBufferSize + 10, 'b');
  u.put("new\n", 4);
  u.put(big.data(), big.size());  // longer than the buffer
  u.put("end\n", 4);
  u.close();
  const std::string now = read_file(path);
  EXPECT_EQ(4 + big.size() + 4, now.size());
  EXPECT_TRUE(now == "new\n" + big + "end\n");
}

TEST(UnitsTest, CloseLeavesAFileNeverWrittenUnchanged) {
  ScratchDir dir;
  const std::string path = dir.file("old.tex");
  write_file(path, "five hundred lines, say\n");
  ASSERT_EQ(0, textio::open_output(textio::kOutput, path.c_str(), false));
  unit(textio::kOutput).close();
  EXPECT_EQ("five hundred lines, say\n", read_file(path));
}

TEST(UnitsTest, RewindCutsAndReadsBackFromTheStart) {
  ScratchDir dir;
  const std::string path = dir.file("zarn88.txt");
  write_file(path, "a much longer leftover record\n");
  ASSERT_EQ(0, textio::open_output(textio::kMarker, path.c_str(), false));
  textio::Unit& u = unit(textio::kMarker);
  u.begin_write();
  u.put("ab\n", 3);
  ASSERT_TRUE(u.rewind());
  EXPECT_EQ("ab\n", read_file(path));
  std::string back;
  for (int c = u.get(); c >= 0; c = u.get()) back += static_cast<char>(c);
  EXPECT_EQ("ab\n", back);
  EXPECT_TRUE(u.at_end());
  EXPECT_EQ(textio::kEnd, u.get());
  EXPECT_EQ(textio::kEnd, u.peek());
  u.close();
  EXPECT_EQ("ab\n", read_file(path));
}

TEST(UnitsTest, ExclusiveOpenRefusesEveryExistingName) {
  ScratchDir dir;
  write_file(dir.file("file"), "keep");
  ASSERT_EQ(0, symlink("nowhere", dir.file("dangling").c_str()));
  ASSERT_EQ(0, mkdir(dir.file("dir").c_str(), 0755));
  for (const char* name : {"file", "dangling", "dir"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(EEXIST, textio::open_output(textio::kMarker,
                                          dir.file(name).c_str(), true));
  }
  EXPECT_EQ("keep", read_file(dir.file("file")));
  EXPECT_EQ("<missing>", read_file(dir.file("nowhere")));
}

TEST(UnitsTest, NamesThatNameNoFileAreRefusedWhole) {
  ScratchDir dir;
  write_file(dir.file("pts.dat"), "2\n");
  struct Case {
    std::string name;
    int error;
  } cases[] = {
      {dir.file("pts.dat") + std::string(1, '\0') + "junk", EINVAL},
      {dir.file("out.tex") + std::string(1, '\0') + "zzz", EINVAL},
      {dir.file(std::string(textio::Unit::kNameSize, 'n')), ENAMETOOLONG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.substr(0, 80));
    const std::string kept = c.name.substr(0, textio::Unit::kNameSize - 1);
    EXPECT_EQ(c.error, textio::open_input(c.name));
    EXPECT_FALSE(unit(textio::kInput).connected());
    EXPECT_EQ(kept, std::string(unit(textio::kInput).name(),
                                unit(textio::kInput).name_length()));
    EXPECT_EQ(c.error, textio::open_output(textio::kOutput, c.name, false));
    EXPECT_FALSE(unit(textio::kOutput).connected());
    EXPECT_EQ(kept, std::string(unit(textio::kOutput).name(),
                                unit(textio::kOutput).name_length()));
  }
  EXPECT_EQ("<missing>", read_file(dir.file("out.tex")));
}

// What a name holds: "<none>", "<dir>", "-> " and a link's target, or a
// file's content.
std::string held(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return "<none>";
  if (S_ISDIR(st.st_mode)) return "<dir>";
  if (S_ISLNK(st.st_mode)) {
    char target[256];
    ssize_t n = readlink(path.c_str(), target, sizeof target);
    return "-> " + std::string(target, n > 0 ? static_cast<std::size_t>(n) : 0);
  }
  return read_file(path);
}

// A temporary file is removed when its unit is closed, but only while its
// name still refers to it: whatever was put in its place stays, and so does
// the file itself when it was moved away.
TEST(UnitsTest, TemporaryFileIsRemovedOnlyUnderItsOwnName) {
  struct Case {
    const char* what;
    const char* shell;  // run in the directory before the close
    const char* name;   // what zarn88.txt holds afterwards
    const char* moved;  // and moved.txt
  } cases[] = {
      {"nothing", "true", "<none>", "<none>"},
      {"another file", "rm zarn88.txt && echo other > zarn88.txt", "other\n",
       "<none>"},
      {"a link to the moved file",
       "mv zarn88.txt moved.txt && ln -s moved.txt zarn88.txt", "-> moved.txt",
       "ab\n"},
      {"a directory", "mv zarn88.txt moved.txt && mkdir zarn88.txt", "<dir>",
       "ab\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const std::string path = dir.file("zarn88.txt");
    ASSERT_EQ(0, textio::open_output(textio::kMarker, path.c_str(), true));
    textio::Unit& u = unit(textio::kMarker);
    u.begin_write();
    u.put("ab\n", 3);
    const std::string cmd = "cd '" + dir.path() + "' && " + c.shell;
    ASSERT_EQ(0, std::system(cmd.c_str()));
    u.close();
    EXPECT_EQ(c.name, held(path));
    EXPECT_EQ(c.moved, held(dir.file("moved.txt")));
  }
  // A file opened as an output file is never removed.
  ScratchDir dir;
  ASSERT_EQ(
      0, textio::open_output(textio::kOutput, dir.file("out").c_str(), false));
  unit(textio::kOutput).close();
  EXPECT_EQ("", held(dir.file("out")));
}

TEST(UnitsTest, InputOpenRefusesDirectoriesAndMissingFiles) {
  ScratchDir dir;
  EXPECT_EQ(EISDIR, textio::open_input(dir.path().c_str()));
  EXPECT_EQ(ENOENT, textio::open_input(dir.file("none").c_str()));
  write_file(dir.file("pts.dat"), "2\n");
  ASSERT_EQ(0, textio::open_input(dir.file("pts.dat").c_str()));
  EXPECT_FALSE(unit(textio::kInput).writable());
  EXPECT_EQ('2', unit(textio::kInput).peek());
  EXPECT_EQ('2', unit(textio::kInput).get());
  unit(textio::kInput).close();
}

}  // namespace
