/*
 * Checks how date text becomes a decimal year and which spellings count as dates or times.
 * Accepted strings are compared with year-plus-fraction values worked out in a table, while
 * rejected ones must also leave the caller's output variable as it was. The remaining cases cover
 * the yes-or-no predicates that tell dashed dates, eight-digit dates and times of day apart, and
 * the one that decides whether two neighbouring fields form a date and its time.
 */
#include "datafile/date.h"

#include <string>

#include "gtest/gtest.h"

namespace {

using datafile::date_then_time;
using datafile::decimal_year;

// The year plus the elapsed fraction of it, leap years counted: the
// header's examples and the ends of years and days.
TEST(DateTest, DatesAndTimesAreDecimalYears) {
  // The fraction is the days elapsed over the days in the year. 2024-03-29 has 31 + 29 + 28 = 88
  // full days before it, hence 88/366, and 12:30 adds 12.5/24 of a day. 2023-07-02T12:00 is 182.5
  // days into 365, exactly one half.
  const struct {
    std::string field;
    double year;
  } cases[] = {
      {"2024-01-01", 2024.0},
      {"2023-07-02T12:00", 2023.5},
      {"20240329", 2024 + 88.0 / 366},
      {"2024-03-29", 2024 + 88.0 / 366},
      {"2024-03-29T12:30", 2024 + (88 + 12.5 / 24) / 366},
      {"2024-03-29 12:30:00", 2024 + (88 + 12.5 / 24) / 366},
      {"2023-12-31T23:59:59", 2023 + (364 * 86400.0 + 86399) / (365 * 86400.0)},
      {"2000-02-29", 2000 + 59.0 / 366},
      {"1958-03-29", 1958 + 87.0 / 365},
      {"2023-07-02T12:00:00.5Z", 2023.5 + 0.5 / (365 * 86400.0)},
      {"20230702T12:00", 2023.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    double value = -1;
    ASSERT_TRUE(decimal_year(c.field, value));
    // A few units in the last place are allowed, since the table's fractions may round differently
    // from the conversion's own steps.
    EXPECT_DOUBLE_EQ(c.year, value);
  }
}

// Days and times that do not exist, other forms, and text around a date.
TEST(DateTest, OtherTextIsNoDate) {
  for (const char* field : {"",
                            "2024",
                            "2024-03",
                            "2024-3-9",
                            "2023-02-29",
                            "1900-02-29",
                            "2024-13-01",
                            "2024-00-10",
                            "2024-04-31",
                            "2024-01-00",
                            "2024/03/29",
                            "2024-03-29T",
                            "2024-03-29T24:00",
                            "2024-03-29T12:60",
                            "2024-03-29T12:30:60",
                            "2024-03-29T12",
                            "2024-03-29T12:30:00.",
                            "2024-03-29T12:30:0a",
                            "2024-03-29x",
                            "2024-03-29  12:30",
                            "2024032",
                            "202403299",
                            "+2024-03-29",
                            "2024-03-29T12:30ZZ",
                            "1.5"}) {
    SCOPED_TRACE(field);
    // A preset that no decimal year in these tests equals, so a write on failure would show.
    double value = 0x1.5p-3;
    EXPECT_FALSE(decimal_year(field, value));
    EXPECT_EQ(0x1.5p-3, value);
  }
}

TEST(DateTest, DateThenTimeJoinsOnlyAnExtendedDateAndATime) {
  EXPECT_TRUE(date_then_time("2024-03-29", "12:30"));
  EXPECT_TRUE(date_then_time("2024-03-29", "12:30:00.25Z"));
  // The eight-digit form is a date by itself but is not joined with a time.
  EXPECT_FALSE(date_then_time("20240329", "12:30"));
  EXPECT_FALSE(date_then_time("2024-03-29", "1.5"));
  EXPECT_FALSE(date_then_time("2024-02-30", "12:30"));
  EXPECT_FALSE(date_then_time("1", "12:30"));
}

}  // namespace

namespace {

// The forms that tell a column of dates from one of numbers.
TEST(DateTest, DashDatesEightDigitDatesAndTimes) {
  EXPECT_TRUE(datafile::dash_date("2024-03-29"));
  EXPECT_TRUE(datafile::dash_date("2024-03-29T12:30"));
  EXPECT_FALSE(datafile::dash_date("20240329"));
  EXPECT_FALSE(datafile::dash_date("2024-02-30"));
  EXPECT_TRUE(datafile::eight_digit_date("20240329"));
  // Eight digits are not enough: month 13 does not exist.
  EXPECT_FALSE(datafile::eight_digit_date("20241329"));
  EXPECT_FALSE(datafile::eight_digit_date("2024032"));
  EXPECT_FALSE(datafile::eight_digit_date("2024-3-9"));
  EXPECT_TRUE(datafile::time_of_day("12:30"));
  EXPECT_TRUE(datafile::time_of_day("23:59:59.5Z"));
  EXPECT_FALSE(datafile::time_of_day("24:00"));
  EXPECT_FALSE(datafile::time_of_day("12"));
}

}  // namespace
