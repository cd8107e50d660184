#include "datafile/reader.h"

#include <string>
#include <vector>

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
    EXPECT_EQ(c.kind, read_line(c.line, c.reading, fields, x, y, fault));
    EXPECT_EQ(c.x, x);
    EXPECT_EQ(c.y, y);
  }
}

TEST(ReaderTest, FaultsNameTheColumnAndTheField) {
  LineReading strict{kComma};
  strict.strict = true;
  const LineReading dates{kBlanks, 1, 2, true};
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string_view> fields;
    double x = 0, y = 0;
    ReadResult fault;
    EXPECT_EQ(LineKind::kFault,
              read_line(c.line, c.reading, fields, x, y, fault));
    EXPECT_EQ(c.status, fault.status);
    EXPECT_EQ(c.column, fault.column);
    EXPECT_EQ(c.field, std::string(fault.field));
    EXPECT_EQ(c.columns, fault.columns);
  }
}

}  // namespace
