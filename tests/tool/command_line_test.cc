/*
 * Feeds short argument lists to the command line parser and compares one string that holds the
 * events in order and the problem that ended the parse. A helper sets up one fixed option table
 * whose callbacks append to that string as the parser calls them, so an argument that was not
 * reached is simply absent from it. The other tests check the usage message on standard error and
 * the reading of bounded whole numbers.
 */
#include "tool/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Starting at 0x100 keeps the ids above the one-byte character codes, so no long option's id
// equals that of a letter such as 'o'.
enum { kMax = 0x100, kFlag, kPair, kStop, kLevel };

// The parse of `args` as a line of events ("-o=a+" for a value in its own
// argument, "x" for an operand) and, after " | ", the problem.
std::string parse(std::vector<const char*> args) {
  args.insert(args.begin(), "prog");
  std::string events;
  tool::CommandLine line;
  line.short_options = "o:v";
  line.long_options = {{"max", required_argument, nullptr, kMax},
                       {"flag", no_argument, nullptr, kFlag},
                       {"pair", required_argument, nullptr, kPair},
                       {"stop", no_argument, nullptr, kStop},
                       {"level", optional_argument, nullptr, kLevel}};
  line.words = {"unknown %o in %a", "%o needs a value", "%o takes no value"};
  line.operand = [&](const std::string& operand) -> std::string {
    if (operand == "bad") return "bad operand";
    events += operand + " ";
    return "";
  };
  line.option = [&](tool::Found& f) -> std::string {
    const std::string value = f.value != nullptr ? f.value : "";
    if (value == "bad") return "bad value for " + f.name;
    events += f.name;
    // Tests the pointer, since an empty value still counts: "--max=" gives "--max=+", while a bare
    // "--level" gives no "=".
    if (f.value != nullptr) events += "=" + value + (f.attached ? "+" : "");
    if (f.id == kPair) {
      std::string second;
      // The first value is already in the string, so a lone "--pair 1" leaves "--pair=1" with no
      // space before the bar.
      if (!f.take_next(second)) return "--pair needs two values";
      events += "," + second;
    }
    if (f.id == kStop) f.stop = true;
    events += " ";
    return "";
  };
  const std::string problem = tool::parse_command_line(
      static_cast<int>(args.size()), args.data(), line);
  return events + "| " + problem;
}

TEST(CommandLineTest, OptionsAndOperandsInOrder) {
  EXPECT_EQ("-o=a -v x | ", parse({"-o", "a", "-v", "x"}));
  // In "-vob" v takes no value, so o is read next and the rest, "b", becomes its attached value.
  EXPECT_EQ("-o=a+ -v -o=b+ | ", parse({"-oa", "-vob"}));
  EXPECT_EQ("x --max=3+ y --max=4 | ",
            parse({"x", "--max=3", "y", "--max", "4"}));
  EXPECT_EQ("--max=+ -o=-+ -o=- | ", parse({"--max=", "-o-", "-o", "-"}));
  // A required value is the next argument whatever it looks like, so "-v" here is no option.
  EXPECT_EQ("--max=-v --flag | ", parse({"--max", "-v", "--flag"}));
  EXPECT_EQ("- x  | ", parse({"-", "x", ""}));
  EXPECT_EQ("x -o -v --max | ", parse({"x", "--", "-o", "-v", "--max"}));
  // The first "--" ends the options; the second is an operand.
  EXPECT_EQ("-- | ", parse({"--", "--"}));
  EXPECT_EQ("--pair=1,2 z | ", parse({"--pair", "1", "2", "z"}));
  EXPECT_EQ("--level --level=2+ x | ", parse({"--level", "--level=2", "x"}));
  EXPECT_EQ("--stop | ", parse({"--stop", "--bogus", "x"}));
  EXPECT_EQ("| ", parse({}));
}

TEST(CommandLineTest, ProblemsAreWordedByTheToolAndEndTheParse) {
  EXPECT_EQ("| unknown --bogus in --bogus=1", parse({"--bogus=1", "-v"}));
  // A prefix does not stand for the full name, though getopt_long would take "--ma" as "--max".
  EXPECT_EQ("| unknown --ma in --ma", parse({"--ma", "3"}));
  EXPECT_EQ("| unknown --fla in --fla=1", parse({"--fla=1"}));
  // v is reported before q is met, and the message names the whole argument.
  EXPECT_EQ("-v | unknown -vq in -vq", parse({"-vq", "x"}));
  EXPECT_EQ("| unknown -q5 in -q5", parse({"-q5"}));
  EXPECT_EQ("| unknown -- in --=x", parse({"--=x"}));
  EXPECT_EQ("| --flag takes no value", parse({"--flag=1"}));
  EXPECT_EQ("| --max needs a value", parse({"--max"}));
  EXPECT_EQ("x | -o needs a value", parse({"x", "-o"}));
  EXPECT_EQ("--pair=1| --pair needs two values", parse({"--pair", "1"}));
  EXPECT_EQ("| bad value for --max", parse({"--max=bad", "-v"}));
  EXPECT_EQ("x | bad operand", parse({"x", "bad", "y"}));
  EXPECT_EQ("x -o | bad operand", parse({"x", "--", "-o", "bad", "y"}));
}

TEST(CommandLineTest, UsageErrorSaysHowToGetHelp) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(2, tool::usage_error("zarn-fit", "unknown option --x"));
  EXPECT_EQ("zarn-fit: unknown option --x\nTry 'zarn-fit --help'.\n",
            testing::internal::GetCapturedStderr());
}

TEST(CommandLineTest, WholeNumbersAreDigitsOnlyWithinTheirBounds) {
  const struct {
    const char* text;
    bool read;
    long value;
  } cases[] = {{"12", true, 12},
               {"0", true, 0},
               {"2000", true, 2000},
               {"007", true, 7},
               {"2001", false, 0},
               {"-1", false, 0},
               {"+1", false, 0},
               {" 1", false, 0},
               {"1 ", false, 0},
               {"1e3", false, 0},
               {"", false, 0},
               {"x", false, 0},
               {"99999999999999999999", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    long value = 0;
    // Both bounds are inclusive: 0 and 2000 are read, 2001 is not.
    EXPECT_EQ(c.read, tool::read_whole_number(c.text, 0, 2000, value));
    if (c.read) {
      EXPECT_EQ(c.value, value);
    }
  }
  long value = 0;
  EXPECT_FALSE(tool::read_whole_number("1", 2, 5, value));
}

}  // namespace
