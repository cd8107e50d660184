// Runs of the real zarn-points binary in scratch directories: standard
// output, standard error, exit status and every file of the directory
// compared byte for byte.
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "run_tool.h"
#include "scratch.h"
#include "test_random.h"
#include "version_notice.h"

namespace {

using Files = std::map<std::string, std::string>;
using testing_support::ScratchDir;

// Every file of `dir` with its contents; a symbolic link as "-> target".
Files files_in(const std::string& dir) {
  // The map is keyed by name, so the order in which readdir gives the entries does not matter when
  // two maps are compared. Only the top level is read: a subdirectory is neither a link nor a
  // regular file, so it is left out, as "." and ".." are. A directory that cannot be opened gives
  // an empty map.
  Files files;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return files;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    const std::string path = dir + "/" + name;
    struct stat st;
    // lstat looks at the link itself; stat would follow it and a link would be listed with the
    // contents of its target.
    if (::lstat(path.c_str(), &st) != 0) continue;
    if (S_ISLNK(st.st_mode)) {
      char target[4096];
      // readlink puts no NUL after the target, so the string is built from the length returned; a
      // failure, -1, gives an empty target.
      const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
      files[name] = "-> " + std::string(target, n > 0 ? std::size_t(n) : 0);
    } else if (S_ISREG(st.st_mode)) {
      files[name] = testing_support::read_file(path);
    }
  }
  ::closedir(d);
  return files;
}

// The keys are bare names, joined to the scratch path here, so that the same map can later be
// compared with what files_in gives.
void put_files(const ScratchDir& dir, const Files& files) {
  for (const auto& f : files)
    testing_support::write_file(dir.file(f.first), f.second);
}

// The arguments name files relative to the scratch directory, which is why the messages expected
// below hold plain names such as d.txt and no scratch path.
testing_support::ToolRun zarn_points(const ScratchDir& dir,
                                     const std::vector<std::string>& args,
                                     const std::string& input = "") {
  return testing_support::run_tool(ZARN_POINTS_BINARY, args, dir.path(), input);
}

// The point file `text` holds the points (x, y) for the x's given, with y
// within `tolerance` of offset + slope x.
void datafile_points_near(const std::string& text, const std::vector<int>& x,
                          double offset, double slope, double tolerance) {
  // The count on the first line is asserted before any point is read. A failed ASSERT returns from
  // this helper alone, so the calling test goes on with its next line.
  std::istringstream in(text);
  std::size_t count = 0;
  in >> count;
  ASSERT_EQ(x.size(), count) << text;
  for (int want : x) {
    // Both start at zero, so a point that cannot be read is compared as 0 and not as an
    // indeterminate value.
    double px = 0, py = 0;
    in >> px >> py;
    // The x's are small whole numbers, which a double holds exactly, so they are compared without
    // a tolerance; only y comes from a fit.
    EXPECT_EQ(want, px);
    EXPECT_NEAR(offset + slope * want, py, tolerance);
  }
}

// n points (i, 2i), one a line.
std::string counted_points(int n) {
  // The lines are already in the form in which the program writes points, so one string serves
  // both as a data file and, after a count line, as the expected output. counted_points(2) is "0
  // 0\n1 2\n".
  std::string s;
  for (int i = 0; i < n; ++i) {
    s += std::to_string(i) + " " + std::to_string(2 * i) + "\n";
  }
  return s;
}

// The tables below fill this by position, so a field added or moved here shifts the meaning of
// every braced case, and of the two helpers that build cases.
struct Case {
  std::string what;
  Files files;  // in the directory before the run, and unchanged after it
  std::vector<std::string> args;
  std::string input;  // standard input
  std::string out;
  std::string err;
  // 0 when a point file was written, 1 when the data rows are at fault, 2 for bad usage, a file
  // that cannot be read or written, a line that is too long, or a separator and decimal mark that
  // cannot be told.
  int status;
};

// Runs one case in a scratch directory of its own, so no case sees the files of another. The
// checks are EXPECTs, so a failing case reports output, messages, status and files together, and
// the cases after it still run.
void expect_run(const Case& c) {
  SCOPED_TRACE(c.what);
  ScratchDir dir;
  put_files(dir, c.files);
  const testing_support::ToolRun run = zarn_points(dir, c.args, c.input);
  EXPECT_EQ(c.out, run.out);
  EXPECT_EQ(c.err, run.err);
  EXPECT_EQ(c.status, run.exit_code);
  // Comparing the whole directory catches a changed data file as well as any file left behind,
  // such as a partly written point file.
  EXPECT_EQ(c.files, files_in(dir.path()));
}

// The note names d.txt, so a case that expects it must give its data file that name.
const char kNote[] =
    "zarn-points: d.txt: note: x descends; the points are written in "
    "ascending order\n";

// The data rows come in many spellings, but the output has a single form: the count, then x and y
// with one blank between them, ascending in x, each number in the shortest form that reads back as
// the same double. Notes go to standard error and leave the status at 0.
TEST(ZarnPointsTest, DataFilesBecomePointFiles) {
  // Kept place k is k * 2001 / 2000 rounded to the nearest index, halves up. k = 999 gives
  // 999.4995 and so 999, while k = 1000 gives 1000.5 and so 1001; index 1000 is the one passed
  // over.
  std::string thinned = "2001\n";  // 2002 points less the one at index 1000
  for (int i = 0; i < 2002; ++i) {
    if (i != 1000)
      thinned += std::to_string(i) + " " + std::to_string(2 * i) + "\n";
  }
  const Case cases[] = {
      {"comment and header lines, y from column 3",
       {{"scan.csv",
         "# scan 3\ntime,voltage,current\n0.0,1.02,0.5\n0.5,1.10,0.75\n\n"
         "1.0,1.31,1.25\n"}},
       {"-y", "3", "scan.csv"},
       "",
       "3\n0 0.5\n0.5 0.75\n1 1.25\n",
       "",
       0},
      {"blanks, tabs, CRLF, no line end at the end, columns swapped",
       {{"d.txt", "% t v\r\n  1\t10\r\n2   20  \r\n3\t\t30"}},
       {"-x", "2", "-y1", "d.txt"},
       "",
       "3\n10 1\n20 2\n30 3\n",
       "",
       0},
      {"decimal comma, semicolons, told from the file",
       {{"d.txt", "t;v\n0;1,5\n0,5;-2,25e1\n1;3,\n"}},
       {"d.txt"},
       "",
       "3\n0 1.5\n0.5 -22.5\n1 3\n",
       "zarn-points: d.txt: note: read as semicolon-separated with decimal "
       "commas\n",
       0},
      {"decimal commas, semicolons, a separator given",
       {{"d.txt", "t;v\n0,5;1,5\n0,75;2,5\n"}},
       {"--separator=;", "d.txt"},
       "",
       "2\n0.5 1.5\n0.75 2.5\n",
       "zarn-points: d.txt: note: read with decimal commas\n",
       0},
      {"decimal comma, blanks",
       {{"d.txt", "0 1,5\n1 2,5\n"}},
       {"d.txt", "--decimal-comma"},
       "",
       "2\n0 1.5\n1 2.5\n",
       "",
       0},
      {"byte order mark",
       {{"d.txt",
         "\xEF\xBB\xBF"
         "0,1\n1,2\n"}},
       {"d.txt"},
       "",
       "2\n0 1\n1 2\n",
       "",
       0},
      {"plain decimal forms",
       {{"d.txt", "-1.5 .5\n3. 1e-3\n1E+03 +2\n"}},
       {"d.txt"},
       "",
       "3\n-1.5 0.5\n3 0.001\n1000 2\n",
       "",
       0},
      {"shortest forms that read back",
       {{"d.txt",
         "1.0E-300 -0.0\n0.10 4.9406564584124654e-324\n"
         "2.50000 0.30000000000000004\n1e21 100\n"}},
       {"d.txt"},
       "",
       "4\n1e-300 -0\n0.1 5e-324\n2.5 0.30000000000000004\n1e+21 100\n",
       "",
       0},
      {"standard input without FILE",
       {},
       {},
       "0 0\n1 1\n",
       "2\n0 0\n1 1\n",
       "",
       0},
      {"standard input as -", {}, {"-"}, "0 0\n1 1\n", "2\n0 0\n1 1\n", "", 0},
      {"output - is standard output",
       {{"d.txt", "0 0\n1 1\n"}},
       {"-o", "-", "d.txt"},
       "",
       "2\n0 0\n1 1\n",
       "",
       0},
      {"a file named like an option, after --",
       {{"-x.dat", "0 0\n1 1\n"}},
       {"--", "-x.dat"},
       "",
       "2\n0 0\n1 1\n",
       "",
       0},
      {"descending x",
       {{"d.txt", "3 30\n2 20\n1 10\n"}},
       {"d.txt"},
       "",
       "3\n1 10\n2 20\n3 30\n",
       kNote,
       0},
      {"--max 3 of 5",
       {{"d.txt", "0 0\n1 1\n2 4\n3 9\n4 16\n"}},
       {"--max", "3", "d.txt"},
       "",
       "3\n0 0\n2 4\n4 16\n",
       "",
       0},
      {"--max=3 of 6, halves rounded up",
       {{"d.txt", "0 0\n1 1\n2 4\n3 9\n4 16\n5 25\n"}},
       {"--max=3", "d.txt"},
       "",
       "3\n0 0\n3 9\n5 25\n",
       "",
       0},
      {"--max above the count",
       {{"d.txt", "0 0\n1 1\n2 4\n"}},
       {"--max", "10", "d.txt"},
       "",
       "3\n0 0\n1 1\n2 4\n",
       "",
       0},
      {"--max on descending x: chosen in file order, then turned",
       {{"d.txt", "5 25\n4 16\n3 9\n2 4\n1 1\n0 0\n"}},
       {"--max", "3", "d.txt"},
       "",
       "3\n0 0\n2 4\n5 25\n",
       kNote,
       0},
      {"2001 points",
       {{"d.txt", counted_points(2001)}},
       {"d.txt"},
       "",
       "2001\n" + counted_points(2001),
       "",
       0},
      {"missing values skipped, with a note",
       {{"co2.csv",
         "date,ppm\n1,NA\n2,315\n3,\n4,NaN\nnan,1\n5,316\n,2\n6,317\n"
         "7,NA\n"}},
       {"co2.csv"},
       "",
       "3\n2 315\n5 316\n6 317\n",
       "zarn-points: co2.csv: note: 6 rows with a missing value (empty, NA or "
       "NaN) skipped: lines 2, 4, 5, 6, 8, ...\n",
       0},
      {"one missing value, descending",
       {{"d.txt", "2 1\n1.5 NA\n1 2\n"}},
       {"d.txt"},
       "",
       "2\n1 2\n2 1\n",
       "zarn-points: d.txt: note: 1 row with a missing value (empty, NA or "
       "NaN) skipped: line 2\n" +
           std::string(kNote),
       0},
      {"dates as decimal years",
       {{"d.txt",
         "when,value\n2023-01-01,1\n2023-07-02T12:00,2\n20240101,3\n"
         "2024-07-02 00:00:00,4\n"}},
       {"--x-date", "d.txt"},
       "",
       "4\n2023 1\n2023.5 2\n2024 3\n2024.5 4\n",
       "",
       0},
      {"2002 points, --max 2001",
       {{"d.txt", counted_points(2002)}},
       {"--max", "2001", "d.txt"},
       "",
       thinned,
       "",
       0},
  };
  for (const Case& c : cases) expect_run(c);
}

// Builds a case that must end with status 1 and nothing on standard output. The message is given
// without the program's name and the line end, which are added here; the position, such as
// d.txt:3, is part of the message.
Case data_error(const char* what, const std::string& data,
                std::vector<std::string> options, const std::string& message) {
  // The file name goes last, so an option with a separate value must bring that value along:
  // {"-y", "3"} runs as -y 3 d.txt. After a bare --smooth the name is still the data file, as that
  // option takes its value only after an equals sign.
  options.push_back("d.txt");
  return {what,    {{"d.txt", data}},
          options, "",
          "",      "zarn-points: " + message + "\n",
          1};
}

TEST(ZarnPointsTest, ErrorsInTheDataWriteNothing) {
  std::vector<Case> cases;
  // Each text stands in the third line, after a header and one good row, so it can no longer pass
  // as part of a header. The first three begin with a valid number, which shows that a field must
  // be a number to its end; the last two are not among the spellings of a missing value, so the
  // row is not skipped.
  for (const char* bad : {"2*10", "5+2", "2020-01-05", "inf", "N/A"}) {
    cases.push_back(data_error(bad, std::string("t v\n0 1\n1 ") + bad + "\n",
                               {},
                               std::string("d.txt:3: column 2 (y) is not a "
                                           "number: '") +
                                   bad + "'"));
  }
  // Longer than the 40 bytes of a field that a message quotes, so that the cut and its dots
  // appear.
  const std::string long_field(45, 'a');
  // Two kinds of case need their numbers. A cut after 40 bytes would split a two-byte character
  // that follows 39 letters, so only the 39 are quoted; after 38 letters it fits exactly and is
  // kept. For --smooth, x from -1.79e308 to 1.79e308 has a range of 3.58e308, above the largest
  // double, about 1.798e308; x to 1e300 has a range that fits, but its cube, about 1e900, does
  // not. The cases spelled out in full are those that data_error cannot express: status 2, or data
  // from standard input.
  const Case more[] = {
      data_error("a header after the data", "x y\n0 1\nx y\n1 2\n", {},
                 "d.txt:3: column 1 (x) is not a number: 'x'"),
      data_error("a long field, cut short", "0 1\n1 " + long_field + "\n", {},
                 "d.txt:2: column 2 (y) is not a number: '" +
                     long_field.substr(0, 40) + "...'"),
      // The cut falls before a character of two bytes at bytes 40 and 41,
      // and of three at 39 to 41, never inside it.
      data_error(
          "a long field cut before a character of two bytes",
          "0 1\n1 " + std::string(39, 'a') + "\xC3\xA9" + long_field + "\n", {},
          "d.txt:2: column 2 (y) is not a number: '" + std::string(39, 'a') +
              "...'"),
      data_error(
          "a long field cut before a character of three bytes",
          "0 1\n1 " + std::string(38, 'a') + "\xE2\x82\xAC" + long_field + "\n",
          {},
          "d.txt:2: column 2 (y) is not a number: '" + std::string(38, 'a') +
              "...'"),
      data_error(
          "a long field cut after a character of two bytes",
          "0 1\n1 " + std::string(38, 'a') + "\xC3\xA9" + long_field + "\n", {},
          "d.txt:2: column 2 (y) is not a number: '" + std::string(38, 'a') +
              "\xC3\xA9...'"),
      data_error("a missing column", "0 1\n1\n", {},
                 "d.txt:2: no column 2 (y): the line has 1 column"),
      data_error("a missing column 3", "0 1 2\n1 2\n", {"-y", "3"},
                 "d.txt:2: no column 3 (y): the line has 2 columns"),
      data_error("an empty field, --strict", "0,1\n1,,3\n", {"--strict"},
                 "d.txt:2: column 2 (y) is empty"),
      data_error("NA, --strict", "0 1\n1 NA\n2 2\n", {"--strict"},
                 "d.txt:2: column 2 (y) is not a number: 'NA'"),
      data_error("one point left by missing values", "0,1\n1,\n", {},
                 "d.txt:1: only one data line; a point file needs at least 2 "
                 "points"),
      data_error("a number where a date should be", "2024-01-01 1\n2024.5 2\n",
                 {"--x-date"}, "d.txt:2: column 1 (x) is not a date: '2024.5'"),
      data_error("the same date twice", "20240101 1\n2024-01-01T00:00 2\n",
                 {"--x-date"},
                 "d.txt: lines 1 and 2: x is 2024 on both; x must be strictly "
                 "ascending or strictly descending"),
      {"decimal commas that split the fields",
       {{"d.txt", "t,v\n0,5,1\n0,75,2\n"}},
       {"d.txt"},
       "",
       "",
       "zarn-points: d.txt: cannot tell the separator and the decimal mark: "
       "line 2 reads as '0', '5', '1' (comma-separated with decimal points), "
       "3 fields below a header of 2 names (line 1): its commas may be "
       "decimal marks, which a comma-separated file must quote; --separator, "
       "--decimal-comma or --decimal-point says which\n",
       2},
      data_error("decimal commas that split the fields, no header",
                 "0,5,1\n0,75,2\n", {},
                 "d.txt: lines 1 and 2: x is 0 on both; x must be strictly "
                 "ascending or strictly descending; a decimal comma in a "
                 "comma-separated file must be quoted (\"0,5\")"),
      data_error("a decimal comma that splits a field",
                 "t,v\n1,2\n2,5,5\n3,4\n", {},
                 "d.txt:3: the line has 3 fields, the data lines 2; a decimal "
                 "comma in a comma-separated file must be quoted (\"0,5\")"),
      data_error("a number out of range", "0 1\n1 1e400\n", {},
                 "d.txt:2: column 2 (y) is beyond the range of a double: "
                 "'1e400'"),
      data_error("no data line", "time value\n1\n2\n", {},
                 "d.txt: no data line with numbers in column 1 (x) and "
                 "column 2 (y); the first line (line 1) has 2 columns"),
      data_error("no data line in column 4", "# c\n\n0 1 2\n", {"-x", "4"},
                 "d.txt: no data line with numbers in column 4 (x) and "
                 "column 2 (y); the first line (line 3) has 3 columns"),
      data_error("no data line in one column for both", "a b\n",
                 {"-x", "3", "-y", "3"},
                 "d.txt: no data line with numbers in column 3 (x and y); "
                 "the first line (line 1) has 2 columns"),
      data_error("decimal points with --decimal-comma", "0.5;1,5\n",
                 {"--decimal-comma"},
                 "d.txt: no data line with numbers in column 1 (x) and "
                 "column 2 (y); the first line (line 1) has 2 columns"),
      data_error("only comments", "# a\n\n% b\n", {},
                 "d.txt: no data line with numbers in column 1 (x) and "
                 "column 2 (y); the file holds only empty lines and comments"),
      data_error("an empty file", "", {},
                 "d.txt: no data line with numbers in column 1 (x) and "
                 "column 2 (y); the file is empty"),
      data_error("one point", "# c\n0 1\n", {},
                 "d.txt:2: only one data line; a point file needs at least 2 "
                 "points"),
      data_error("a repeated x", "0 0\n1 1\n1 2\n", {},
                 "d.txt: lines 2 and 3: x is 1 on both; x must be strictly "
                 "ascending or strictly descending"),
      data_error("x falls after rising", "0 0\n# c\n2 1\n1 2\n", {},
                 "d.txt: lines 3 and 4: x falls from 2 to 1 after rising; x "
                 "must be strictly ascending or strictly descending"),
      data_error("x rises after falling", "3 0\n2 0\n2.5 0\n", {},
                 "d.txt: lines 2 and 3: x rises from 2 to 2.5 after falling; "
                 "x must be strictly ascending or strictly descending"),
      data_error("a repeated x with a decimal comma", "1,5;0\n1,5;1\n",
                 {"--decimal-comma"},
                 "d.txt: lines 1 and 2: x is 1,5 on both; x must be strictly "
                 "ascending or strictly descending"),
      data_error("x too close together to smooth", "0 0\n1e-300 1\n1 2\n",
                 {"--smooth"},
                 "d.txt: --smooth cannot fit these rows: x values lie too "
                 "close together for the range of x"),
      data_error("x beyond what a double holds, smoothed",
                 "-1.79e308 1\n0 2\n1.79e308 3\n", {"--smooth"},
                 "d.txt: --smooth cannot fit these rows: the range of x "
                 "exceeds the largest number a double holds"),
      data_error("lambda beyond what a double holds",
                 "-1e300 1\n0 2\n1e300 3\n", {"--smooth"},
                 "d.txt: --smooth cannot choose lambda for these rows: in "
                 "units of x cubed it lies beyond the numbers a double holds; "
                 "give x in other units"),
      data_error("2002 points", counted_points(2002), {},
                 "d.txt: 2002 points, more than the 2001 that a point file "
                 "holds; --max N keeps N of them, evenly spread (N from 2 to "
                 "2001)"),
      {"standard input",
       {},
       {},
       "0 1\nbad\n",
       "",
       "zarn-points: standard input:2: column 1 (x) is not a number: 'bad'\n",
       1},
  };
  // The generated cases and the table are joined so that one loop runs them all under the same
  // checks.
  cases.insert(cases.end(), std::begin(more), std::end(more));
  for (const Case& c : cases) expect_run(c);
}

// Builds a case that must end with status 2 and the hint to try --help. The message doubles as the
// name of the case. A good d.txt is put in the directory, so a run that names it can fail only for
// its arguments.
Case usage_error(std::vector<std::string> args, const std::string& message) {
  return {message, {{"d.txt", "0 0\n1 1\n"}},
          args,    "",
          "",      "zarn-points: " + message + "\nTry 'zarn-points --help'.\n",
          2};
}

TEST(ZarnPointsTest, BadUsage) {
  // An option name must match whole: --maximum=3 and --smoothly are not taken for --max and
  // --smooth with something after them. An option that needs a value takes the next argument
  // whatever it looks like, so --max -5 complains of the value '-5' and not of an unknown option.
  // The limits of --max are tried from just outside, with 1 and 2002.
  const Case cases[] = {
      usage_error({"--frobnicate", "d.txt"}, "unknown option '--frobnicate'"),
      usage_error({"-q"}, "unknown option '-q'"),
      usage_error({"--maximum=3"}, "unknown option '--maximum=3'"),
      usage_error({"-o"}, "option -o needs a value"),
      usage_error({"d.txt", "--max"}, "option --max needs a value"),
      usage_error({"-x", "0", "d.txt"},
                  "-x needs a column number (1 or more) or name, not '0'"),
      usage_error({"-y", ""},
                  "-y needs a column number (1 or more) or name, not ''"),
      usage_error({"-x", "99999999999"},
                  "-x needs a column number (1 or more) or name, not "
                  "'99999999999'"),
      usage_error({"--separator", "|", "d.txt"},
                  "--separator needs ',', ';', 'tab' or 'blanks', not '|'"),
      usage_error({"--separator"}, "option --separator needs a value"),
      usage_error({"--max", "1", "d.txt"},
                  "--max needs a number from 2 to 2001, not '1'"),
      usage_error({"--max=2002"},
                  "--max needs a number from 2 to 2001, not '2002'"),
      usage_error({"--max="}, "--max needs a number from 2 to 2001, not ''"),
      usage_error({"--max", "-5"},
                  "--max needs a number from 2 to 2001, not '-5'"),
      usage_error({"--smooth=0", "d.txt"},
                  "--smooth needs a positive number, not '0'"),
      usage_error({"--smooth=", "d.txt"},
                  "--smooth needs a positive number, not ''"),
      usage_error({"--smooth=-1"},
                  "--smooth needs a positive number, not '-1'"),
      usage_error({"--smooth=1e999"},
                  "--smooth needs a positive number, not '1e999'"),
      usage_error({"--smoothly"}, "unknown option '--smoothly'"),
      usage_error({"d.txt", "e.txt"},
                  "only one data file may be given, not 'd.txt' and 'e.txt'"),
  };
  for (const Case& c : cases) expect_run(c);
}

// The data file is read in pieces of a megabyte: lines that cross from one
// piece to the next, a line almost as long as a piece, and the line numbers
// after them are as in a file read whole. A line longer than a megabyte is
// refused where it stands, its line feed found or not, above the first data
// line too.
TEST(ZarnPointsTest, LargeFilesAreReadInPieces) {
  // More than one piece long, so the lines put after it lie in the second piece and their numbers
  // depend on the count kept from the first.
  const std::string rows = counted_points(150000);  // 1.9 MB
  // A million bytes stay below the limit of 1048576, so a line of these digits is read and judged
  // as a number.
  const std::string digits(1000000, '7');
  // One byte above the limit of 1 << 20, which is 1048576, even before anything else on the line
  // is counted.
  const std::string too_long((1 << 20) + 1, '7');
  // Shared by the three cases that have the long line second; in the case of NUL bytes it is the
  // first line, so that message is written out.
  const std::string refused =
      "zarn-points: d.txt:2: the line is longer than 1048576 bytes, the most "
      "that a data line may have\n";
  const Case cases[] = {
      data_error("a fault after many pieces", rows + "1e999 1\n", {},
                 "d.txt:150001: column 1 (x) is beyond the range of a double: "
                 "'1e999'"),
      data_error("a long line across pieces", rows + "1 " + digits + "\n", {},
                 "d.txt:150001: column 2 (y) is beyond the range of a double: "
                 "'" +
                     digits.substr(0, 40) + "...'"),
      data_error("lines after a long line",
                 "0 1\n1 " + digits + "e-1000005\n2 1\n2 2", {},
                 "d.txt: lines 3 and 4: x is 2 on both; x must be strictly "
                 "ascending or strictly descending"),
      {"a line too long",
       {{"d.txt", "0 1\n1 " + too_long + "\n2 2\n"}},
       {"d.txt"},
       "",
       "",
       refused,
       2},
      {"a line too long at the end",
       {{"d.txt", "0 1\n" + too_long}},
       {"d.txt"},
       "",
       "",
       refused,
       2},
      {"a line too long before the first data line",
       {{"d.txt", "x y\n" + too_long + "\n0 1\n2 2\n"}},
       {"d.txt"},
       "",
       "",
       refused,
       2},
      {"NUL bytes without a line feed, as /dev/zero gives them",
       {{"d.txt", std::string((1 << 20) + 1, '\0')}},
       {"d.txt"},
       "",
       "",
       "zarn-points: d.txt:1: the line is longer than 1048576 bytes, the most "
       "that a data line may have\n",
       2},
  };
  for (const Case& c : cases) expect_run(c);
  // A good file of several pieces, ending in a comment without a line feed, must give its points
  // with no message.
  ScratchDir dir;
  testing_support::write_file(dir.file("d.txt"), rows + "# end");
  const testing_support::ToolRun run =
      zarn_points(dir, {"--max", "3", "d.txt"});
  // The middle place is 149999 / 2 = 74999.5, rounded up to 75000, whose y is 150000.
  EXPECT_EQ("3\n0 0\n75000 150000\n149999 299998\n", run.out);
  EXPECT_EQ("", run.err);
}

// The largest resident set, in kilobytes, of a run of zarn-points that
// writes a point file of 2001 points to standard output: a pipe of one page
// holds it back mid-write, after the data are read, and its high-water mark
// is read then. (The resource usage of a waited child will not do: it counts
// the memory of this process, which the child shared until it started.)
long peak_kilobytes(std::vector<std::string> args) {
  // posix_spawn hands over the argument list as it stands, so the program's own name has to be put
  // first.
  args.insert(args.begin(), "zarn-points");
  // These pointers lead into the strings of args, so args must not change until the program has
  // been started. The null pointer ends the list.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  int out[2];
  EXPECT_EQ(0, ::pipe(out));
  ::fcntl(out[1], F_SETPIPE_SZ, 4096);
  // The actions run in the child in the order in which they are added: the write end of the pipe
  // becomes its standard output, then the read end is closed, leaving this process as the only
  // reader.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t pid = 0;
  EXPECT_EQ(0, ::posix_spawn(&pid, ZARN_POINTS_BINARY, &actions, nullptr,
                             argv.data(), environ));
  // The write end is closed here too, straight after the start. While this process held it open,
  // the reading loop below would never see the end of the output.
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  char buffer[1];
  // This read waits until the program has written something. Its 2001 lines take at least four
  // bytes each, over 8000 in all, so they cannot fit into a pipe of 4096 bytes, and the program is
  // still alive when its status is read.
  EXPECT_EQ(1, ::read(out[0], buffer, 1));  // the point file has begun
  const std::string status =
      testing_support::read_file("/proc/" + std::to_string(pid) + "/status");
  // Reading the rest lets the program finish. This has to come before waitpid: a program blocked
  // on a full pipe would never exit, and both would wait for ever.
  while (::read(out[0], buffer, 1) > 0) {
  }
  ::close(out[0]);
  int exit_status = 0;
  EXPECT_EQ(pid, ::waitpid(pid, &exit_status, 0));
  EXPECT_TRUE(WIFEXITED(exit_status) && WEXITSTATUS(exit_status) == 0);
  // The line looks like "VmHWM:   42000 kB". The name and colon are 6 characters; stol passes over
  // the blanks and stops before the unit, giving 42000. Without such a line the result is 0.
  const std::size_t at = status.find("VmHWM:");
  return at == std::string::npos ? 0 : std::stol(status.substr(at + 6));
}

// With --max, memory grows by two doubles a row, 16 bytes (the file read
// whole, with a line number a row, took 58): the growth from half a million
// to two and a half million rows.
TEST(ZarnPointsTest, MaxKeepsTwoDoublesARow) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's own memory hides the program's";
#endif
  ScratchDir dir;
  std::string rows;
  // The longest row, "2499999 976.999" and its line feed, is 16 bytes, so the string never has to
  // grow and be copied.
  rows.reserve(2500000 * 16);
  char line[32];
  for (int i = 0; i < 2500000; ++i) {
    std::snprintf(line, sizeof line, "%d %d.%03d\n", i, i % 977, i % 1000);
    rows += line;
    // The small file is the first 500000 rows of the large one, so the two runs differ only in the
    // number of rows.
    if (i + 1 == 500000)
      testing_support::write_file(dir.file("small.txt"), rows);
  }
  testing_support::write_file(dir.file("large.txt"), rows);
  // Gives back the text, up to 40 MB, before the program is run; clear() would leave the capacity
  // allocated.
  rows = std::string();
  const long small = peak_kilobytes({"--max", "2001", dir.file("small.txt")});
  const long large = peak_kilobytes({"--max", "2001", dir.file("large.txt")});
  // The difference cancels what the program needs whatever the file's size. The files differ by
  // 2000000 rows and the peaks are in units of 1024 bytes: a growth of 31250 kB is 16 bytes a row.
  const double per_row = static_cast<double>(large - small) * 1024.0 / 2000000;
  // The lower bound fails when the peaks could not be read, since 0 less 0 gives 0. The upper one
  // leaves room for uneven growth but not for a third double a row, which would make 24 bytes.
  EXPECT_GT(per_row, 12.0) << per_row;
  EXPECT_LT(per_row, 20.0) << per_row;
}

// --smooth takes every row, more than a point file holds, and writes the
// curve at the x's that --max would keep; the note gives the parameter and
// the residuals. A stiff curve through a zigzag 0, 0.5, 0.5, 0 on a line
// is the line between, 0.25 from every row; cross-validation on
// uniform noise of half-width 0.5 leaves its sigma, 0.2887.
TEST(ZarnPointsTest, SmoothWritesTheCurveAtTheKeptRows) {
  ScratchDir dir;
  // The fixed seed gives the same noise in every run, so the tolerances below are met or missed
  // alike each time.
  testing_support::TestRandom random(99);
  // Both texts start with the header line, as noisy is copied from zigzag before any row is added.
  std::string zigzag = "t,v\n", noisy = zigzag;
  for (int i = 0; i < 3000; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "%d,%.3f\n", i,
                  0.001 * i + (i % 4 == 1 || i % 4 == 2 ? 0.5 : 0.0));
    zigzag += line;
    // A 64-bit value shifted right by 11 leaves 53 bits, as many as a double holds exactly. Times
    // 2 to the power -53 that lies in [0, 1), and less 0.5 in [-0.5, 0.5), whose standard
    // deviation is 1 / sqrt(12) = 0.2887.
    const double noise =
        static_cast<double>(random.next() >> 11) * 0x1p-53 - 0.5;
    // Seventeen significant digits read back as the same double, so rounding in the text adds
    // nothing to the noise.
    std::snprintf(line, sizeof line, "%d,%.17g\n", i, 0.25 + 0.001 * i + noise);
    noisy += line;
  }
  testing_support::write_file(dir.file("zigzag.csv"), zigzag);
  testing_support::write_file(dir.file("noisy.csv"), noisy);

  // Four of 3000 rows are the places k * 2999 / 3: 0, 999.67, 1999.33 and 2999, rounded to 0,
  // 1000, 1999 and 2999. As x equals the row's index, these are also the x's expected.
  testing_support::ToolRun run =
      zarn_points(dir, {"--smooth=1e12", "--max", "4", "zigzag.csv"});
  EXPECT_EQ(0, run.exit_code);
  datafile_points_near(run.out, {0, 1000, 1999, 2999}, 0.25, 0.001, 1e-6);
  EXPECT_EQ(
      "zarn-points: zigzag.csv: note: smoothed 3000 rows with lambda 1e+12; "
      "residuals: RMS 0.25, largest 0.25\n",
      run.err);

  // No --max is given, though the 3000 rows exceed the 2001 that a point file holds: with --smooth
  // that is no error, and the curve is written at 2001 of the x's.
  run = zarn_points(dir, {"--smooth", "noisy.csv"});
  EXPECT_EQ(0, run.exit_code);
  // The lambda chosen depends on the noise, so the text before it and after it is checked and the
  // number itself is left open.
  const std::string note =
      "zarn-points: noisy.csv: note: smoothed 3000 rows with lambda ";
  ASSERT_EQ(note, run.err.substr(0, note.size()));
  const std::size_t rms = run.err.find(
      " (chosen by generalised cross-validation); residuals: RMS ");
  ASSERT_NE(std::string::npos, rms) << run.err;
  // 58 is the length of the text searched for above, so the two must change together. stod reads
  // the number there and stops at the comma that follows it.
  EXPECT_NEAR(0.2887, std::stod(run.err.substr(rms + 58)), 0.01) << run.err;
  std::vector<int> kept;  // round(k 2999 / 2000), halves up
  // Integer form of k * 2999 / 2000 + 1/2, cut to a whole number. k = 1 gives 7998 / 4000, so 1; k
  // = 1000 gives 6000000 / 4000 = 1500, the half 1499.5 rounded up.
  for (int k = 0; k < 2001; ++k) kept.push_back((2 * k * 2999 + 2000) / 4000);
  datafile_points_near(run.out, kept, 0.25, 0.001, 0.1);
}

TEST(ZarnPointsTest, HelpAndVersion) {
  ScratchDir dir;
  // --help is obeyed although an unknown option follows it.
  const testing_support::ToolRun help = zarn_points(dir, {"--help", "--bogus"});
  EXPECT_EQ(0, help.exit_code);
  EXPECT_EQ("", help.err);
  // Found at 0 means that the help begins with this line, not merely that it holds it.
  EXPECT_EQ(0u, help.out.find("Usage: zarn-points [options] [FILE]\n"));
  // The two blanks searched for before each name match the indented list of options, so a mention
  // within a sentence is not enough.
  for (const char* option :
       {"-o OUT", "-x N", "-y N", "--decimal-comma", "--x-date", "--strict",
        "--max N", "--smooth[=LAMBDA]", "--help", "--version"}) {
    EXPECT_NE(std::string::npos, help.out.find(std::string("  ") + option))
        << option;
  }
  const testing_support::ToolRun version = zarn_points(dir, {"--version"});
  EXPECT_EQ(0, version.exit_code);
  EXPECT_EQ("", version.err);
  // ZARN_VERSION is joined to its neighbours as adjacent string literals, so the macro must be a
  // quoted string.
  EXPECT_EQ("zarn-points (zarn) " ZARN_VERSION "\n" +
                std::string(testing_support::kVersionNotice),
            version.out);
  // The directory started empty and must still be so: neither option writes a file.
  EXPECT_EQ(Files{}, files_in(dir.path()));
}

TEST(ZarnPointsTest, FilesThatCannotBeReadOrWritten) {
  const Files data = {{"d.txt", "0 0\n1 1\n"}};
  const Case cases[] = {
      {"no such data file",
       data,
       {"none.txt"},
       "",
       "",
       "zarn-points: cannot read none.txt: No such file or directory\n",
       2},
      {"a directory as data file",
       data,
       {"sub"},
       "",
       "",
       "zarn-points: cannot read sub: Is a directory\n",
       2},
      {"a point file in a missing directory",
       data,
       {"-o", "no/such/p.dat", "d.txt"},
       "",
       "",
       "zarn-points: cannot write no/such/p.dat: No such file or directory\n",
       2},
      {"a directory as point file",
       data,
       {"-o", "sub", "d.txt"},
       "",
       "",
       "zarn-points: cannot write sub: Is a directory\n",
       2},
      {"the data file as point file",
       data,
       {"-o", "d.txt", "d.txt"},
       "",
       "",
       "zarn-points: the point file d.txt would replace the data file\n",
       2},
      {"the data file by another path",
       data,
       {"d.txt", "-o", "./d.txt"},
       "",
       "",
       "zarn-points: the point file ./d.txt would replace the data file\n",
       2},
  };
  // The steps of expect_run, with a directory added before the run, which a Files map cannot
  // express. files_in leaves directories out, so sub does not upset the comparison with c.files;
  // its own contents are compared separately, to show that nothing was left inside it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    put_files(dir, c.files);
    ASSERT_EQ(0, ::mkdir(dir.file("sub").c_str(), 0755));
    const testing_support::ToolRun run = zarn_points(dir, c.args, c.input);
    EXPECT_EQ(c.out, run.out);
    EXPECT_EQ(c.err, run.err);
    EXPECT_EQ(c.status, run.exit_code);
    EXPECT_EQ(c.files, files_in(dir.path()));
    EXPECT_EQ(Files{}, files_in(dir.file("sub")));
  }
}

TEST(ZarnPointsTest, FullStandardOutput) {
  ScratchDir dir;
  testing_support::write_file(dir.file("d.txt"), "0 0\n1 1\n");
  // Every write to /dev/full fails for lack of space. Two points are so short that they may sit in
  // a buffer until the program ends, so the error must be noticed when the output is flushed, not
  // only when it is produced.
  const testing_support::ToolRun run = testing_support::run_tool(
      ZARN_POINTS_BINARY, {"d.txt"}, dir.path(), "", "/dev/full");
  EXPECT_EQ(
      "zarn-points: cannot write standard output: No space left on device\n",
      run.err);
  EXPECT_EQ(2, run.exit_code);
}

mode_t mode_of(const std::string& path) {
  // The mask keeps the permission, set-id and sticky bits and drops the file type. stat follows
  // links, so a link gives the mode of its file. A missing file gives 0, which never equals the
  // 0640 expected by the callers.
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A run that fails leaves the file as it was; one that succeeds replaces
// it whole, keeping its mode, and through a link replaces the link's file.
TEST(ZarnPointsTest, PointFileReplacedWholeOnlyAfterGoodData) {
  ScratchDir dir;
  // Longer than any point file written below, so a file overwritten in place without being cut
  // would show the old tail.
  const std::string old = "5\n0 0\n1 1\n2 2\n3 3\n4 4\nthe old file, longer\n";
  put_files(
      dir,
      {{"good.txt", "0 1\n2 3\n"}, {"bad.txt", "0 1\n2 x\n"}, {"p.dat", old}});
  // 0640 is neither the 0600 of a temporary file made by mkstemp nor the 0644 that the common
  // umask of 022 leaves, so a mode that was not carried over would show.
  ASSERT_EQ(0, ::chmod(dir.file("p.dat").c_str(), 0640));

  // The fault is in the second row, after a good one, so output started too early would already
  // have touched p.dat.
  testing_support::ToolRun run = zarn_points(dir, {"-o", "p.dat", "bad.txt"});
  EXPECT_EQ(1, run.exit_code);
  EXPECT_EQ("zarn-points: bad.txt:2: column 2 (y) is not a number: 'x'\n",
            run.err);
  EXPECT_EQ(old, testing_support::read_file(dir.file("p.dat")));

  // Here the value is attached to the option, -op.dat, where the other runs give it as a separate
  // argument.
  run = zarn_points(dir, {"-op.dat", "good.txt"});
  EXPECT_EQ(0, run.exit_code);
  EXPECT_EQ("", run.out);
  EXPECT_EQ("", run.err);
  EXPECT_EQ(0640u, mode_of(dir.file("p.dat")));

  // The target is relative and is resolved from the directory of the link, so it means the p.dat
  // beside it.
  ASSERT_EQ(0, ::symlink("p.dat", dir.file("link.dat").c_str()));
  // The columns are swapped so that the points differ from those of the run before: p.dat must now
  // hold 1 0 and 3 2, which shows that this run wrote through the link.
  run = zarn_points(dir, {"-o", "link.dat", "-x", "2", "-y", "1", "good.txt"});
  EXPECT_EQ(0, run.exit_code);
  EXPECT_EQ("", run.err);
  // The link must still be a link, and no other name may appear, so a temporary file left behind
  // would fail here as well.
  const Files after = {{"good.txt", "0 1\n2 3\n"},
                       {"bad.txt", "0 1\n2 x\n"},
                       {"p.dat", "2\n1 0\n3 2\n"},
                       {"link.dat", "-> p.dat"}};
  EXPECT_EQ(after, files_in(dir.path()));
}

// A new point file gets the mode that the umask leaves.
TEST(ZarnPointsTest, NewPointFile) {
  ScratchDir dir;
  testing_support::write_file(dir.file("d.txt"), "0 1\n2 3\n");
  // The umask belongs to the whole process and the program started inherits it. The old value is
  // put back right after the run, before any check, so that later tests create their files as
  // usual.
  const mode_t mask = ::umask(027);
  const testing_support::ToolRun run =
      zarn_points(dir, {"d.txt", "-o", "new.dat"});
  ::umask(mask);
  EXPECT_EQ(0, run.exit_code);
  EXPECT_EQ("", run.err);
  EXPECT_EQ("2\n0 1\n2 3\n", testing_support::read_file(dir.file("new.dat")));
  // A file created with 0666 under a umask of 027 keeps 0640.
  EXPECT_EQ(0640u, mode_of(dir.file("new.dat")));
}

// zarn itself reads the point file: its count and ranges, then a whole run.
TEST(ZarnPointsTest, ZarnReadsThePointFile) {
  ScratchDir dir;
  // The data combine what the program has to settle before zarn can read them: a comment, a
  // header, semicolons, decimal commas and descending x.
  testing_support::write_file(dir.file("scan.csv"),
                              "# falling x\nx;y\n2,5;1e-3\n1,5;-0,25\n0,5;2\n");
  testing_support::ToolRun run =
      zarn_points(dir, {"--decimal-comma", "-o", "points.dat", "scan.csv"});
  // Without a point file the rest would only repeat this failure, so the test stops here.
  ASSERT_EQ(0, run.exit_code) << run.err;
  EXPECT_EQ("3\n0.5 2\n1.5 -0.25\n2.5 0.001\n",
            testing_support::read_file(dir.file("points.dat")));

  // zarn takes its answers from standard input, one to a line, beginning with the point file just
  // written and the picture file to make.
  run = testing_support::run_tool(ZARN_BINARY, {}, dir.path(),
                                  "points.dat\npicture.tex\n1\n10 10\n0\n0\n");
  EXPECT_EQ(0, run.exit_code);
  EXPECT_EQ("", run.err);
  // The y range is that of all the points, not of the first and last: its lower end, -0.25,
  // belongs to the middle point at x = 1.5.
  EXPECT_NE(std::string::npos,
            run.out.find("       3 points read\n"
                         "x range   5.000000E-01   2.500000E+00\n"
                         "y range  -2.500000E-01   2.000000E+00\n"))
      << run.out;
  // "Done." and its line feed are 6 characters, so this compares the very end of the output and
  // shows that zarn ran to its end.
  EXPECT_EQ("Done.\n", run.out.substr(run.out.size() - 6));
  EXPECT_NE("<missing>", testing_support::read_file(dir.file("picture.tex")));
}

}  // namespace
