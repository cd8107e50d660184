// The ticks of an axis of dates.
#include "figure/date_ticks.h"

#include <gtest/gtest.h>

#include <cmath>

#include "datafile/date.h"

namespace {

using Texts = std::vector<std::string>;

double year_of(const char* text) {
  double v = 0.0;
  EXPECT_TRUE(datafile::decimal_year(text, v)) << text;
  return v;
}

TEST(DateTicksTest, RoundPlacesOfTheCalendarAsTheSpanAsks) {
  struct Case {
    const char* from;
    const char* to;
    Texts labels;
  } cases[] = {
      {"1700-01-01",
       "2008-01-01",
       {"1700", "1750", "1800", "1850", "1900", "1950", "2000"}},
      {"1958-03-29", "2000-06-01", {"1960", "1970", "1980", "1990", "2000"}},
      {"2025-01-03",
       "2025-07-21",
       {"2025-02", "2025-03", "2025-04", "2025-05", "2025-06", "2025-07"}},
      // Across the ends of a month and a year.
      {"2024-09-10",
       "2025-03-20",
       {"2024-10", "2024-11", "2024-12", "2025-01", "2025-02", "2025-03"}},
      {"2024-11-20",
       "2024-12-20",
       {"2024-11-25", "2024-12-02", "2024-12-09", "2024-12-16"}},
      {"2024-12-20",
       "2025-01-15",
       {"2024-12-23", "2024-12-30", "2025-01-06", "2025-01-13"}},
      // Weeks from a Monday; a day's long label asks for fewer.
      {"2025-03-01",
       "2025-03-25",
       {"2025-03-03", "2025-03-10", "2025-03-17", "2025-03-24"}},
      {"2025-03-01T06:00",
       "2025-03-01T15:55",
       {"06:00", "08:00", "10:00", "12:00", "14:00"}},
      {"2025-03-01T12:00",
       "2025-03-01T12:24:50",
       {"12:00", "12:05", "12:10", "12:15", "12:20"}},
      {"2025-03-01T23:59:00",
       "2025-03-01T23:59:40",
       {"23:59:00", "23:59:10", "23:59:20", "23:59:30", "23:59:40"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    const figure::DateTicks t =
        figure::date_ticks(year_of(c.from), year_of(c.to));
    EXPECT_EQ(c.labels, t.numbers.texts);
    ASSERT_EQ(t.places.size(), t.numbers.texts.size());
    // Each tick stands at the decimal year of its label's date.
    for (std::size_t i = 0; i < t.places.size(); ++i) {
      const std::string& text = t.numbers.texts[i];
      if (text.size() == 4) {
        EXPECT_EQ(std::stod(text), t.places[i]);
      } else if (text.size() == 7 || text.size() == 10) {
        EXPECT_EQ(year_of((text + (text.size() == 7 ? "-01" : "")).c_str()),
                  t.places[i]);
      }
    }
  }
  EXPECT_TRUE(figure::date_ticks(2025, 2025).places.empty());
  EXPECT_TRUE(figure::date_ticks(year_of("2025-03-01T12:00:00"),
                                 year_of("2025-03-01T12:00:02"))
                  .places.empty());
}

TEST(DateTicksTest, HandTicksInTheirCoarsestUnit) {
  EXPECT_EQ((Texts{"1700", "1800"}),
            figure::date_hand_ticks({1700, 1800}).numbers.texts);
  EXPECT_EQ(
      (Texts{"2024-01", "2024-03"}),
      figure::date_hand_ticks({2024, year_of("2024-03-01")}).numbers.texts);
  EXPECT_EQ((Texts{"2024-01-01", "2024-07-02"}),
            figure::date_hand_ticks({2024, 2024.5}).numbers.texts);
  EXPECT_EQ(
      (Texts{"2024-03-01 12:30"}),
      figure::date_hand_ticks({year_of("2024-03-01T12:30")}).numbers.texts);
  // No place of the calendar: numbers.
  EXPECT_EQ((Texts{"$2024.123$"}),
            figure::date_hand_ticks({2024.123}).numbers.texts);
}

TEST(DateTicksTest, CalendarTimesAndDecimalYearsRoundTrip) {
  for (const char* text :
       {"2024-02-29T23:59:59", "1900-03-01", "2023-07-02T12:00", "0001-01-01",
        "9999-12-31T00:00"}) {
    SCOPED_TRACE(text);
    const double v = year_of(text);
    const datafile::CalendarTime t = datafile::calendar_time(v);
    EXPECT_NEAR(v,
                datafile::decimal_year_of(
                    {t.year, t.month, t.day, std::round(t.seconds)}),
                1e-12 * std::fabs(v));
  }
  const datafile::CalendarTime t = datafile::calendar_time(2023.5);
  EXPECT_EQ(2023, t.year);
  EXPECT_EQ(7, t.month);
  EXPECT_EQ(2, t.day);
  EXPECT_NEAR(43200, t.seconds, 1e-6);
  EXPECT_EQ(29, datafile::days_in_month(2024, 2));
  EXPECT_EQ(28, datafile::days_in_month(1900, 2));
}

}  // namespace
