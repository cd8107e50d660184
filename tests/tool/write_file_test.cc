#include "tool/write_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "scratch.h"
#include "tool/write_hook.h"

namespace {

using testing_support::read_file;
using testing_support::ScratchDir;

// The mask can only be read by setting it, so it is zero for a moment and then put back. A file
// created by another thread in between would get too wide a mode.
mode_t umask_now() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// What lstat sees: the type letter (f, l, d, c, p) and the mode bits.
std::string kind_of(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a link that was replaced by a regular file would show as "f"
  // instead of "l".
  if (lstat(path.c_str(), &st) != 0) return "missing";
  const char type = S_ISREG(st.st_mode)    ? 'f'
                    : S_ISLNK(st.st_mode)  ? 'l'
                    : S_ISDIR(st.st_mode)  ? 'd'
                    : S_ISCHR(st.st_mode)  ? 'c'
                    : S_ISFIFO(st.st_mode) ? 'p'
                                           : '?';
  char text[16];
  // 07777 keeps the setuid, setgid and sticky bits, so a copied 06755 would show as "f 6755" and
  // not pass for "f 0755".
  std::snprintf(text, sizeof text, "%c %04o", type,
                static_cast<unsigned>(st.st_mode & 07777));
  return text;
}

// The names in `dir`, sorted, so that a temporary file left behind shows.
std::string names_in(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return "<no directory>";
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(d);
  // readdir gives names in no fixed order; sorting makes the listing comparable with a fixed
  // string such as "out real ".
  std::sort(names.begin(), names.end());
  std::string all;
  for (const std::string& n : names) all += n + " ";
  return all;
}

struct Case {
  const char* what;
  // Null when the case needs nothing prepared.
  std::function<void(const ScratchDir&)> setup;
  std::string path;           // in the scratch directory, or absolute
  // "DIR" in it stands for the scratch directory, whose path is known only when the case runs.
  std::string error;          // "" when the write must succeed
  std::string kind_after;     // of `path`, as kind_of shows it
  std::string names_after;    // of the scratch directory
  const char* content_after;  // of `path`; nullptr for a device
};

TEST(WriteFileTest, EachKindOfTargetIsWrittenOrRefusedAsItShould) {
  char new_mode[16];
  // A new file is expected to get 0666 less the umask, so the test holds under any mask: 022 gives
  // "f 0644".
  std::snprintf(new_mode, sizeof new_mode, "f %04o",
                static_cast<unsigned>(0666 & ~umask_now()));
  const auto file = [](const char* name, mode_t mode) {
    // The returned function runs later, in the loop over the cases, so it holds name and mode by
    // value.
    return [=](const ScratchDir& d) {
      testing_support::write_file(d.file(name), "old\n");
      chmod(d.file(name).c_str(), mode);
    };
  };
  const auto link_to = [](const char* to, const char* name) {
    return [=](const ScratchDir& d) {
      ASSERT_EQ(0, symlink(to, d.file(name).c_str()));
    };
  };
  std::vector<Case> cases = {
      {"a new file", nullptr, "out", "", new_mode, "out ", "new text\n"},
      {"a file's mode is kept", file("out", 0640), "out", "", "f 0640", "out ",
       "new text\n"},
      {"setuid and setgid are not copied", file("out", 06755), "out", "",
       "f 0755", "out ", "new text\n"},
      {"a link's file is replaced, the link kept",
       [&](const ScratchDir& d) {
         file("real", 0600)(d);
         link_to("real", "out")(d);
       },
       "out", "", "l 0777", "out real ", "new text\n"},
      {"a dangling link creates its file", link_to("real", "out"), "out", "",
       "l 0777", "out real ", "new text\n"},
      {"a directory is refused",
       [](const ScratchDir& d) { mkdir(d.file("out").c_str(), 0755); }, "out",
       "cannot write DIR/out: Is a directory", "d 0755", "out ", nullptr},
      {"a missing directory", nullptr, "none/out",
       "cannot write DIR/none/out: No such file or directory", "missing", "",
       nullptr},
      {"a link through /dev/null is written in place",
       link_to("/dev/null", "out"), "out", "", "l 0777", "out ", nullptr},
      {"a full device reports its failure", nullptr, "/dev/full",
       "cannot write /dev/full: No space left on device", "c 0666", "",
       nullptr},
  };
  // Making a device node takes root's rights, and only root can write a file of mode 444, so these
  // cases are added for root alone.
  if (geteuid() == 0) {
    cases.push_back({"a device made here is kept",
                     [](const ScratchDir& d) {
                       ASSERT_EQ(0, mknod(d.file("fakenull").c_str(),
                                          S_IFCHR | 0666, makedev(1, 3)));
                       // mknod applies the umask to the mode it is given, so 0666 could come out
                       // as 0644; chmod sets it exactly.
                       chmod(d.file("fakenull").c_str(), 0666);
                     },
                     "fakenull", "", "c 0666", "fakenull ", nullptr});
    cases.push_back({"root writes a file of mode 444, as open(2) lets it",
                     file("out", 0444), "out", "", "f 0444", "out ",
                     "new text\n"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    if (c.setup) c.setup(dir);
    const std::string path = c.path[0] == '/' ? c.path : dir.file(c.path);
    std::string error;
    const bool written = tool::write_file(path, "new text\n", error);
    std::string expected_error = c.error;
    const std::size_t at = expected_error.find("DIR");
    if (at != std::string::npos) expected_error.replace(at, 3, dir.path());
    EXPECT_EQ(expected_error.empty(), written);
    EXPECT_EQ(expected_error, error);
    EXPECT_EQ(c.kind_after, kind_of(path));
    EXPECT_EQ(c.names_after, names_in(dir.path()));
    // Null also for a directory and for a path that must stay missing, which have no text to read
    // back.
    if (c.content_after != nullptr) {
      EXPECT_EQ(c.content_after, read_file(path));
    }
  }
}

// Three files written together, "a" new, "b" and "c" there before: one
// target that cannot be written at any place of the set leaves all three as
// they were, and no temporary file.
TEST(WriteFileTest, ASetIsWrittenWholeOrNotAtAll) {
  struct SetCase {
    const char* what;
    const char* blocked;  // the target made unwritable; nullptr: none
    std::function<void(const std::string& target)> block;
    const char* error;  // after "cannot write DIR/BLOCKED: "
  };
  const auto directory = [](const std::string& t) {
    remove(t.c_str());
    ASSERT_EQ(0, mkdir(t.c_str(), 0755));
  };
  const auto loop = [](const std::string& t) {
    remove(t.c_str());
    ASSERT_EQ(0, symlink(t.c_str(), t.c_str()));
  };
  const auto in_missing_directory = [](const std::string& t) {
    remove(t.c_str());
    ASSERT_EQ(0, symlink("none/file", t.c_str()));
  };
  const auto link_to_full = [](const std::string& t) {
    remove(t.c_str());
    ASSERT_EQ(0, symlink("/dev/full", t.c_str()));
  };
  const std::vector<SetCase> cases = {
      {"every target writable", nullptr, nullptr, nullptr},
      {"the first is a directory", "a", directory, "Is a directory"},
      {"the second is a directory", "b", directory, "Is a directory"},
      {"the last is a directory", "c", directory, "Is a directory"},
      {"the last is a link loop", "c", loop,
       "Too many levels of symbolic links"},
      {"the middle one leads into a missing directory", "b",
       in_missing_directory, "No such file or directory"},
      // Written in place after the temporary files, before any rename.
      {"the middle one is a full device", "b", link_to_full,
       "No space left on device"},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    testing_support::write_file(dir.file("b"), "old b\n");
    testing_support::write_file(dir.file("c"), "old c\n");
    if (c.block) c.block(dir.file(c.blocked));
    const std::string before = names_in(dir.path());
    std::string error;
    const bool written = tool::write_files({{dir.file("a"), "new a\n"},
                                            {dir.file("b"), "new b\n"},
                                            {dir.file("c"), "new c\n"}},
                                           error);
    if (c.blocked == nullptr) {
      EXPECT_TRUE(written) << error;
      EXPECT_EQ("a b c ", names_in(dir.path()));
      for (const char* name : {"a", "b", "c"}) {
        EXPECT_EQ(std::string("new ") + name + "\n", read_file(dir.file(name)));
      }
      continue;
    }
    EXPECT_FALSE(written);
    EXPECT_EQ("cannot write " + dir.file(c.blocked) + ": " + c.error, error);
    EXPECT_EQ(before, names_in(dir.path()));
    const std::string blocked = c.blocked;
    if (blocked != "a") {
      EXPECT_FALSE(testing_support::exists(dir.file("a")));
    }
    if (blocked != "b") {
      EXPECT_EQ("old b\n", read_file(dir.file("b")));
    }
    if (blocked != "c") {
      EXPECT_EQ("old c\n", read_file(dir.file("c")));
    }
  }
}

TEST(WriteFileTest, FifoIsWrittenInPlaceToItsReader) {
  ScratchDir dir;
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  std::string received;
  // Opening a FIFO for writing blocks until someone opens it for reading, so the reader needs its
  // own thread.
  std::thread reader([&] { received = read_file(fifo); });
  std::string error;
  EXPECT_TRUE(tool::write_file(fifo, "through the pipe\n", error)) << error;
  // `received` belongs to the reader until the join; comparing it earlier would be a data race.
  reader.join();
  EXPECT_EQ("through the pipe\n", received);
  EXPECT_EQ("p 0600", kind_of(fifo));
  EXPECT_EQ("pipe ", names_in(dir.path()));
}

TEST(WriteFileTest, SeveralFilesInOneRunLeaveTheSignalsAsTheyWere) {
  ScratchDir dir;
  // One signal is ignored and SIGINT is left at its default, so both settings can be checked after
  // four writes in a row.
  signal(SIGHUP, SIG_IGN);
  std::string error;
  for (const char* name : {"a", "b", "c", "d"}) {
    EXPECT_TRUE(tool::write_file(dir.file(name), name, error)) << error;
    EXPECT_EQ(name, read_file(dir.file(name)));
  }
  EXPECT_EQ("a b c d ", names_in(dir.path()));
  struct sigaction now;
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(SIG_DFL, now.sa_handler);
  sigaction(SIGHUP, nullptr, &now);
  EXPECT_EQ(SIG_IGN, now.sa_handler);
  // An ignored signal stays ignored across fork, and the test that kills a child with SIGHUP needs
  // it to take effect.
  signal(SIGHUP, SIG_DFL);
}

TEST(WriteFileDeathTest, FileAnOrdinaryUserCannotOpenIsRefused) {
  ScratchDir dir;
  chmod(dir.path().c_str(), 0777);
  const std::string out = dir.file("out");
  testing_support::write_file(out, "old\n");
  chmod(out.c_str(), 0444);
  EXPECT_EXIT(
      {
        // Root opens any file for writing; the refusal is an ordinary
        // user's, so root tests it as nobody.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
          _exit(3);
        }
        // A new file before it in the set is not made either.
        std::string error;
        const bool written = tool::write_files(
            {{dir.file("first"), "first\n"}, {out, "new\n"}}, error);
        std::fprintf(stderr, "%s\n", error.c_str());
        _exit(written ? 0 : 2);
      },
      testing::ExitedWithCode(2), "^cannot write .*/out: Permission denied\n$");
  EXPECT_EQ("old\n", read_file(out));
  EXPECT_EQ("out ", names_in(dir.path()));
}

TEST(WriteFileDeathTest, FailedWriteRemovesTheTemporaryFile) {
  ScratchDir dir;
  const std::string out = dir.file("out");
  testing_support::write_file(out, "old\n");
  // The limit and the ignored signal hold only in the child. By default SIGXFSZ would kill it;
  // when ignored, the write past four bytes fails with "File too large" instead. Status 2 stands
  // for exactly that error, 3 for another one and 0 for a write that succeeded.
  EXPECT_EXIT(
      {
        // A file size limit makes the write into the temporary file fail.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit;
        limit.rlim_cur = limit.rlim_max = 4;
        setrlimit(RLIMIT_FSIZE, &limit);
        // The limit holds for standard error too: the status tells.
        std::string error;
        const bool written =
            tool::write_file(out, "longer than four bytes\n", error);
        _exit(written                                               ? 0
              : error == "cannot write " + out + ": File too large" ? 2
                                                                    : 3);
      },
      testing::ExitedWithCode(2), "");
  EXPECT_EQ("old\n", read_file(out));
  EXPECT_EQ("out ", names_in(dir.path()));
}

// The hook takes no arguments, so the pipe's write end reaches it through this global, which is
// set only in the child.
int hook_pipe = -1;

// Tells the parent that the temporary file holds the text, then waits.
void stop_mid_write() {
  if (write(hook_pipe, "x", 1) != 1) _exit(4);
  // pause returns after a handled signal; the loop keeps the child from going on with the write.
  for (;;) pause();
}

// The parent waits for the hook's byte, looks at the directory, sends the signal and checks the
// remains. In the sorted listing "." comes before "o", so the temporary file's name must stand at
// position 0.
TEST(WriteFileTest, SignalMidWriteRemovesTheTemporaryFileAndEndsTheRun) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    ScratchDir dir;
    const std::string out = dir.file("out");
    testing_support::write_file(out, "old\n");
    int ends[2];
    ASSERT_EQ(0, pipe(ends));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ends[0]);
      hook_pipe = ends[1];
      tool::set_write_hook(stop_mid_write);
      std::string error;
      tool::write_file(out, std::string(100000, 'n'), error);
      // Reached only if the write returns, and then WIFSIGNALED is false in the parent.
      _exit(5);
    }
    // With its own copy of the write end open, the parent would wait forever in read if the child
    // died early; closed, read returns 0 and the assertion fails.
    close(ends[1]);
    char byte = 0;
    ASSERT_EQ(1, read(ends[0], &byte, 1));
    close(ends[0]);
    // Mid-write the directory holds the temporary file beside the old one.
    EXPECT_EQ(0u, names_in(dir.path()).find(".out."));
    kill(child, signal_number);
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    // The child must die of the signal itself, not exit with a status after cleaning up, so that
    // its parent can see what ended it.
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(signal_number, WTERMSIG(status));
    EXPECT_EQ("old\n", read_file(out));
    EXPECT_EQ("out ", names_in(dir.path()));
  }
}

int hook_calls = 0;

// Stops at the second file's temporary file, as stop_mid_write does.
void stop_at_second_file() {
  if (++hook_calls == 2) stop_mid_write();
}

// The parent's side of a child that stops in a hook: waits for the hook's
// byte, then sends the signal; the child's status.
int signal_when_stopped(pid_t child, int ends[2], int signal_number) {
  close(ends[1]);
  char byte = 0;
  if (read(ends[0], &byte, 1) != 1) return -1;
  close(ends[0]);
  kill(child, signal_number);
  int status = 0;
  return waitpid(child, &status, 0) == child ? status : -1;
}

// Writes a, b and c (b there before) in a child whose hook, set by `set`,
// stops it, then sends it `signal_number`; the child's status, or -1.
int write_set_signalled(const ScratchDir& dir, void (*set)(void (*)()),
                        void (*hook)(), int signal_number) {
  testing_support::write_file(dir.file("b"), "old b\n");
  int ends[2];
  if (pipe(ends) != 0) return -1;
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    close(ends[0]);
    hook_pipe = ends[1];
    set(hook);
    std::string error;
    tool::write_files({{dir.file("a"), "new a\n"},
                       {dir.file("b"), "new b\n"},
                       {dir.file("c"), "new c\n"}},
                      error);
    _exit(5);
  }
  return signal_when_stopped(child, ends, signal_number);
}

TEST(WriteFileTest, SignalMidSetRemovesEveryTemporaryFile) {
  ScratchDir dir;
  const int status = write_set_signalled(dir, tool::set_write_hook,
                                         stop_at_second_file, SIGTERM);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(SIGTERM, WTERMSIG(status));
  EXPECT_EQ("b ", names_in(dir.path()));
  EXPECT_EQ("old b\n", read_file(dir.file("b")));
}

// Tells the parent that the first rename is done, and raises the signal
// itself too, so that one is surely pending while the renames go on.
void signal_between_renames() {
  if (++hook_calls > 1) return;
  if (write(hook_pipe, "x", 1) != 1) _exit(4);
  raise(SIGTERM);
}

TEST(WriteFileTest, SignalDuringTheRenamesEndsTheRunOnceAllAreInPlace) {
  ScratchDir dir;
  const int status = write_set_signalled(dir, tool::set_rename_hook,
                                         signal_between_renames, SIGINT);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ("a b c ", names_in(dir.path()));
  for (const char* name : {"a", "b", "c"}) {
    EXPECT_EQ(std::string("new ") + name + "\n", read_file(dir.file(name)));
  }
}

}  // namespace
