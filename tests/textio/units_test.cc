#include "textio/units.h"

#include <errno.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "scratch.h"
#include "textio/failure.h"
#include "textio/files.h"
#include "textio/statement.h"

namespace {

using testing_support::read_file;
using testing_support::ScratchDir;
using testing_support::write_file;
using textio::unit;

// Everything the unit's stream holds from its read position on, window by
// window.
std::string rest_of(textio::Unit& u) {
  std::string text;
  for (;;) {
    const textio::Unit::Window w = u.window();
    text.append(w.begin, w.end);
    u.consume(w.end);
    if (u.refill() != textio::kMore) return text;
  }
}

// A unit reads into a block lent to it, no more than the block holds at a
// time, and in its own buffer again once it is taken back, with what the
// window held then; the stream is the file's whatever the block's size.
TEST(UnitsTest, AUnitReadsInALentBlockUntilItReadsInItsOwn) {
  std::string file;
  for (int i = 0; file.size() < 3 * textio::Unit::kInputSize; ++i) {
    file += std::to_string(i) + (i % 7 == 0 ? "\n" : " ");
  }
  for (std::size_t size : {std::size_t{1}, std::size_t{100}, std::size_t{32016},
                           2 * textio::Unit::kInputSize}) {
    SCOPED_TRACE(size);
    textio::Unit& u = unit(textio::kInput);
    u.connect(testing_support::fd_with(file), "in.dat", textio::Access::kRead);
    std::vector<char> block(size + 1, '\0');
    block[size] = '#';  // never read into
    u.read_in(block.data(), size);
    std::string text;
    while (text.size() < file.size() / 2) {
      const textio::Unit::Window w = u.window();
      EXPECT_LE(static_cast<std::size_t>(w.end - w.begin),
                std::min(size, textio::Unit::kInputSize));
      // Part of the window at a time, so that a rest is left to move.
      const char* to = w.begin + (w.end - w.begin + 1) / 2;
      text.append(w.begin, to);
      u.consume(to);
      if (u.window().begin == u.window().end) {
        ASSERT_EQ(textio::kMore, u.refill());
      }
    }
    u.read_in_own();
    EXPECT_EQ('#', block[size]);
    std::fill(block.begin(), block.end(), 'x');  // the block is the caller's
    text += rest_of(u);
    EXPECT_TRUE(file == text);
    u.close();
  }
}

TEST(UnitsTest, CloseCutsAFileLastWrittenToWhatWasWritten) {
  ScratchDir dir;
  const std::string path = dir.file("out.tex");
  write_file(path, std::string(20000, 'o'));
  ASSERT_EQ(0, textio::open_output(textio::kOutput, path.c_str(), false));
  textio::Unit& u = unit(textio::kOutput);
  EXPECT_EQ(path, u.name());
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
  EXPECT_EQ("ab\n", rest_of(u));
  EXPECT_TRUE(u.at_end());
  EXPECT_EQ(textio::kEnd, u.refill());
  EXPECT_EQ(u.window().begin, u.window().end);
  u.close();
  EXPECT_EQ("ab\n", read_file(path));
}

// The run's own file keeps what it is handed in memory: nothing reaches the
// file, the rewind reads it all back from there, and the close removes the
// file unwritten. Written to after the rewind, the file gets that content
// first, over anything another process put there. It takes the memory lent
// to it before memory of its own, a block
// too small for a record being passed over; lending after the first record
// and to another unit changes nothing.
TEST(UnitsTest, TheRunsOwnFileIsReadBackWithoutBeingWritten) {
  for (bool lent : {false, true}) {
    SCOPED_TRACE(lent ? "with memory lent to it" : "in its own memory");
    ScratchDir dir;
    const std::string path = dir.file("zarn88.txt");
    ASSERT_EQ(0, textio::open_output(textio::kMarker, path.c_str(), true));
    textio::Unit& u = unit(textio::kMarker);
    std::vector<char> blocks[3] = {std::vector<char>(5000, '.'),
                                   std::vector<char>(100, '.'),
                                   std::vector<char>(70000, '.')};
    std::vector<char> untouched(200, '.');
    std::vector<char> small[8];
    if (lent) {
      for (std::vector<char>& b : blocks) u.hold_in(b.data(), b.size());
      unit(textio::kOutput).hold_in(untouched.data(), untouched.size());
      // Blocks too small for any record, more than the unit takes: the
      // records still find room, in its own memory.
      for (std::vector<char>& b : small) {
        b.assign(40, '.');
        u.hold_in(b.data(), b.size());
      }
    }
    u.begin_write();
    std::string expected;
    // Records of many lengths, some longer than the buffer, up to several
    // buffers in all.
    for (std::size_t k = 0; expected.size() < 9 * textio::Unit::kBufferSize;
         ++k) {
      const std::size_t length =
          (k * 7919 + 900) % (textio::Unit::kBufferSize + 99);
      const std::string record =
          std::string(length, static_cast<char>('a' + k % 26)) + "\n";
      ASSERT_TRUE(u.put(record.data(), record.size()));
      expected += record;
      if (k == 0) u.hold_in(untouched.data(), untouched.size());
    }
    if (lent) {
      // The first record, 901 bytes, in the first block; the second, 8820,
      // in the third.
      EXPECT_EQ(expected.substr(0, 901), std::string(blocks[0].data(), 901));
      EXPECT_EQ(std::string(100, '.'),
                std::string(blocks[1].begin(), blocks[1].end()));
      EXPECT_EQ(expected.substr(901, 8820),
                std::string(blocks[2].data(), 8820));
    }
    EXPECT_EQ(std::string(200, '.'),
              std::string(untouched.begin(), untouched.end()));
    ASSERT_TRUE(u.flush());
    EXPECT_EQ("", read_file(path));
    ASSERT_TRUE(u.rewind());
    EXPECT_EQ("", read_file(path));
    // What another process puts in the file is none of the run's records.
    write_file(path, "foreign\n");
    EXPECT_TRUE(expected == rest_of(u));
    EXPECT_TRUE(u.at_end());
    u.begin_write();
    ASSERT_TRUE(u.put("new\n", 4));
    ASSERT_TRUE(u.flush());
    EXPECT_TRUE(expected + "new\n" == read_file(path));
    u.close();
    EXPECT_EQ("<missing>", read_file(path));
  }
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
  // A refused name must leave the unit unconnected: start from units that no
  // earlier test in this process left open.
  unit(textio::kInput).close();
  unit(textio::kOutput).close();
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
    EXPECT_EQ(kept, unit(textio::kInput).name());
    EXPECT_EQ(c.error, textio::open_output(textio::kOutput, c.name, false));
    EXPECT_FALSE(unit(textio::kOutput).connected());
    EXPECT_EQ(kept, unit(textio::kOutput).name());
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
// the file itself when it was moved away, with what it was handed, read
// back or not.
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
    for (bool rewound : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (rewound ? ", rewound" : ""));
      ScratchDir dir;
      const std::string path = dir.file("zarn88.txt");
      ASSERT_EQ(0, textio::open_output(textio::kMarker, path.c_str(), true));
      textio::Unit& u = unit(textio::kMarker);
      char block[64];
      if (rewound) u.hold_in(block, sizeof block);
      u.begin_write();
      u.put("ab\n", 3);
      if (rewound) {
        ASSERT_TRUE(u.rewind());
      }
      const std::string cmd = "cd '" + dir.path() + "' && " + c.shell;
      ASSERT_EQ(0, std::system(cmd.c_str()));
      u.close();
      EXPECT_EQ(c.name, held(path));
      EXPECT_EQ(c.moved, held(dir.file("moved.txt")));
    }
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
  EXPECT_EQ("2\n", rest_of(unit(textio::kInput)));
  unit(textio::kInput).close();
}

// Records built in the rooms the unit gives, of every length up to three
// buffers, some with bytes stored in the slack past their room: the file
// gets the records handed over, whole, and nothing of one under way. The
// run's own file gets nothing and reads them all back, from memory lent to
// it and its own.
TEST(UnitsTest, RecordsBuiltInRoomsReachTheStreamWhole) {
  for (bool own : {false, true}) {
    SCOPED_TRACE(own ? "the run's own file" : "an output file");
    ScratchDir dir;
    textio::Unit& u = unit(own ? textio::kMarker : textio::kOutput);
    std::vector<char> lent[2] = {std::vector<char>(1000),
                                 std::vector<char>(50000)};
    if (own) {
      ASSERT_EQ(0, textio::open_output(textio::kMarker,
                                       dir.file("zarn88.txt").c_str(), true));
      for (std::vector<char>& b : lent) u.hold_in(b.data(), b.size());
    } else {
      u.connect(testing_support::empty_fd(), "out.tex",
                textio::Access::kReadWrite);
    }
    const int fd = u.fd();
    const std::size_t reaching = own ? 0 : std::string::npos;
    u.begin_write();
    std::string expected;
    std::size_t length = 1;
    for (int k = 0; k < 60; ++k) {
      length = (length * 7 + 1234) % (3 * textio::Unit::kBufferSize);
      const char c = static_cast<char>('a' + k % 26);
      // Built in pieces of up to 5000 bytes, each asked for as it comes.
      textio::Unit::Room room = u.record_room();
      for (std::size_t done = 0; done < length;) {
        const std::size_t piece = std::min<std::size_t>(5000, length - done);
        if (static_cast<std::size_t>(room.end - room.at) < piece) {
          room = u.room(room.at, piece);
          // What the move wrote out is records handed over, and only those.
          const std::string now = testing_support::contents(fd);
          ASSERT_LE(now.size(), std::min(reaching, expected.size()))
              << "record " << k;
          ASSERT_EQ(0, expected.compare(0, now.size(), now)) << "record " << k;
        }
        std::memset(room.at, c, piece);
        room.at += piece;
        done += piece;
        // The slack takes stores that do not count.
        std::memset(room.at, '#', textio::Unit::kSlack);
      }
      u.commit(room.at, [] { std::abort(); });
      expected += std::string(length, c);
      if (k % 7 == 0) {
        u.flush();
        ASSERT_TRUE(expected.substr(0, reaching) ==
                    testing_support::contents(fd))
            << "record " << k;
      }
    }
    u.flush();
    EXPECT_TRUE(expected.substr(0, reaching) == testing_support::contents(fd));
    if (own) {
      ASSERT_TRUE(u.rewind());
      EXPECT_TRUE(expected == rest_of(u));
    }
    u.close();
  }
}

// The bytes before a record that needs their room go to the file in whole
// chunks, each on a boundary of the file that is a multiple of the chunk,
// what lies past the last boundary staying in the buffer; a record too
// long for the room the rest leaves sends everything.
TEST(UnitsTest, ABufferThatFillsWritesWholeChunks) {
  const int fd = testing_support::empty_fd();
  textio::Unit& u = unit(textio::kOutput);
  u.connect(fd, "out.tex", textio::Access::kReadWrite);
  u.begin_write();
  const std::string record = std::string(99, 'r') + "\n";
  std::string expected;
  std::size_t reached = 0;
  for (int k = 0; k < 3000; ++k) {
    ASSERT_TRUE(u.put(record.data(), record.size()));
    expected += record;
    const std::size_t now = testing_support::contents(fd).size();
    if (now != reached) {
      EXPECT_EQ(reached + textio::Unit::kWriteChunk, now) << "record " << k;
      reached = now;
    }
  }
  EXPECT_EQ(4 * textio::Unit::kWriteChunk, reached);
  const std::string longest(textio::Unit::kBufferSize - 10, 'L');
  ASSERT_TRUE(u.put(longest.data(), longest.size()));
  expected += longest;
  EXPECT_EQ(expected.size() - longest.size(),
            testing_support::contents(fd).size());
  u.flush();
  EXPECT_TRUE(expected == testing_support::contents(fd));
  u.close();
}

// A record that outgrows the memory the process may have gets no room; the
// statement that builds it ends the run with the failure report of code 113.
TEST(UnitsDeathTest, RecordBeyondTheMemoryFailsTheRun) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs more address space than is left";
#endif
  rlimit limit;
  limit.rlim_cur = limit.rlim_max = rlim_t{1} << 30;
  EXPECT_EXIT(
      {
        unit(textio::kStderr).connect(2, nullptr, textio::Access::kWrite);
        textio::Unit& u = unit(textio::kOutput);
        u.connect(testing_support::empty_fd(), "out.tex",
                  textio::Access::kReadWrite);
        textio::StatementRecord& st = textio::statement();
        st.unit = textio::kOutput;
        st.layout = "(a)";
        st.writing = true;
        setrlimit(RLIMIT_AS, &limit);
        const textio::Unit::Room room = u.record_room();
        if (u.room(room.at, std::size_t{1} << 31).at == nullptr) {
          textio::fail_unit(u);
        }
        std::exit(0);  // room that should not have been had
      },
      testing::KilledBySignal(SIGABRT),
      "^malloc failure: out of free space\napparent state: unit 2 named "
      "out.tex\nlast format: \\(a\\)\nlately writing sequential "
      "formatted external IO\n$");
}

}  // namespace
