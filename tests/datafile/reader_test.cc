/*
 * Checks how read_data_line turns one line into a point, a missing value, a skipped line or a
 * fault. Two tables fix the outcome for chosen lines, giving the coordinates in one and the
 * details of the fault in the other. A third test builds 20,000 pseudo-random lines and works out
 * the expected outcome from skipped_line, split_fields and plain_decimal, taking the checks in a
 * fixed order and stopping at the first that settles the line.
 */
#include "datafile/reader.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "datafile/number.h"
#include "gtest/gtest.h"

namespace {

using datafile::Dialect;
using datafile::LineKind;
using datafile::LineReading;
using datafile::ReadResult;
using datafile::ReadStatus;
using datafile::Separator;

const Dialect kBlanks{};
const Dialect kSemicolonComma{Separator::kSemicolon, ','};
const Dialect kComma{Separator::kComma, '.'};

// Points, missing values and skipped lines, in the dialects' own forms.
TEST(ReaderTest, DataLinesGivePoints) {
  // Columns count from 1: with x in 3 and y in 2, "a,3,7" gives (7, 3) and the text in column 1
  // does no harm. A missing value does not stop the other from being read, so ",5" still gives y =
  // 5. In "2023-07-02 12:00 2" date and time make one column although a blank parts them; 182.5 of
  // 365 days have passed, hence 2023.5. Between semicolons the time is a column of its own and
  // adds nothing to x.
  const struct {
    std::string line;
    LineReading reading;
    LineKind kind;
    double x, y;
  } cases[] = {
      {"0 1.5", {kBlanks}, LineKind::kPoint, 0, 1.5},
      {"1;-2,25e1", {kSemicolonComma}, LineKind::kPoint, 1, -22.5},
      {"\"0,5\";\"1\"", {kSemicolonComma}, LineKind::kPoint, 0.5, 1},
      {"a,3,7", {kComma, 3, 2}, LineKind::kPoint, 7, 3},
      {"1 2 x", {kBlanks}, LineKind::kPoint, 1, 2},
      {"# c", {kBlanks}, LineKind::kSkipped, 0, 0},
      {"  ", {kComma}, LineKind::kSkipped, 0, 0},
      {"1,NA", {kComma}, LineKind::kMissing, 1, 0},
      {",5", {kComma}, LineKind::kMissing, 0, 5},
      {"2,5,,", {kComma, 1, 2, false, false, 2}, LineKind::kPoint, 2, 5},
      {"2023-07-02 12:00 2",
       {kBlanks, 1, 2, true},
       LineKind::kPoint,
       2023.5,
       2},
      {"2023-01-01;12:00;7",
       {{Separator::kSemicolon, '.'}, 1, 3, true},
       LineKind::kPoint,
       2023,
       7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string_view> fields;
    double x = 0, y = 0;
    ReadResult fault;
    EXPECT_EQ(c.kind, read_data_line(c.line, c.reading, fields, x, y, fault));
    EXPECT_EQ(c.x, x);
    EXPECT_EQ(c.y, y);
  }
}

TEST(ReaderTest, FaultsNameTheColumnAndTheField) {
  // An empty field is a fault under strict, as in "1,,3", where the table above has it as a
  // missing value.
  LineReading strict{kComma};
  strict.strict = true;
  const LineReading dates{kBlanks, 1, 2, true};
  // A field that is no number outranks one out of range, even from a later column: "1e400 x"
  // blames column 2. When the count of fields is wrong no single column is to blame, so column is
  // 0 and field is empty, while columns still tells how many the line had.
  const struct {
    std::string line;
    LineReading reading;
    ReadStatus status;
    std::size_t column;
    std::string field;
    std::size_t columns;
  } cases[] = {
      {"1 2*10", {kBlanks}, ReadStatus::kNotANumber, 2, "2*10", 2},
      {"end", {kBlanks}, ReadStatus::kNotANumber, 1, "end", 1},
      {"1", {kBlanks}, ReadStatus::kNoColumn, 2, "", 1},
      {"1,,3", strict, ReadStatus::kNotANumber, 2, "", 3},
      {"1 nan",
       {kBlanks, 1, 2, false, true},
       ReadStatus::kNotANumber,
       2,
       "nan",
       2},
      {"0 1e400", {kBlanks}, ReadStatus::kOutOfRange, 2, "1e400", 2},
      {"1e400 x", {kBlanks}, ReadStatus::kNotANumber, 2, "x", 2},
      {"0;1.5", {kSemicolonComma}, ReadStatus::kNotANumber, 2, "1.5", 2},
      {"2024-01-01T24:00 2", dates, ReadStatus::kNotADate, 1,
       "2024-01-01T24:00", 2},
      {"2,5,5",
       {kComma, 1, 2, false, false, 2},
       ReadStatus::kOtherFields,
       0,
       "",
       3},
      {"1,2",
       {kComma, 1, 2, false, false, 3},
       ReadStatus::kOtherFields,
       0,
       "",
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string_view> fields;
    double x = 0, y = 0;
    ReadResult fault;
    EXPECT_EQ(LineKind::kFault,
              read_data_line(c.line, c.reading, fields, x, y, fault));
    EXPECT_EQ(c.status, fault.status);
    EXPECT_EQ(c.column, fault.column);
    // The fault's field is copied to a string before the comparison, while c.line still holds the
    // text.
    EXPECT_EQ(c.field, std::string(fault.field));
    EXPECT_EQ(c.columns, fault.columns);
  }
}

}  // namespace

namespace {

// The short way of plain lines beside the general one: for lines of every
// kind of field, between every separator, read_data_line gives what the
// fields that split_fields finds give through plain_decimal.
TEST(ReaderTest, TheShortWayAgreesWithTheFieldsAndTheirNumbers) {
  // Some pieces hold a separator themselves, such as "7 8" and "1,5", so a line may have more
  // fields than pieces. The expected count therefore comes from split_fields and not from n.
  const char* const pieces[] = {"1",
                                "-0",
                                "1.5e3",
                                ".5",
                                "5.",
                                "1e",
                                "+2",
                                "1e400",
                                "1e-400",
                                "0x10",
                                "inf",
                                "NA",
                                "",
                                "\"3\"",
                                "2024-01-02",
                                "2024-01-02 10:00",
                                "-.25",
                                "12:30",
                                "7 8",
                                "1,5",
                                "-",
                                "4e+02",
                                "9007199254740993",
                                "1.000000000000000021e-03"};
  const Separator separators[] = {Separator::kComma, Separator::kSemicolon,
                                  Separator::kTab, Separator::kBlanks};
  // Runs parallel to separators: the same index s picks the dialect and the character put between
  // pieces.
  const char* const gaps[] = {",", ";", "\t", " "};
  const char* const pads[] = {"", " ", "\t", "  "};
  std::uint64_t state = 88172645463325252u;
  auto below = [&state](std::size_t n) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<std::size_t>(state % n);
  };
  std::vector<std::string_view> fields, split;
  for (int i = 0; i < 20000; ++i) {
    const std::size_t s = below(4);
    std::string line = pads[below(4)];
    const std::size_t n = 1 + below(4);
    for (std::size_t f = 0; f < n; ++f) {
      if (f > 0) line += std::string(pads[below(4)]) + gaps[s] + pads[below(4)];
      line += pieces[below(sizeof pieces / sizeof *pieces)];
    }
    line += pads[below(4)];
    // The columns run from 1 to 3 and a line may have a single field, so some readings ask for a
    // column that is not there; x and y may also share one.
    LineReading reading{{separators[s], '.'}, 1 + below(3), 1 + below(3)};
    // With commas, now and then the fields every line must have.
    if (s == 0 && below(2) == 0) reading.fields = 1 + below(4);
    SCOPED_TRACE(line);
    // No piece reads as -7, so a coordinate that was never written cannot match by chance.
    double x = -7, y = -7;
    ReadResult fault;
    const LineKind kind = read_data_line(line, reading, fields, x, y, fault);
    if (datafile::skipped_line(line)) {
      EXPECT_EQ(LineKind::kSkipped, kind);
      continue;
    }
    datafile::split_fields(line, reading.dialect, split);
    // This check must come before split is indexed below, since a column past the end would read
    // outside the vector.
    if (reading.x > split.size() || reading.y > split.size()) {
      EXPECT_EQ(LineKind::kFault, kind);
      continue;
    }
    double want_x = -7, want_y = -7;
    const std::string_view fx = split[reading.x - 1], fy = split[reading.y - 1];
    const auto sx = datafile::plain_decimal(fx, '.', want_x);
    const auto sy = datafile::plain_decimal(fy, '.', want_y);
    const bool number = sx == datafile::NumberStatus::kNumber &&
                        sy == datafile::NumberStatus::kNumber;
    if (!number) {
      // The status of plain_decimal alone does not tell a missing value from a fault, so all that
      // is required here is that no point comes out.
      EXPECT_NE(LineKind::kPoint, kind);
      continue;
    }
    // Too few fields is a fault, and so is text beyond the required ones. Index k starts at the
    // first extra field: with fields = 2, "2,5,," has only empty extras and passes, while "2,5,5"
    // fails at k = 2. Zero means no requirement, hence the test for it in the loop condition,
    // without which every filled field would count as extra.
    bool other_fields = reading.fields != 0 && split.size() < reading.fields;
    for (std::size_t k = reading.fields;
         reading.fields != 0 && k < split.size(); ++k)
      other_fields = other_fields || !split[k].empty();
    if (other_fields) {
      EXPECT_EQ(LineKind::kFault, kind);
      EXPECT_EQ(ReadStatus::kOtherFields, fault.status);
      continue;
    }
    ASSERT_EQ(LineKind::kPoint, kind);
    EXPECT_EQ(want_x, x);
    EXPECT_EQ(want_y, y);
    // EXPECT_EQ takes -0 and 0 as equal, so the sign of a "-0" field needs its own check.
    EXPECT_EQ(std::signbit(want_x), std::signbit(x));
    // A line read as a point must also leave its fields in the caller's vector, whichever way it
    // was read.
    EXPECT_EQ(fx, fields[reading.x - 1]);
  }
}

}  // namespace
