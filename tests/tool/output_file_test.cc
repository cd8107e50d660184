// Each tool's output file written through the shared writer, in runs of the
// real binaries: a device is kept, a file the user could not open for
// writing is refused, setuid is not copied, a dangling link creates its file.
// zarn-fit's file here is the point file, the first of the four it writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "run_tool.h"
#include "scratch.h"

namespace {

using testing_support::read_file;
using testing_support::RunOptions;
using testing_support::ScratchDir;
using testing_support::ToolRun;
using testing_support::write_file;

struct Tool {
  const char* name;
  const char* binary;
  std::function<void(const ScratchDir&)> inputs;
  std::function<std::vector<std::string>(const std::string& out)> args;
  // What the tool adds to the name `args` is given: the file it writes is
  // out + suffix.
  const char* suffix = "";
};

const Tool kTools[] = {
    {"zarn-points", ZARN_POINTS_BINARY,
     [](const ScratchDir& d) { write_file(d.file("g.txt"), "0 1\n2 3\n"); },
     [](const std::string& out) {
       return std::vector<std::string>{"-o", out, "g.txt"};
     }},
    {"zarn-check", ZARN_CHECK_BINARY,
     [](const ScratchDir& d) {
       write_file(d.file("points.dat"), "3\n0 0\n1 2\n2 1\n");
       const ToolRun made = testing_support::run_tool(
           ZARN_BINARY, {}, d.path(), "points.dat\npic.tex\n1\n10 10\n0\n0\n");
       ASSERT_EQ(0, made.exit_code) << made.err;
     },
     [](const std::string& out) {
       return std::vector<std::string>{"--points", "points.dat", "--put-points",
                                       out, "pic.tex"};
     }},
    {"zarn-fit", ZARN_FIT_BINARY,
     [](const ScratchDir& d) {
       write_file(d.file("g.csv"), "x,y\n0,1\n1,2\n2,2.5\n3,2.7\n");
     },
     [](const std::string& out) {
       return std::vector<std::string>{"-o", out, "g.csv"};
     },
     ".dat"},
};

mode_t mode_of(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// `out` names the file; `setup` and `after` get its path, `target`, in the
// scratch directory.
struct Case {
  const char* what;
  std::function<void(const std::string& target)> setup;
  std::string out;  // the file the tool is to write
  bool as_nobody;
  const char* refusal;  // after "TOOL: cannot write OUT: "; nullptr: written
  std::function<void(const std::string& target, const std::string& written)>
      after;
};

TEST(OutputFileTest, EveryToolWritesItsFileByTheSameRules) {
  const auto old_file = [](mode_t mode) {
    return [=](const std::string& target) {
      write_file(target, "old\n");
      ASSERT_EQ(0, chmod(target.c_str(), mode));
    };
  };
  std::vector<Case> cases = {
      {"a file of mode 444, as an ordinary user", old_file(0444), "out", true,
       "Permission denied",
       [](const std::string& target, const std::string&) {
         EXPECT_EQ("old\n", read_file(target));
         EXPECT_EQ(S_IFREG | 0444u, mode_of(target));
       }},
      {"setuid and setgid are not copied", old_file(06755), "out", false,
       nullptr,
       [](const std::string& target, const std::string& written) {
         EXPECT_EQ(written, read_file(target));
         EXPECT_EQ(S_IFREG | 0755u, mode_of(target));
       }},
      {"a dangling link creates its file",
       [](const std::string& target) {
         ASSERT_EQ(0, symlink("made", target.c_str()));
       },
       "out", false, nullptr,
       [](const std::string& target, const std::string& written) {
         const std::string made =
             target.substr(0, target.rfind('/') + 1) + "made";
         EXPECT_EQ(written, read_file(made));
         EXPECT_TRUE(S_ISLNK(mode_of(target)));
       }},
      {"a directory",
       [](const std::string& target) {
         ASSERT_EQ(0, mkdir(target.c_str(), 0755));
       },
       "out", false, "Is a directory",
       [](const std::string& target, const std::string&) {
         EXPECT_TRUE(S_ISDIR(mode_of(target)));
       }},
  };
  if (geteuid() == 0) {
    cases.push_back(
        {"a character device made here",
         [](const std::string& target) {
           ASSERT_EQ(0, mknod(target.c_str(), S_IFCHR | 0666, makedev(1, 3)));
         },
         "fakenull", false, nullptr,
         [](const std::string& target, const std::string&) {
           struct stat st;
           ASSERT_EQ(0, lstat(target.c_str(), &st));
           EXPECT_TRUE(S_ISCHR(st.st_mode));
           EXPECT_EQ(makedev(1, 3), st.st_rdev);
         }});
  }
  for (const Tool& tool : kTools) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(tool.name) + ": " + c.what);
      ScratchDir dir;
      ASSERT_EQ(0, chmod(dir.path().c_str(), 0777));
      tool.inputs(dir);
      const ToolRun reference = testing_support::run_tool(
          tool.binary, tool.args("ref"), dir.path(), "");
      ASSERT_EQ("", reference.err);
      const std::string written = read_file(dir.file("ref") + tool.suffix);
      ASSERT_NE("", written);
      const std::string target = dir.file(c.out) + tool.suffix;
      if (c.setup) c.setup(target);
      RunOptions options;
      options.as_nobody = c.as_nobody;
      const ToolRun run = testing_support::run_tool(
          tool.binary, tool.args(c.out), dir.path(), "", options);
      if (c.refusal != nullptr) {
        EXPECT_EQ(std::string(tool.name) + ": cannot write " + c.out +
                      tool.suffix + ": " + c.refusal + "\n",
                  run.err);
        EXPECT_EQ(2, run.exit_code);
      } else {
        EXPECT_EQ(reference.err, run.err);
        EXPECT_EQ(reference.exit_code, run.exit_code);
      }
      c.after(target, written);
    }
  }
}

std::string listing(const std::string& dir) {
  const ToolRun ls = testing_support::run_tool("/bin/ls", {"-A"}, dir, "");
  return ls.out;
}

// zarn-fit writes its files all or none: a target that cannot be written,
// wherever it stands among them, leaves every file as it was.
TEST(OutputFileTest, ZarnFitWritesAllItsFilesOrNone) {
  struct FitCase {
    const char* blocked;  // the target made unwritable
    const char* how;      // directory, loop or 444 (written as nobody)
    std::vector<std::string> data;
    const char* refusal;
  };
  const std::vector<std::string> one = {"two.txt"};
  const std::vector<std::string> two = {"two.txt", "three.txt"};
  const std::vector<FitCase> cases = {
      {"f.dat", "directory", one, "Is a directory"},
      {"f.tex", "directory", one, "Is a directory"},
      {"f.replies", "loop", one, "Too many levels of symbolic links"},
      {"f-figure.tex", "directory", one, "Is a directory"},
      {"f-figure.tex", "444", one, "Permission denied"},
      {"f-2.tex", "directory", two, "Is a directory"},
      {"f-figure.tex", "directory", two, "Is a directory"},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(std::string(c.blocked) + " a " + c.how + " with " +
                 std::to_string(c.data.size()) + " data files");
    ScratchDir dir;
    ASSERT_EQ(0, chmod(dir.path().c_str(), 0777));
    write_file(dir.file("two.txt"), "0 1\n1 2\n");
    write_file(dir.file("three.txt"), "0 1\n1 0\n2 1\n");
    // The files of a run before, which the refused run leaves as they are.
    std::vector<std::string> args = {"-o", "f"};
    args.insert(args.end(), c.data.begin(), c.data.end());
    ASSERT_EQ(0,
              testing_support::run_tool(ZARN_FIT_BINARY, args, dir.path(), "")
                  .exit_code);
    const std::string target = dir.file(c.blocked);
    RunOptions options;
    if (std::string(c.how) == "444") {
      // Nobody may write every other file of the run.
      for (const char* name : {"f.dat", "f.tex", "f.replies"}) {
        ASSERT_EQ(0, chmod(dir.file(name).c_str(), 0666));
      }
      ASSERT_EQ(0, chmod(target.c_str(), 0444));
      options.as_nobody = true;
    } else {
      ASSERT_EQ(0, remove(target.c_str()));
      if (std::string(c.how) == "loop") {
        ASSERT_EQ(0, symlink(c.blocked, target.c_str()));
      } else {
        ASSERT_EQ(0, mkdir(target.c_str(), 0755));
      }
    }
    // The run's old files marked, so that a file written anew shows.
    std::vector<std::string> marked;
    for (const char* name : {"f.dat", "f-1.dat", "f-2.replies"}) {
      if (name != std::string(c.blocked) &&
          testing_support::exists(dir.file(name))) {
        write_file(dir.file(name), "old\n");
        marked.push_back(name);
      }
    }
    const std::string before = listing(dir.path());
    const ToolRun run = testing_support::run_tool(ZARN_FIT_BINARY, args,
                                                  dir.path(), "", options);
    EXPECT_EQ(std::string("zarn-fit: cannot write ") + c.blocked + ": " +
                  c.refusal + "\n",
              run.err);
    EXPECT_EQ("", run.out);
    EXPECT_EQ(2, run.exit_code);
    EXPECT_EQ(before, listing(dir.path()));
    for (const std::string& name : marked) {
      EXPECT_EQ("old\n", read_file(dir.file(name))) << name;
    }
  }
}

// /dev/stdout is written in place: the file comes out on standard output,
// before what the tool prints there itself. (zarn-fit takes a name to which
// it adds its suffixes.)
TEST(OutputFileTest, DevStdoutIsStandardOutput) {
  for (const Tool& tool : kTools) {
    if (*tool.suffix != '\0') continue;
    SCOPED_TRACE(tool.name);
    ScratchDir dir;
    tool.inputs(dir);
    const ToolRun reference = testing_support::run_tool(
        tool.binary, tool.args("ref"), dir.path(), "");
    const ToolRun run = testing_support::run_tool(
        tool.binary, tool.args("/dev/stdout"), dir.path(), "");
    EXPECT_EQ(read_file(dir.file("ref")) + reference.out, run.out);
    EXPECT_EQ(reference.err, run.err);
    EXPECT_EQ(reference.exit_code, run.exit_code);
  }
}

}  // namespace
