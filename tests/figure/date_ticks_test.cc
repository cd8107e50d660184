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

// The date and time that the labels of `t` tell, in order, as ISO 8601
// text, the parts they leave out taken from told_once or from the labels
// before: "Mar" is of the year told, "2025" among months its January,
// "Mar 14" of the year told, "16" of the month before, "12:00" of the day
// told or of the last day a label named. `from`: the date the axis starts on.
std::vector<std::string> told_dates(const figure::DateTicks& t,
                                    const std::string& from) {
  static const char* const kNames[] = {"Jan", "Feb", "Mar", "Apr",
                                       "May", "Jun", "Jul", "Aug",
                                       "Sep", "Oct", "Nov", "Dec"};
  const auto month_of = [](const std::string& name) {
    for (int m = 0; m < 12; ++m) {
      if (name == kNames[m]) return m + 1;
    }
    return 0;
  };
  const std::string& once = t.told_once;
  int year = std::stoi(from.substr(0, 4));
  std::string day = from.substr(0, 10);
  char text[40];
  // "Mar 14" or "Mar 14, 2025" into day (and year); false for another.
  const auto read_day = [&](const std::string& s) {
    char name[4] = "";
    int d = 0, y = 0;
    const int n = std::sscanf(s.c_str(), "%3s %d, %d", name, &d, &y);
    if (n < 2 || month_of(name) == 0) return false;
    if (n == 3) year = y;
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month_of(name), d);
    day = text;
    return true;
  };
  if (once.size() == 4) year = std::stoi(once);
  if (once.size() > 4) read_day(once);
  std::vector<std::string> dates;
  for (const std::string& label : t.numbers.texts) {
    if (label.size() == 4) {
      year = std::stoi(label);
      dates.push_back(label + "-01-01");
    } else if (label.size() == 3 && month_of(label) != 0) {
      std::snprintf(text, sizeof text, "%04d-%02d-01", year, month_of(label));
      dates.push_back(text);
    } else if (label.size() <= 2) {  // a day of the month before
      dates.push_back(day.substr(0, 8) + (label.size() == 1 ? "0" : "") +
                      label);
      day = dates.back();
    } else if (label[2] == ':') {
      dates.push_back(day + "T" + label);
    } else if (read_day(label)) {
      dates.push_back(day);
    } else {
      dates.push_back(label);
    }
  }
  return dates;
}

TEST(DateTicksTest, RoundPlacesOfTheCalendarAsTheSpanAsks) {
  struct Case {
    const char* from;
    const char* to;
    double em;  // the axis's length
    Texts labels;
    std::string once;
  } cases[] = {
      {"1700-01-01",
       "2008-01-01",
       25,
       {"1700", "1750", "1800", "1850", "1900", "1950", "2000"},
       ""},
      {"1958-03-29",
       "2000-06-01",
       25,
       {"1960", "1970", "1980", "1990", "2000"},
       ""},
      // Six months by name, the year told once.
      {"2025-01-03",
       "2025-07-21",
       25,
       {"Feb", "Mar", "Apr", "May", "Jun", "Jul"},
       "2025"},
      // A short axis takes fewer, its labels an em apart still.
      {"2025-01-03", "2025-07-21", 12, {"Mar", "May", "Jul"}, "2025"},
      {"2025-02-20", "2025-03-04", 12, {"Feb 24", "Mar 3"}, "2025"},
      // Across the ends of a month and a year.
      {"2024-09-10",
       "2025-03-20",
       25,
       {"Oct", "Nov", "Dec", "2025", "Feb", "Mar"},
       ""},
      {"2024-11-20", "2024-12-20", 25, {"Nov 25", "Dec 2", "9", "16"}, "2024"},
      {"2024-12-20",
       "2025-01-15",
       25,
       {"Dec 23", "30", "Jan 6, 2025", "13"},
       ""},
      // Weeks from a Monday; two months at the 1st and the 15th; days
      // every other from the 1st.
      {"2025-03-01",
       "2025-03-31",
       25,
       {"Mar 3", "10", "17", "24", "31"},
       "2025"},
      {"2025-03-01", "2025-04-30", 25, {"Mar 1", "15", "Apr 1", "15"}, "2025"},
      // 2024's February ends on the 29th, one day before March's 1st.
      {"2024-02-24", "2024-03-04", 25, {"Feb 25", "27", "Mar 1", "3"}, "2024"},
      {"2025-02-20",
       "2025-03-04",
       25,
       {"Feb 21", "23", "25", "27", "Mar 1", "3"},
       "2025"},
      // Three weeks and a half hold three Mondays: every fifth day from
      // the 1st, February's 26th left out (three days before March).
      {"2024-11-20",
       "2024-12-15",
       25,
       {"Nov 21", "26", "Dec 1", "6", "11"},
       "2024"},
      {"2025-02-12", "2025-03-06", 25, {"Feb 16", "21", "Mar 1", "6"}, "2025"},
      // Times: the day beside the axis, or in place of midnight.
      {"2025-03-01T00:00",
       "2025-03-01T23:58",
       25,
       {"00:00", "06:00", "12:00", "18:00"},
       "Mar 1, 2025"},
      {"2025-03-01T06:00",
       "2025-03-01T15:55",
       25,
       {"06:00", "08:00", "10:00", "12:00", "14:00"},
       "Mar 1, 2025"},
      {"2025-03-01T06:00",
       "2025-03-03T18:00",
       25,
       {"12:00", "Mar 2", "12:00", "Mar 3", "12:00"},
       "2025"},
      {"2024-12-31T20:00",
       "2025-01-01T03:00",
       25,
       {"20:00", "21:00", "22:00", "23:00", "Jan 1", "01:00", "02:00", "03:00"},
       "2025"},
      {"2025-03-01T12:00",
       "2025-03-01T12:24:50",
       25,
       {"12:00", "12:05", "12:10", "12:15", "12:20"},
       "Mar 1, 2025"},
      // A minute at the first row, whose decimal year reads back a hair
      // after it.
      {"2024-03-29T09:30",
       "2024-03-29T09:36",
       25,
       {"09:30", "09:31", "09:32", "09:33", "09:34", "09:35", "09:36"},
       "Mar 29, 2024"},
      {"2025-03-01T23:59:00",
       "2025-03-01T23:59:40",
       25,
       {"23:59:00", "23:59:10", "23:59:20", "23:59:30", "23:59:40"},
       "Mar 1, 2025"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + std::to_string(c.em));
    const figure::DateTicks t =
        figure::date_ticks(year_of(c.from), year_of(c.to), c.em);
    EXPECT_EQ(c.labels, t.numbers.texts);
    EXPECT_EQ(c.once, t.told_once);
    ASSERT_EQ(t.places.size(), t.numbers.texts.size());
    // Each tick stands at the decimal year of the date its label tells.
    const std::vector<std::string> dates = told_dates(t, c.from);
    for (std::size_t i = 0; i < t.places.size(); ++i) {
      SCOPED_TRACE(dates[i]);
      EXPECT_EQ(year_of(dates[i].c_str()), t.places[i]);
    }
  }
  EXPECT_TRUE(figure::date_ticks(2025, 2025, 25).places.empty());
  EXPECT_TRUE(figure::date_ticks(year_of("2025-03-01T12:00:00.2"),
                                 year_of("2025-03-01T12:00:00.9"), 25)
                  .places.empty());
}

// The width in em of a label as Computer Modern Roman sets it at 10pt
// (its font metrics: digits half an em, "Mar" 1.81).
double roman_em(const std::string& s) {
  static const std::string letters = "JFMASONDanebrpyulgctov";
  static const double widths[] = {0.514, 0.653, 0.917, 0.75,  0.556, 0.778,
                                  0.75,  0.764, 0.5,   0.556, 0.444, 0.556,
                                  0.392, 0.556, 0.528, 0.556, 0.278, 0.5,
                                  0.444, 0.389, 0.5,   0.528};
  double w = 0;
  for (char c : s) {
    const std::size_t at = letters.find(c);
    w += at != std::string::npos ? widths[at]
         : c >= '0' && c <= '9'  ? 0.5
         : c == ' ' || c == '-'  ? 0.333
                                 : 0.278;  // ':' and ','
  }
  return w;
}

// On axes long and short, of days, weeks, months and times, neighbouring
// labels stand three quarters of an em apart or more as the font sets
// them; where many do not fit, fewer ticks do.
TEST(DateTicksTest, LabelsStandApartAtEveryLength) {
  for (double em : {12.0, 18.0, 25.0, 40.0}) {
    for (const char* to : {"2025-03-10", "2025-03-31", "2025-06-30",
                           "2025-11-30", "2025-03-01T18:00"}) {
      SCOPED_TRACE(std::to_string(em) + " " + to);
      const double lo = year_of("2025-03-01"), hi = year_of(to);
      const figure::DateTicks t = figure::date_ticks(lo, hi, em);
      EXPECT_GE(t.places.size(), 2u);
      for (std::size_t i = 1; i < t.places.size(); ++i) {
        const double apart = (t.places[i] - t.places[i - 1]) * em / (hi - lo);
        EXPECT_GE(apart - (roman_em(t.numbers.texts[i - 1]) +
                           roman_em(t.numbers.texts[i])) /
                              2,
                  0.75)
            << t.numbers.texts[i - 1] << " " << t.numbers.texts[i];
      }
    }
  }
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
