/*
 * Drives list reads through connected units and checks the values stored, what is left for the
 * next read, and how a failing read ends the process. The value tables feed a text to a unit, read
 * it with textio::read or an explicit ListRead, then read a further line to show that the
 * statement took its own lines and no more. Failing reads run in a child process, which has to die
 * by SIGABRT after writing the expected report. Units and the statement record are shared by the
 * whole process, so a test sets up the ones it reads before using them.
 */
#include "textio/free_form.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "scratch.h"
#include "test_random.h"
#include "textio/statement.h"
#include "textio/units.h"

namespace {

using textio::unit;

// No expected value in the tables equals -99 or -7.0, so finding one of them after a read means
// that the item was null or never reached.
constexpr std::int32_t kUnset = -99;  // an item's value before the read
constexpr double kPreset = -7.0;
constexpr double kInf = std::numeric_limits<double>::infinity();

// Connects unit n to a fresh file that holds `text`.
void feed(int n, const std::string& text, const char* name = nullptr) {
  textio::Unit& u = unit(n);
  // Descriptors 0 to 2 belong to the process's standard streams and stay open; a unit on one of
  // them is just connected anew.
  if (u.connected() && u.fd() > 2) u.close();
  u.connect(testing_support::fd_with(text), name, textio::Access::kRead);
}

// The whole failure report of a read on unit 5 (or on the unit described by
// `unit_line`), as a regular expression.
std::string report(const std::string& first,
                   const std::string& unit_line = "unit 5 \\(unnamed\\)") {
  // The anchors at both ends make the match cover the whole report, so extra output before or
  // after it fails the test. Both arguments go in as regular expressions, which is why the default
  // unit line escapes its parentheses.
  return "^" + first + "\napparent state: " + unit_line +
         "\nlast format: list io\n"
         "lately reading sequential formatted external IO\n$";
}

const char* const kBadNumber = "invalid number: incomprehensible list input";
const char* const kBadExponent = "exponent field: incomprehensible list input";
const char* const kBadCount =
    "bad repetition count: incomprehensible list input";
const char* const kNotInteger = "invalid integer: read unexpected character";
// The two texts tell when the end was met: "list in" while looking for an item, "read start" when
// an earlier read had already set the unit's at-end flag.
const char* const kListEnd = "list in: end of file";
const char* const kStartEnd = "read start: end of file";

class FreeFormDeathTest : public testing::Test {
 protected:
  void SetUp() override {
    // The death tests match what the child writes to stderr, so this unit has to lead to
    // descriptor 2 before a read fails.
    unit(textio::kStderr).connect(2, nullptr, textio::Access::kWrite);
  }
};

struct IntegerCase {
  // Ends its own line, because the test appends another line after it.
  std::string reply;
  std::int32_t expected;
};

TEST(FreeFormTest, IntegerItemReplies) {
  // A sign after the digits starts an exponent: 5+2 is 500, and 25-1 is 2.5, stored as 2. Values
  // above INT32_MAX, infinity included, are stored as INT32_MIN. Empty lines before the item are
  // skipped, but a lone comma or slash leaves the item as it was.
  const IntegerCase cases[] = {
      {"3\n", 3},
      {"  +3  \n", 3},
      {"3 4\n", 3},
      {"12abc\n", 12},
      {"007\n", 7},
      {"1+2\n", 100},
      {"5+2\n", 500},
      {"5-1\n", 0},
      {"25-1\n", 2},
      {"-25-1\n", -2},  // truncated toward zero
      {",\n", kUnset},
      {"/\n", kUnset},
      {"-,\n", kUnset},
      {"+/ 4\n", kUnset},
      {"\n\n3\n", 3},
      {"\t\n \n\t3,4\n", 3},
      {"3*7\n", 7},
      {"+3*-7\n", -7},
      {"3*\n", kUnset},
      {"-0\n", 0},
      {"2147483647\n", INT32_MAX},
      {"-2147483647\n", -2147483647},
      {"2147483648\n", INT32_MIN},
      {"99999999999\n", INT32_MIN},
      {"1+400\n", INT32_MIN},  // infinite
      {"3\r\n", 3},
      {"\r\n\r\n3\r\n", 3},
      {std::string(50, '0') + "42\n", 42},
  };
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(c.reply);
    // The line with 8 reads correctly only if the first read dropped the rest of its line, such as
    // the 4 in "3 4", and went no further.
    feed(5, c.reply + "8\n");
    std::int32_t item = kUnset;
    textio::read(5, item);
    EXPECT_EQ(c.expected, item);
    std::int32_t next = kUnset;
    textio::read(5, next);  // each read takes its own line
    EXPECT_EQ(8, next);
  }
}

struct FailureCase {
  std::string input;
  const char* first_line;
};

TEST_F(FreeFormDeathTest, IntegerItemFailures) {
  // An integer item takes an exponent by sign only, so 1e2 fails although 1+2 is accepted, and 1e
  // fails at its letter rather than for its missing exponent. A sign alone is a bad number,
  // whereas a sign before a comma or slash is a null item.
  const FailureCase cases[] = {
      {"2.5\n", kNotInteger},
      {"1e2\n", kNotInteger},
      {"1e\n", kNotInteger},
      {".5\n", kNotInteger},
      {"2*1.5\n", kNotInteger},
      {"abc\n", kBadNumber},
      {"+\n", kBadNumber},
      {"\r3\n", kBadNumber},
      {"0*7\n", kBadCount},
      {"000*7\n", kBadCount},
      {"-2*7\n", kBadCount},
      {"*7\n", kBadCount},
      {"1+\n", kBadExponent},
      {"1-x\n", kBadExponent},
      {"1+100000000\n", kBadExponent},
      {"", kListEnd},
      {"\n\n  \n", kListEnd},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.input);
    // The statement runs in a child process, so the abort ends only the child and the loop goes on
    // to the next case.
    EXPECT_EXIT(
        {
          feed(5, c.input);
          std::int32_t item = kUnset;
          textio::read(5, item);
        },
        testing::KilledBySignal(SIGABRT), report(c.first_line));
  }
}

struct TwoDoublesCase {
  std::string reply;
  double a, b;
};

TEST(FreeFormTest, TwoDoubleItemReplies) {
  // Items may continue on later lines, as in "10,\n20". A slash ends the list and leaves the
  // remaining items alone. In "2*,5" the count makes both items null, so the 5 is never reached
  // and goes with the rest of the line.
  const TwoDoublesCase cases[] = {
      {"2.5 3\n", 2.5, 3.0},
      {"2.5,3\n", 2.5, 3.0},
      {"2*10\n", 10.0, 10.0},
      {"10,\n20\n", 10.0, 20.0},
      {"10 / 20\n", 10.0, kPreset},
      {",20\n", kPreset, 20.0},
      {"2*\n", kPreset, kPreset},
      {"1d1 .5E1\n", 10.0, 5.0},
      {"1.5-2 4\n", 0.015, 4.0},
      {"-.5e-1 +5.\n", -0.05, 5.0},
      {"1 2 3\n", 1.0, 2.0},
      {"\t1\t2\n", 1.0, 2.0},
      {"1,,\n", 1.0, kPreset},
      {"1 -,\n", 1.0, kPreset},
      {"+/\n", kPreset, kPreset},
      {"1*3,4\n", 3.0, 4.0},
      {"2*,5\n", kPreset, kPreset},
      {"2*3*4\n", 3.0, 3.0},  // the second * is not a count
      {"1e400 1e-400\n", kInf, 0.0},
      {"-1D+400,2\n", -kInf, 2.0},
      {"1e99999999 1e-99999999\n", kInf, 0.0},
      {"1+400 7-400\n", kInf, 0.0},
      {"2*10\r\n", 10.0, 10.0},
      {"10,\r\n\r\n20\r\n", 10.0, 20.0},
      {"2*\r\n", kPreset, kPreset},
  };
  for (const TwoDoublesCase& c : cases) {
    SCOPED_TRACE(c.reply);
    feed(5, c.reply + "8\n");
    double a = kPreset, b = kPreset;
    textio::read(5, a, b);
    // The comparison is exact: 1.5-2 has to give the very double that the literal 0.015 gives.
    EXPECT_EQ(c.a, a);
    EXPECT_EQ(c.b, b);
    std::int32_t next = kUnset;
    textio::read(5, next);
    EXPECT_EQ(8, next);
  }
}

TEST_F(FreeFormDeathTest, TwoDoubleItemFailures) {
  // Several of these fail on the second item: 1.5x yields 1.5 and stops at the x, where the next
  // item then finds no number, and in "1 *5" the next item starts with a star that has no count
  // before it. A count of 41 digits is refused, while one of 40 digits passes in
  // RepeatFormsAcrossItems.
  const FailureCase cases[] = {
      {"1.5x\n", kBadNumber},
      {".\n", kBadNumber},
      {"-.,\n", kBadNumber},
      {"e5\n", kBadNumber},
      {"1 - 2\n", kBadNumber},
      {"3*e\n", kBadNumber},
      {"1e\n", kBadExponent},
      {"1e+\n", kBadExponent},
      {"1D-x\n", kBadExponent},
      {"1-\n", kBadExponent},
      {"1e100000000\n", kBadExponent},
      {"1 *5\n", kBadCount},
      {std::string(41, '1') + "*1\n", kBadCount},
      {"1\n", kListEnd},
      {"1", kListEnd},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EXIT(
        {
          feed(5, c.input);
          double a = kPreset;
          double b = kPreset;
          textio::read(5, a, b);
        },
        testing::KilledBySignal(SIGABRT), report(c.first_line));
  }
}

struct MixedCase {
  std::string reply;
  double a;
  std::int32_t i;
  double b;
};

// Repeat counts run on across items of either kind and across line ends.
TEST(FreeFormTest, RepeatFormsAcrossItems) {
  // The first item of a repeat decides how the value is scanned. In 3*2.5 a double item reads 2.5
  // and the integer item then receives it truncated to 2, although an integer item that scanned
  // 2.5 itself would fail. Counts too large for 64 bits still repeat the value for all three
  // items.
  const MixedCase cases[] = {
      {"3*2.5\n", 2.5, 2, 2.5},
      {"3*-2.5\n", -2.5, -2, -2.5},
      {"2*5+1 6\n", 50.0, 50, 6.0},
      {"2*1.5\n4\n", 1.5, 1, 4.0},
      {"1 2*\n", 1.0, kUnset, kPreset},
      {"2*\n5\n", kPreset, kUnset, 5.0},
      {"2*,5\n", kPreset, kUnset, 5.0},
      {"2*3,4\n", 3.0, 3, 4.0},
      {"1*3,,4\n", 3.0, kUnset, 4.0},
      {"3*/\n", kPreset, kUnset, kPreset},
      {"2*3/4\n", 3.0, 3, kPreset},
      {"4*1\n", 1.0, 1, 1.0},
      {"1,2,3\n", 1.0, 2, 3.0},
      {"1/2\n", 1.0, kUnset, kPreset},
      {"+2*5 6\n", 5.0, 5, 6.0},
      {std::string(45, '0') + "2*5 6\n", 5.0, 5, 6.0},
      {"1" + std::string(39, '0') + "*5\n", 5.0, 5, 5.0},
      {std::string(19, '9') + "*5\n", 5.0, 5, 5.0},  // beyond 64 bits
  };
  for (const MixedCase& c : cases) {
    SCOPED_TRACE(c.reply);
    feed(5, c.reply + "8\n");
    double a = kPreset, b = kPreset;
    std::int32_t i = kUnset;
    textio::ListRead statement(5);
    // An unused repetition does not outlive its statement: with 4*1 three items take the 1, and
    // the read after end() still gets 8.
    statement >> a >> i >> b;
    statement.end();
    EXPECT_EQ(c.a, a);
    EXPECT_EQ(c.i, i);
    EXPECT_EQ(c.b, b);
    std::int32_t next = kUnset;
    textio::read(5, next);
    EXPECT_EQ(8, next);
  }
}

TEST_F(FreeFormDeathTest, SecondStarInsideARepeatedValueIsNoCount) {
  // The first two items use up 2*3, so the third starts at "*4", a star without a count. With only
  // two items the same text reads without failure, as TwoDoubleItemReplies shows.
  EXPECT_EXIT(
      {
        feed(5, "2*3*4\n");
        double a;
        double b;
        double c;
        textio::read(5, a, b, c);
      },
      testing::KilledBySignal(SIGABRT), report(kBadCount));
}

struct DigitsCase {
  std::string text;
  double expected;
};

// Forty significant digits count; leading zeros do not. Halfway cases show
// which digits took part in the rounding.
TEST(FreeFormTest, FortySignificantDigits) {
  const std::string half = "9007199254740993";  // between 2^53 and 2^53 + 2
  // In the first case 16 digits, 23 zeros and the final 1 make exactly 40 digits, so the 1 counts
  // and the value rounds up to ...994. One more zero makes the 1 the 41st digit; it is dropped,
  // and the tie goes to the even ...992.
  const DigitsCase cases[] = {
      {half + "." + std::string(23, '0') + "1", 9007199254740994.0},
      {half + "." + std::string(24, '0') + "1", 9007199254740992.0},
      {std::string(50, '0') + half + "." + std::string(23, '0') + "1",
       9007199254740994.0},
      // h = 9007199254741005 * 2^80 is halfway and has 41 digits; the 41st
      // digit only multiplies by ten, so h + 1 reads as h and ties to even.
      {"10889035741470046546863642427995853946881", 0x1.0000000000006p+133},
      {"1" + std::string(45, '0'), 1e45},
      {"1" + std::string(45, '0') + ".999", 1e45},
      {"0." + std::string(45, '0') + "15", 1.5e-46},
      {"-" + std::string(45, '0') + "." + std::string(45, '0') + "15d46", -1.5},
  };
  for (const DigitsCase& c : cases) {
    SCOPED_TRACE(c.text);
    feed(5, c.text + "\n");
    double value = kPreset;
    textio::read(5, value);
    EXPECT_EQ(c.expected, value);
  }
}

// Digits are taken from the unit's buffer in runs; a value cut by a buffer
// refill at any of its characters must read as it does whole.
TEST(FreeFormTest, ValuesAcrossBufferRefills) {
  const std::string values[] = {
      "000123.4500e-3",
      "-98765.4321",
      "1" + std::string(30, '0') + ".5",
      "0." + std::string(30, '0') + "12345",
      "31415926535897932384626433832795028841971693.99",
  };
  const std::size_t refill = textio::Unit::kInputSize;
  for (const std::string& v : values) {
    const double expected = std::strtod(v.c_str(), nullptr);
    // The start moves so that the buffer's end falls just past the blank after the value, then at
    // each character of the value, then before it. For the 11 characters of -98765.4321 that makes
    // 14 positions.
    for (std::size_t at = refill - v.size() - 1; at <= refill + 1; ++at) {
      SCOPED_TRACE(testing::Message() << v << " at " << at);
      feed(5, std::string(at, ' ') + v + " 7\n");
      double value = kPreset, next = kPreset;
      textio::read(5, value, next);
      EXPECT_EQ(expected, value);
      EXPECT_EQ(7.0, next);
    }
  }
}

// Plain values (sign, digits, point, digits) take a short path when they
// are short enough and end in the buffer; every kind of end, and the forms
// that must leave that path (an exponent, more digits than it takes), must
// read as the standard conversion reads the same number.
TEST(FreeFormTest, RandomPlainValuesMatchTheStandardConversion) {
  testing_support::TestRandom random(0x853c49e6748fea9bu);
  auto next = [&random](std::size_t bound) { return random.below(bound); };
  auto digit = [&next]() { return static_cast<char>('0' + next(10)); };
  const char* const ends[] = {" ",    "\t",  ",",     "/",   "\n",
                              "\r\n", "e2 ", "D-21 ", "+3 ", "-17,"};
  // Runs parallel to ends: entry i is the exponent that ends[i] adds, spelled for strtod, which
  // does not know the letter D. Change the two arrays together.
  const char* const exponents[] = {"", "",   "",     "",   "",
                                   "", "e2", "e-21", "e3", "e-17"};
  const char* const signs[] = {"", "-", "+"};
  std::string text, expected_text;
  std::vector<double> expected;
  for (int r = 0; r < 3000; ++r) {
    std::string number = signs[next(3)];
    number += std::string(next(4), '0');
    for (std::size_t k = next(12); k > 0; --k) number += digit();
    const std::size_t end = next(10);
    const std::size_t zeros = next(3) == 0 ? next(24) : 0;
    // Zeros and digits after the point come to at most 25. Since zeros is at most 23, the bound
    // passed to next is at least 2.
    const std::size_t fraction = next(4) == 0 ? 0 : 1 + next(25 - zeros);
    if (zeros + fraction > 0 || next(2) == 0) number += '.';
    number += std::string(zeros, '0');
    for (std::size_t k = fraction; k > 0; --k) number += digit();
    // A sign or point with no digit, such as "-.", would make the read abort, so it gets a 0.
    if (number.find_first_of("0123456789") == std::string::npos) number += '0';
    text += number + ends[end];
    // Each value needs a line of its own, because every read below drops the rest of the line it
    // stops in.
    if (ends[end][0] != '\n' && ends[end][0] != '\r') text += '\n';
    expected.push_back(std::strtod((number + exponents[end]).c_str(), nullptr));
  }
  feed(5, text);
  std::vector<double> values(expected.size(), kPreset);
  for (std::size_t i = 0; i < values.size(); ++i) {
    textio::read(5, values[i]);
    ASSERT_EQ(expected[i], values[i]) << i;
    // Equality holds between 0.0 and -0.0, so the sign of a value such as -0 needs its own check.
    ASSERT_EQ(std::signbit(expected[i]), std::signbit(values[i])) << i;
  }
}

struct PointFile {
  std::string text;
  std::int32_t npts;
  std::vector<double> pairs;
  bool at_end;
};

// The point file as its intake reads it: the count alone from its line,
// then all pairs in one statement.
TEST(FreeFormTest, PointFileReads) {
  const PointFile cases[] = {
      {"3 0 0\n1 1\n2 4\n3 9\n", 3, {1, 1, 2, 4, 3, 9}, false},
      {"4\n0 0 1\n1 2 0.5\n3\n2\n", 4, {0, 0, 1, 1, 2, 0.5, 3, 2}, false},
      {"\n  2\n1,1\n2 4", 2, {1, 1, 2, 4}, true},
      {"3\r\n1 1\r\n2 4\r\n3 9\r\n", 3, {1, 1, 2, 4, 3, 9}, false},
      {"2\n1 1 2 4 5 5\n7 7\n", 2, {1, 1, 2, 4}, false},
  };
  for (const PointFile& c : cases) {
    SCOPED_TRACE(c.text);
    feed(textio::kInput, c.text, "points.dat");
    std::int32_t npts = kUnset;
    textio::read(textio::kInput, npts);
    ASSERT_EQ(c.npts, npts);
    std::vector<double> pairs(c.pairs.size(), kPreset);
    // One statement for all pairs lets a line hold any number of values. With a read for each
    // value, the 1 in "0 0 1" would be dropped with the rest of its line.
    textio::ListRead statement(textio::kInput);
    for (double& v : pairs) statement >> v;
    statement.end();
    EXPECT_EQ(c.pairs, pairs);
    EXPECT_EQ(c.at_end, unit(textio::kInput).at_end());
  }
  unit(textio::kInput).close();
}

TEST_F(FreeFormDeathTest, PointFileThatEndsEarly) {
  const std::string unit1 = "unit 1 named points.dat";
  const FailureCase cases[] = {
      {"3\n1 1\n2 4\n", kListEnd},
      {"3\n1 1\n2 4\n3", kListEnd},
      {"3", kStartEnd},  // the count's read already met the end
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.input);
    // A wrong count leaves through _exit(3), which does not satisfy KilledBySignal, so it cannot
    // pass for the early end under test.
    EXPECT_EXIT(
        {
          feed(textio::kInput, c.input, "points.dat");
          std::int32_t npts = 0;
          textio::read(textio::kInput, npts);
          if (npts != 3) _exit(3);
          textio::ListRead pairs(textio::kInput);
          for (int k = 0; k < 2 * npts; ++k) {
            double v;
            // For "3\n1 1\n2 4\n" the first four items succeed and the fifth meets the end.
            pairs >> v;
          }
        },
        testing::KilledBySignal(SIGABRT), report(c.first_line, unit1));
  }
}

// A read that meets the end of the stream while skipping its line leaves
// its values and sets the at-end flag; only then does the next read fail at
// its start.
TEST(FreeFormTest, EndOfStreamAfterTheLastValueSetsTheAtEndFlag) {
  // There is no line end after the 6, so dropping the rest of the line runs into the end of the
  // stream.
  feed(5, "5 6");
  std::int32_t item = kUnset;
  textio::read(5, item);
  EXPECT_EQ(5, item);
  EXPECT_TRUE(unit(5).at_end());

  // Here the line is complete, so the read stops after its line end and does not notice that
  // nothing follows.
  feed(5, "5\n");
  textio::read(5, item);
  EXPECT_FALSE(unit(5).at_end());
}

TEST_F(FreeFormDeathTest, ReadAfterTheEndFailsAtItsStart) {
  // After "5" the flag is already set and the second read fails at its start. After "5\n" it is
  // not, so the second read begins and fails while looking for its item.
  const FailureCase cases[] = {{"5", kStartEnd}, {"5\n", kListEnd}};
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EXIT(
        {
          feed(5, c.input);
          std::int32_t item = kUnset;
          textio::read(5, item);
          textio::read(5, item);
        },
        testing::KilledBySignal(SIGABRT), report(c.first_line));
  }
}

TEST(FreeFormTest, StatementRecordDescribesTheRead) {
  // The record starts with another unit, no layout and writing set, so each check below passes
  // only if the read changed that field.
  textio::statement() = {textio::kOutput, nullptr, true};
  feed(5, "1\n");
  std::int32_t item = kUnset;
  textio::read(5, item);
  EXPECT_EQ(5, textio::statement().unit);
  EXPECT_STREQ("list io", textio::statement().layout);
  EXPECT_FALSE(textio::statement().writing);
}

TEST_F(FreeFormDeathTest, UnitThatCannotReadFailsAtStart) {
  EXPECT_EXIT(
      {
        unit(textio::kOutput)
            .connect(open("/dev/null", O_WRONLY), "out.tex",
                     textio::Access::kWrite);
        unit(textio::kOutput).begin_write();
        double v;
        textio::read(textio::kOutput, v);
      },
      testing::KilledBySignal(SIGABRT),
      report("read start: can't read file", "unit 2 named out.tex"));
}

TEST_F(FreeFormDeathTest, StreamErrorIsReportedWithItsSystemText) {
  // The unit is connected for reading, so the statement starts, but its descriptor is open for
  // writing only and the system refuses the read with EBADF. Taking the text from strerror keeps
  // the test independent of the platform's wording.
  EXPECT_EXIT(
      {
        unit(5).connect(open("/dev/null", O_WRONLY), nullptr,
                        textio::Access::kRead);
        double v;
        textio::read(5, v);
      },
      testing::KilledBySignal(SIGABRT),
      report(std::string("list in: ") + std::strerror(EBADF)));
}

}  // namespace
