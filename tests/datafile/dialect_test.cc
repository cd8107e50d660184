// Data files as instruments, spreadsheets and numpy write them, read in
// their own dialect: the values written into them and their names, or a
// refusal, never other numbers.
#include "datafile/dialect.h"

#include <string>
#include <vector>

#include "data_table.h"
#include "datafile/load.h"
#include "gtest/gtest.h"
#include "test_random.h"

namespace {

using datafile::DataOptions;
using datafile::DataSet;
using Values = std::vector<double>;
using Notes = std::vector<std::string>;

// Picks y by its header name and leaves x at its default, column 1. A name goes with column number
// 0 here, while the selections by number further down pair a number counted from 1 with an empty
// name.
DataOptions with_y(const std::string& name) {
  DataOptions o;
  o.y = {0, name};
  return o;
}

// Picks both columns by name, for tables whose wanted columns are not simply the first and
// another, such as one that starts with a station's name.
DataOptions with_x_y(const std::string& x, const std::string& y) {
  DataOptions o = with_y(y);
  o.x = {0, x};
  return o;
}

// Each case is a whole file in one string. With empty options x is column 1 and y is column 2, and
// the separator and decimal mark must be told from the text.
TEST(DialectTest, RealLookingFilesReadToTheirValuesAndNames) {
  const struct {
    // The degree sign is spelled as its UTF-8 bytes C2 B0, and the literal is closed right after
    // it. A hex escape takes in every hex digit that follows, so a C written directly behind B0
    // would become part of the escape instead of the unit.
    std::string what, text;
    DataOptions options;
    Values x, y;
    // Both are empty where the file has no header or where the header's names cannot be matched
    // one to one with the columns, as with 3 names above 2 columns.
    std::string x_name, y_name;
    // The expected notes in order. An empty list is a claim too: plain comma-separated or
    // blank-separated input with decimal points must be read without remark.
    Notes notes;
  } cases[] = {
      {"an instrument export",
       "Instrument,DSO-X 2014A\nSerial,MY52160123\nDate,2024-03-29\n"
       "Sample rate,1e6\n\ntime [s],voltage [mV]\n0.000000,1.50\n"
       "0.000001,2.25\n0.000002,-0.75\n",
       {},
       {0, 1e-6, 2e-6},
       {1.5, 2.25, -0.75},
       "time [s]",
       "voltage [mV]",
       {"d: note: 4 lines above the header (line 6) skipped"}},
      {"a spreadsheet export",
       "Temperatur (\xC2\xB0"
       "C);Widerstand (Ohm)\r\n-20,0;92,160\r\n"
       "-10,0;96,090\r\n0,0;100,000\r\n",
       {},
       {-20, -10, 0},
       {92.16, 96.09, 100},
       "Temperatur (\xC2\xB0"
       "C)",
       "Widerstand (Ohm)",
       {"d: note: read as semicolon-separated with decimal commas"}},
      {"numpy's savetxt with a header",
       "# wavelength_nm absorbance\n"
       "4.000000000000000000e+02 1.234000000000000000e-01\n"
       "4.010000000000000000e+02 1.500000000000000083e-01\n",
       {},
       {400, 401},
       {1.234000000000000000e-01, 1.500000000000000083e-01},
       "wavelength_nm",
       "absorbance",
       {}},
      {"tabs between names with blanks",
       "time of day [h]\tlevel (m)\n0.5\t1.25\n1\t1.5\n",
       {},
       {0.5, 1},
       {1.25, 1.5},
       "time of day [h]",
       "level (m)",
       {"d: note: read as tab-separated"}},
      {"quoted names and quoted decimal commas",
       "\"x\",\"y \"\"raw\"\"\"\n\"0,5\",\"1,25\"\n\"1,5\",\"2,25\"\n",
       {},
       {0.5, 1.5},
       {1.25, 2.25},
       "x",
       "y \"raw\"",
       {"d: note: read as comma-separated with decimal commas"}},
      {"quoted names and numbers",
       "\"YEAR\",\"SUNACTIVITY\"\n\"1700\",\"5\"\n\"1701\",\"11\"\n",
       {},
       {1700, 1701},
       {5, 11},
       "YEAR",
       "SUNACTIVITY",
       {}},
      {"a logger file with a comment above the header",
       "# logger 17, started 2024-03-29 10:00\nt;temp;rh\n0;20,5;40\n"
       "60;20,75;41\n",
       with_y("rh"),
       {0, 60},
       {40, 41},
       "t",
       "rh",
       {"d: note: read as semicolon-separated with decimal commas"}},
      {"ISO dates with empty cells",
       "date,co2\n2023-01-01,420.5\n2023-01-02,\n2023-07-02T12:00,421\n",
       {},
       {2023, 2023.5},
       {420.5, 421},
       "date",
       "co2",
       {"d: note: column 1 (x) holds ISO 8601 dates, read as decimal years",
        "d: note: 1 row with a missing value (empty, NA or NaN) skipped: "
        "line 3"}},
      {"YYYYMMDD dates",
       "date co2\n19580329 315.70\n19580405 317.45\n",
       {},
       {19580329, 19580405},
       {315.7, 317.45},
       "date",
       "co2",
       {"d: note: column 1 (x) holds eight-digit numbers that are all dates "
        "YYYYMMDD: read as numbers; --x-date reads them as dates"}},
      {"a header of more names than columns",
       "time voltage current\n0 1\n1 2\n",
       {},
       {0, 1},
       {1, 2},
       "",
       "",
       {"d: note: the header (line 1) has 3 names for 2 columns; its names "
        "are not used"}},
      {"blanks and decimal commas",
       "x y\n0,5 1,5\n1,5 2,5\n",
       {},
       {0.5, 1.5},
       {1.5, 2.5},
       "x",
       "y",
       {"d: note: read as blank-separated with decimal commas"}},
      {"a comment header below metadata lines of other fields",
       "Instrument,DSO-X 2014A,rev 2\nExport of run 7\n# t,v\n0,1\n1,2\n",
       {},
       {0, 1},
       {1, 2},
       "t",
       "v",
       {"d: note: 2 lines above the header (line 3) skipped"}},
      {"names with blanks split at blanks, below a title of as many words",
       "Title: run 7\ntime [s] voltage [mV] current [A]\n0 1 2\n1 2 3\n",
       {},
       {0, 1},
       {1, 2},
       "",
       "",
       {"d: note: 1 line above the header (line 2) skipped",
        "d: note: the header (line 2) has 6 names for 3 columns; its names "
        "are not used"}},
      {"tabs between metadata with blanks and no header",
       "Operator\tA. Meier\nPoints\t250\n1\t2\t3\n2\t3\t4\n",
       {},
       {1, 2},
       {2, 3},
       "",
       "",
       {"d: note: read as tab-separated",
        "d: note: 1 line above the header (line 2) skipped",
        "d: note: the header (line 2) has 2 names for 3 columns; its names "
        "are not used"}},
      {"tabs below a title of as many words",
       "Export from logger 3\n\n1\t2\t3\t4\n2\t3\t4\t5\n",
       {},
       {1, 2},
       {2, 3},
       "",
       "",
       {"d: note: read as tab-separated",
        "d: note: 1 line above the first data line (line 3) skipped"}},
      {"a column of text beside the numbers",
       "time [s],voltage [mV],flag\n0.1,2,ok\n0.2,3,clipped\n",
       {},
       {0.1, 0.2},
       {2, 3},
       "time [s]",
       "voltage [mV]",
       {}},
      {"a column of text beside numbers of either mark",
       "t\tu\tv\tsite\n1\t-595.153\t-411\tStation A\n2\t3.5\t7\tok\n",
       with_x_y("t", "v"),
       {1, 2},
       {-411, 7},
       "t",
       "v",
       {"d: note: read as tab-separated"}},
      {"a station's name first, the columns by name",
       "station;t;T (\xC2\xB0"
       "C)\nA 1;0;20,5\nA 1;60;20,75\n",
       with_x_y("t",
                "T (\xC2\xB0"
                "C)"),
       {0, 60},
       {20.5, 20.75},
       "t",
       "T (\xC2\xB0"
       "C)",
       {"d: note: read as semicolon-separated with decimal commas"}},
      {"semicolons and decimal points",
       "x;y\n1;1.234\n2;2.345\n",
       {},
       {1, 2},
       {1.234, 2.345},
       "x",
       "y",
       {"d: note: read as semicolon-separated with decimal points"}},
      {"a note between the header and the data",
       "t,v\nStart: 10:00\n0,1\n1,2\n",
       {},
       {0, 1},
       {1, 2},
       "t",
       "v",
       {"d: note: 1 line other than the header (line 1) above the first "
        "data line (line 3) skipped"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DataSet d = datafile::data_from_text(c.text, "d", c.options);
    // A failed read ends the test here with the reader's own message, as comparing its columns
    // would say nothing more.
    ASSERT_TRUE(d.done) << d.error;
    // The comparison is exact, with no tolerance: "92,160" read with a decimal comma must give the
    // very double that the literal 92.16 gives.
    EXPECT_EQ(c.x, d.x);
    EXPECT_EQ(c.y, d.y);
    EXPECT_EQ(c.x_name, d.x_name);
    EXPECT_EQ(c.y_name, d.y_name);
    // The lists are compared whole, so a missing note, an extra one or another order fails the
    // case.
    EXPECT_EQ(c.notes, d.notes);
  }
}

// Two readings that give other numbers, names that pick no column or two,
// and data beyond the prefix are refused (status 2) with what was seen.
TEST(DialectTest, DoubtsAndUnknownNamesAreRefused) {
  // Asking for y in column 1, where x is by default, makes a one-column file a valid reading. That
  // is what creates the doubt: "1,5" can then be the single number 1.5 or the two fields 1 and 5.
  DataOptions one_column;
  one_column.y = {1, ""};
  // The dialect is told from the first MiB, and from the first 64 KiB of
  // data lines: data beyond them are refused, the message saying so.
  std::string titles;
  while (titles.size() <= datafile::kWholePrefix) titles += "a long title\n";
  std::string two_columns = "t v\n";
  // The 4 added to the limit is the length of the header "t v" with its newline, so the loop ends
  // only once the data lines alone exceed kDataPrefix. The row with a third field that a case
  // appends then lies beyond the bytes the dialect is told from.
  for (int i = 0; two_columns.size() <= datafile::kDataPrefix + 4; ++i)
    two_columns += std::to_string(i) + " 1\n";
  // Column 3 exists only in that appended row, so the request cannot be met from the data lines
  // looked at.
  DataOptions third;
  third.y = {3, ""};
  const struct {
    // In the unquoted cases a line such as "-20,0,92,16" can mean four whole numbers or the pair
    // -20.0 and 92.16. Only the header's 2 names above 4 fields hint at the second reading, and
    // that is ground for a refusal, not for a guess.
    std::string what, text;
    DataOptions options;
    // Compared in full. The leading "d" is the name passed to data_from_text, followed by a line
    // number where the message concerns one line, as in "d:1:".
    std::string error;
  } cases[] = {
      {"one column of decimal commas or two of numbers", "1,5\n2,25\n",
       one_column,
       "d: cannot tell the separator and the decimal mark: line 1 reads as "
       "'1,5' (blank-separated with decimal commas) and as '1', '5' "
       "(comma-separated with decimal points); --separator, --decimal-comma "
       "or --decimal-point says which"},
      {"an unknown name", "t,v\n0,1\n1,2\n", with_y("volt"),
       "d: no column is named 'volt'; the names are 't', 'v'"},
      {"a name twice", "t;v;v\n0;1;2\n1;2;3\n", with_y("v"),
       "d: more than one column is named 'v'; the names are 't', 'v', 'v'"},
      {"a name without a header", "0 1\n1 2\n", with_y("v"),
       "d: no column is named 'v'; the file has no header line to name its "
       "columns"},
      {"a name in a header of other fields", "a b c\n0 1\n1 2\n", with_y("b"),
       "d:1: no column is named 'b': the header has 3 names for 2 columns"},
      {"decimal commas between commas, unquoted",
       "T,R\n-20,0,92,16\n-10,0,96,09\n",
       {},
       "d: cannot tell the separator and the decimal mark: line 2 reads as "
       "'-20', '0', '92', '16' (comma-separated with decimal points), 4 "
       "fields below a header of 2 names (line 1): its commas may be "
       "decimal marks, which a comma-separated file must quote; "
       "--separator, --decimal-comma or --decimal-point says which"},
      {"decimal commas between commas below a numpy header",
       "# T,R\n-20,0,92,16\n-10,0,96,09\n",
       {},
       "d: cannot tell the separator and the decimal mark: line 2 reads as "
       "'-20', '0', '92', '16' (comma-separated with decimal points), 4 "
       "fields below a header of 2 names (line 1): its commas may be "
       "decimal marks, which a comma-separated file must quote; "
       "--separator, --decimal-comma or --decimal-point says which"},
      {"bare decimal commas below metadata and a numpy header",
       "Instrument,DSO-X 2014A\n# t,u,v\n0,-84,0312,-835,5\n1,624,8,887,4\n",
       {},
       "d: cannot tell the separator and the decimal mark: line 3 reads as "
       "'0', '-84', '0312', '-835', '5' (comma-separated with decimal "
       "points), 5 fields below a header of 3 names (line 2): its commas may "
       "be decimal marks, which a comma-separated file must quote; "
       "--separator, --decimal-comma or --decimal-point says which"},
      {"data below the first MiB",
       titles + "0 1\n1 2\n",
       {},
       "d: no data line with numbers in column 1 (x) and column 2 (y) in the "
       "first 1048576 bytes, from which the dialect is told"},
      {"no third column in the first 64 KiB of data", two_columns + "0 1 2\n",
       third,
       "d: no data line with numbers in column 1 (x) and column 3 (y) in the "
       "65536 bytes from line 2, from which the dialect is told"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DataSet d = datafile::data_from_text(c.text, "d", c.options);
    EXPECT_FALSE(d.done);
    // This flag separates a refusal from an ordinary failure: both leave done false, but a bad
    // number in a single line leaves refused false as well.
    EXPECT_TRUE(d.refused);
    EXPECT_EQ(c.error, d.error);
  }
  // The options settle the doubt.
  one_column.dialect.mark = ',';
  // This is the text of the first refused case. With the comma fixed as the decimal mark it can no
  // longer separate fields, so the lines hold 1.5 and 2.25.
  const DataSet d = datafile::data_from_text("1,5\n2,25\n", "d", one_column);
  ASSERT_TRUE(d.done) << d.error;
  EXPECT_EQ(Values({1.5, 2.25}), d.x);
}

// The dialect is told from the first lines alone: a line far below them
// that it does not split into numbers is an error of that line.
TEST(DialectTest, ALaterLineIsAnErrorOfItsOwn) {
  std::string text = "t;v\n";
  // The rows from 10000 on take 10 bytes each, 100000 bytes together, which is more than the 65536
  // bytes of data lines that settle the dialect. The odd line after them therefore cannot
  // influence that choice.
  for (int i = 0; i < 20000; ++i) text += std::to_string(i) + ";0,5\n";
  text += "20000;0.5\n";
  const DataSet d = datafile::data_from_text(text, "d", {});
  EXPECT_FALSE(d.done);
  EXPECT_FALSE(d.refused);
  EXPECT_EQ("d:20002: column 2 (y) is not a number: '0.5'", d.error);
}

// Tables in random dialects, with random metadata, quoting and number
// forms: each is read to exactly the values and names written, or refused.
TEST(DialectTest, RandomDialectsReadExactlyOrAreRefused) {
  // Counts tables that were not read although the generator did not mark them doubtful. The final
  // check allows fewer than 4000 / 20 = 200 of them, so a reader that refuses too readily fails
  // even if it never misreads.
  std::size_t refused = 0;
  constexpr std::uint64_t kTables = 4000;
  for (std::uint64_t seed = 1; seed <= kTables; ++seed) {
    // Every table gets a generator of its own, so a failing seed can be replayed without running
    // those before it. Multiplying by an odd constant modulo 2^64 keeps different seeds different.
    testing_support::TestRandom random(seed * 0x9E3779B97F4A7C15u);
    const testing_support::DataTable table = testing_support::random_data_table(
        [&random](std::size_t n) { return random.below(n); });
    // Empty options give no hint of the dialect, so the reader has only the text to go by.
    const DataSet d = datafile::data_from_text(table.text, "d", {});
    // An empty result means nothing was misread. A table that was not read can pass this check
    // too, which is why such tables are counted separately below.
    const std::string wrong = testing_support::misread(table, d);
    // The first misread table ends the run and is printed whole with its seed and dialect, enough
    // to turn it into a fixed case above.
    ASSERT_EQ("", wrong) << "seed " << seed << ", " << table.dialect << ":\n"
                         << table.text;
    if (!d.done && !table.doubtful) ++refused;
  }
  // Doubt is rare: most tables that are not doubtful read.
  EXPECT_LT(refused, kTables / 20) << refused;
}

}  // namespace
