#include "datafile/reader.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace {

using datafile::Columns;
using datafile::Points;
using datafile::read_data;
using datafile::ReadResult;
using datafile::ReadStatus;

using Values = std::vector<double>;
using Lines = std::vector<std::size_t>;

const Columns kStrict{1, 2, false, false, true};
const Columns kDates{1, 2, false, true, false};

// Comments and empty lines anywhere, header lines before the data, line
// ends of either kind, a byte order mark and a last line without its end.
TEST(ReaderTest, DataLinesGivePointsInFileOrder) {
  const struct {
    std::string text;
    Columns columns;
    Values x, y;
    Lines lines;
  } cases[] = {
      {"# run 3\ntime,value\n\n0,1.5\n% mid\n1,2\n  \n2,.5",
       {},
       {0, 1, 2},
       {1.5, 2, 0.5},
       {4, 6, 8}},
      {"\xEF\xBB\xBF"
       "0 1\r\n1 2\r\n",
       {},
       {0, 1},
       {1, 2},
       {1, 2}},
      {"t;a;b\ns;V;A\n1;2;3\n4;5;6\n", {3, 1, false}, {3, 6}, {1, 4}, {3, 4}},
      {"0 1 x\n1 2\n", {}, {0, 1}, {1, 2}, {1, 2}},
      {"x y\n1 2 3\n", {2, 2, false}, {2}, {2}, {2}},
      {"t\tv\n0\t1,5\n1\t-2,25e1\n",
       {1, 2, true},
       {0, 1},
       {1.5, -22.5},
       {2, 3}},
      {"0 1,5\n", {}, {0}, {1}, {1}},
      {"a b\n1 2*10\nno\n1 2\n", {}, {1}, {2}, {4}},
      // Missing values: their rows are skipped, before the data or in it.
      {"NA NA\n0 1\n1 NA\n2,\n,5\n3 NaN\nnan 4\n5 6\n",
       {},
       {0, 5},
       {1, 6},
       {2, 8}},
      {"0,1,0\n1,,3\n2,3,0\n", {1, 3, false}, {0, 1, 2}, {0, 3, 0}, {1, 2, 3}},
      // Dates: a date and a time with a blank between them are one column.
      {"when value\n2023-01-01 00:00 1\n2023-07-02T12:00 2\n"
       "20240101,3\n2023-07-02 12:00:00.0Z  4\n",
       kDates,
       {2023, 2023.5, 2024, 2023.5},
       {1, 2, 3, 4},
       {2, 3, 4, 5}},
      {"2023-01-01;12:00;7\n", {1, 3, false, true}, {2023}, {7}, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Points p;
    const ReadResult r = read_data(c.text, c.columns, p);
    EXPECT_EQ(ReadStatus::kRead, r.status);
    EXPECT_EQ(c.x, p.x);
    EXPECT_EQ(c.y, p.y);
    EXPECT_EQ(c.lines, p.line);
  }
}

// After the first data line, the same lines that were headers before it
// are faults; a number out of range is one wherever it stands.
TEST(ReaderTest, FaultsNameTheLineAndTheField) {
  const struct {
    std::string text;
    Columns columns;
    ReadStatus status;
    std::size_t line;
    int column;
    std::string field;
    std::size_t columns_on_line;
  } cases[] = {
      {"0 1\n1 2*10\n", {}, ReadStatus::kNotANumber, 2, 2, "2*10", 2},
      {"0 1\nend\n", {}, ReadStatus::kNotANumber, 2, 1, "end", 1},
      {"0 1\n1\n", {}, ReadStatus::kNoColumn, 2, 2, "", 1},
      {"0,1\n1,,3\n", kStrict, ReadStatus::kNotANumber, 2, 2, "", 3},
      {"1 2 3\n4 5\n", {1, 3, false}, ReadStatus::kNoColumn, 2, 3, "", 2},
      {"t v\n0 1e400\n", {}, ReadStatus::kOutOfRange, 2, 2, "1e400", 2},
      {"t v\n0 1\n\n# c\n1 nan\n", kStrict, ReadStatus::kNotANumber, 5, 2,
       "nan", 2},
      {"0 1\n1 NA x\n2 ,5\n", {}, ReadStatus::kRead, 0, 0, "", 0},
      {"0 1\nNA 2x\n", {}, ReadStatus::kNotANumber, 2, 2, "2x", 2},
      {"2024-01-01 1\n2024-01-01T24:00 2\n", kDates, ReadStatus::kNotADate, 2,
       1, "2024-01-01T24:00", 2},
      {"2024-01-01 1\n2024-02-01 1e999\n", kDates, ReadStatus::kOutOfRange, 2,
       2, "1e999", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Points p;
    const ReadResult r = read_data(c.text, c.columns, p);
    EXPECT_EQ(c.status, r.status);
    EXPECT_EQ(c.line, r.line);
    EXPECT_EQ(c.column, r.column);
    EXPECT_EQ(c.field, std::string(r.field));
    EXPECT_EQ(c.columns_on_line, r.columns);
  }
}

// A line with a non-number in a chosen column is a header even where its
// other column holds a number out of range.
TEST(ReaderTest, HeaderWithANumberOutOfRange) {
  Points p;
  EXPECT_EQ(ReadStatus::kRead,
            read_data("1e999 abc\n0 1\n1 2\n", Columns{}, p).status);
  EXPECT_EQ(Values({0, 1}), p.x);
  EXPECT_EQ(Lines({2, 3}), p.line);
}

// Without a data line, the fault tells the first line that is not skipped
// and how many columns it has, or that there is none.
TEST(ReaderTest, NoDataLine) {
  const struct {
    std::string text;
    Columns columns;
    std::size_t line;
    std::size_t columns_on_line;
  } cases[] = {
      {"# header\n\ntime value\n1\n2\n", {}, 3, 2},
      {"0 1,5\n1 2,5\n", {4, 2, false}, 1, 3},
      {"", {}, 0, 0},
      {"# only\n\n  \r\n% this\n", {}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Points p;
    const ReadResult r = read_data(c.text, c.columns, p);
    EXPECT_EQ(ReadStatus::kNoData, r.status);
    EXPECT_EQ(c.line, r.line);
    EXPECT_EQ(c.columns_on_line, r.columns);
    EXPECT_TRUE(p.x.empty());
  }
}

}  // namespace
