/*
 * Runs the data options through a real getopt_long loop and then hands single values straight to
 * take_data_option. The loop's helper joins the shared option table with one option of its own, so
 * the tests also show that the two can live together. Accepted values are read back from
 * DataOptions, and refused ones are judged by the result and the exact message.
 */
#include "datafile/options.h"

#include <getopt.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace {

using datafile::DataOptions;
using datafile::OptionUse;
using datafile::take_data_option;

// A tool's getopt_long loop with the data options and one of its own, as
// zarn-fit has it; returns the first error, or "" when all were taken.
std::string parse(std::vector<std::string> args, DataOptions& options) {
  std::vector<::option> table(
      datafile::kDataLongOptions,
      datafile::kDataLongOptions + datafile::kDataLongOptionCount);
  // With a null flag, getopt_long returns 'z' itself, which the loop passes over before the data
  // options see it.
  table.push_back({"own", no_argument, nullptr, 'z'});
  // getopt_long finds the end of the table by an entry of zeros, so this must stay last.
  table.push_back({nullptr, 0, nullptr, 0});
  // Scanning starts at argv[1], so slot 0 needs a program name. Insert it before the pointers
  // below are taken, since growing args could move the strings.
  args.insert(args.begin(), "tool");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  // The leading colon keeps getopt_long quiet and makes it return ':' for a missing argument
  // instead of '?'.
  const std::string shorts = std::string(":") + datafile::kDataShortOptions;
  // parse runs several times in one process; in glibc, 0 restarts the scan in full, including its
  // hidden state.
  optind = 0;
  opterr = 0;
  std::string error;
  int id;
  while ((id = getopt_long(static_cast<int>(args.size()), argv.data(),
                           shorts.c_str(), table.data(), nullptr)) != -1) {
    if (id == 'z') continue;
    if (take_data_option(id, optarg, options, error) != OptionUse::kTaken)
      return error.empty() ? "not mine" : error;
  }
  return "";
}

TEST(DataOptionsTest, GetoptLongTakesEveryDataOption) {
  DataOptions o;
  EXPECT_EQ("",
            parse({"-x3", "-y", "4", "--decimal-comma", "--x-date", "--strict",
                   "--max=500", "--own", "--smooth=0.25", "--separator=tab"},
                  o));
  EXPECT_EQ(3, o.x.number);
  EXPECT_EQ(4, o.y.number);
  EXPECT_EQ(',', o.dialect.mark);
  EXPECT_TRUE(o.dialect.separator_given);
  EXPECT_EQ(datafile::Separator::kTab, o.dialect.separator);
  EXPECT_TRUE(o.x_date);
  EXPECT_TRUE(o.strict);
  EXPECT_EQ(500u, o.max);
  EXPECT_TRUE(o.smooth);
  EXPECT_EQ(0.25, o.lambda);

  DataOptions chosen;
  // Starts from a nonzero lambda to show that --smooth without a value sets it back to 0.
  chosen.lambda = 3;
  EXPECT_EQ("", parse({"--max", "2001", "--smooth"}, chosen));
  EXPECT_EQ(2001u, chosen.max);
  EXPECT_TRUE(chosen.smooth);
  EXPECT_EQ(0.0, chosen.lambda);
  EXPECT_FALSE(chosen.strict);
  EXPECT_EQ(0, chosen.dialect.mark);
  EXPECT_FALSE(chosen.dialect.separator_given);

  // Anything but digits names a column; the last mark given counts.
  DataOptions named;
  EXPECT_EQ("", parse({"-x", "time [s]", "-y2.5", "--decimal-comma",
                       "--decimal-point", "--separator", ";"},
                      named));
  EXPECT_EQ("time [s]", named.x.name);
  EXPECT_EQ("2.5", named.y.name);
  EXPECT_EQ('.', named.dialect.mark);
  EXPECT_EQ(datafile::Separator::kSemicolon, named.dialect.separator);
}

// A value it cannot take is refused with the reason; an id that is not a
// data option is left to the tool.
TEST(DataOptionsTest, BadValuesSayWhy) {
  // Digits alone do not make a column name: 99999999999 is refused, not looked up as a name. For
  // --max, 1 and 2002 lie just outside the range at either end.
  const struct {
    int id;
    const char* value;
    OptionUse use;
    std::string error;
  } cases[] = {
      {'x', "0", OptionUse::kBad,
       "-x needs a column number (1 or more) or name, not '0'"},
      {'y', "", OptionUse::kBad,
       "-y needs a column number (1 or more) or name, not ''"},
      {'y', "99999999999", OptionUse::kBad,
       "-y needs a column number (1 or more) or name, not '99999999999'"},
      {datafile::kSeparatorOption, "|", OptionUse::kBad,
       "--separator needs ',', ';', 'tab' or 'blanks', not '|'"},
      {datafile::kMaxOption, "1", OptionUse::kBad,
       "--max needs a number from 2 to 2001, not '1'"},
      {datafile::kMaxOption, "2002", OptionUse::kBad,
       "--max needs a number from 2 to 2001, not '2002'"},
      {datafile::kSmoothOption, "0", OptionUse::kBad,
       "--smooth needs a positive number, not '0'"},
      {datafile::kSmoothOption, "-1e-3", OptionUse::kBad,
       "--smooth needs a positive number, not '-1e-3'"},
      {datafile::kSmoothOption, "nan", OptionUse::kBad,
       "--smooth needs a positive number, not 'nan'"},
      {datafile::kSmoothOption, "1e999", OptionUse::kBad,
       "--smooth needs a positive number, not '1e999'"},
      {'o', "p.dat", OptionUse::kNotMine, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    DataOptions o;
    std::string error;
    EXPECT_EQ(c.use, take_data_option(c.id, c.value, o, error));
    // For an id left to the tool the error must stay empty, which parse relies on to answer "not
    // mine".
    EXPECT_EQ(c.error, error);
  }
}

}  // namespace
