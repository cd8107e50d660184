#include "textio/write.h"

#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "scratch.h"
#include "textio/statement.h"
#include "textio/units.h"

namespace {

using testing_support::contents;
using textio::kOutput;
using textio::unit;
using textio::Write;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

const textio::Layout kPointsRead("(I8,' points read')");
const textio::Layout kTooMany(
    "('Number of points',I8,' exceeds dimension',I8)");
// The scale factor 1P stays in force past the slash, so the pair in the second record is scaled
// too: -1.5 comes out as -1.500000E+00.
const textio::Layout kRanges("('x range',1P,2E15.6,/,'y range',2E15.6)");
// The group's three passes take two doubles each, so one statement needs six values. The doubled
// backslash is C++ escaping; the layout holds a single one.
const textio::Layout kCurve("('\\qbezier',3('(',F8.1,',',F8.1,' )'))");
const textio::Layout kSplineError("('Spline error',I2,', ',A)");
const textio::Layout kDateLine("('% ',A,'/',A,'/',A,2X,A,':',A,':',A,2X,A)");
// Kept apart from the layout built from it because a death test needs the same text again, to find
// it in the failure report. The last parenthesised group holds one table row, so reversion repeats
// the row and not the two heading lines.
const char* const kSegmentTableText =
    "('% Qbezier triplets in physical coordinates before',"
    "' rotating and shifting',/,"
    "'% Bezier',8X,'Ax',8X,'Ay',8X,'Bx',8X,'By',8X,'Cx',8X,'Cy',/,"
    "('% ',I6,6F10.4))";
const textio::Layout kSegmentTable(kSegmentTableText);
// The $ leaves the record open: no line end follows the prompt, and the next statement on the unit
// continues the same line.
const textio::Layout kPrompt("('Enter input filename:  ',$)");
const textio::Layout kText("(a)");

// Unit 2 connected to an empty scratch file named out.tex.
class WriteTest : public testing::Test {
 protected:
  void SetUp() override {
    fd_ = testing_support::empty_fd();
    unit(kOutput).connect(fd_, "out.tex", textio::Access::kReadWrite);
  }
  // Leaves the unit unconnected, so that the next test's SetUp can connect it to a new empty file.
  void TearDown() override { unit(kOutput).close(); }

  // Everything the unit received, buffered or not.
  std::string written() {
    // Finished records may still sit in the unit's buffer, and contents() sees only what has
    // reached the file, so the flush has to come first.
    unit(kOutput).flush();
    return contents(fd_);
  }

  // A statement with the text it must add to the file.
  struct StatementCase {
    const char* name;
    // Held as a function so that it runs inside expect_texts, after the text already in the file
    // has been measured.
    std::function<void()> statement;
    std::string text;
  };

  // Runs the statements in turn, each checked on the text it added.
  void expect_texts(const std::vector<StatementCase>& cases) {
    for (const StatementCase& c : cases) {
      SCOPED_TRACE(c.name);
      // The file is not emptied between cases; only the length of the earlier text matters, as the
      // place where this case's text begins. A case that left its record open would therefore run
      // into the next one, so each list closes its records.
      const std::string before = written();
      c.statement();
      EXPECT_EQ(c.text, written().substr(before.size()));
    }
  }

  int fd_ = -1;
};

TEST_F(WriteTest, WholeStatements) {
  // Being static, the layout can be named in the lambdas below without a capture.
  static const textio::Layout kTwoLines("('a',/,'b')");
  // 24 characters of text and 16 blanks make 40; a plain A field has to write all of them,
  // including the blanks at the end.
  const std::string message = "x outside domain of data" + std::string(16, ' ');
  expect_texts({
      {"points read", [] { textio::write(kOutput, kPointsRead, 42); },
       "      42 points read\n"},
      {"number of points",
       [] { textio::write(kOutput, kTooMany, 2500, std::int32_t{2001}); },
       "Number of points    2500 exceeds dimension    2001\n"},
      {"ranges, 1P carried to the second record",
       [] { textio::write(kOutput, kRanges, 0.0, 10.0, -1.5, 2.25); },
       "x range   0.000000E+00   1.000000E+01\n"
       "y range  -1.500000E+00   2.250000E+00\n"},
      {"qbezier",
       [] {
         textio::write(kOutput, kCurve, 10.0, 20.0, 15.5, 30.0, 20.0, 20.0);
       },
       "\\qbezier(    10.0,    20.0 )(    15.5,    30.0 )(    20.0,    20.0 "
       ")\n"},
      {"spline error keeps the trailing blanks",
       [&] { textio::write(kOutput, kSplineError, 1, message); },
       "Spline error 1, x outside domain of data                \n"},
      {"character fields in full",
       [] {
         // The last value starts with a blank of its own, which adds to the 2X before it: three
         // blanks stand ahead of pts.dat.
         textio::write(kOutput, kDateLine, "09", "30", "2024", "14", "05", "59",
                       " pts.dat");
       },
       "% 09/30/2024  14:05:59   pts.dat\n"},
      {"no values", [] { textio::write(kOutput, kTwoLines); }, "a\nb\n"},
      {"empty record", [] { textio::write_empty(kOutput); }, "\n"},
  });
}

TEST_F(WriteTest, SegmentTableTakesSevenValuesPerSegmentOverALoop) {
  // Two values probe the limits of F10.4. -0.00004 rounds to zero and is expected without a minus
  // sign, as 0.0000. -12345.67891 would need the 11 characters of -12345.6789, one more than the
  // field has, so ten asterisks take its place.
  const double v[2][6] = {{0, 1, 0.5, 2.25, 1, 1.5},
                          {1, 1.5, 1.75, -0.00004, 2, -12345.67891}};
  {
    // One statement stays open over the whole loop. That is why the headings appear once: the
    // eighth value, the second j, finds the layout used up, starts a new record and reverts to the
    // row group.
    Write table(kOutput, kSegmentTable);
    for (std::int32_t j = 1; j <= 2; ++j) {
      table << j;
      for (double x : v[j - 1]) table << x;
    }
    // The destructor also runs at the closing brace, but after end() it must add nothing; the
    // expected text has just one line end after the second row.
    table.end();
  }
  EXPECT_EQ(
      "% Qbezier triplets in physical coordinates before rotating and "
      "shifting\n"
      "% Bezier        Ax        Ay        Bx        By        Cx        Cy\n"
      "%      1    0.0000    1.0000    0.5000    2.2500    1.0000    1.5000\n"
      "%      2    1.0000    1.5000    1.7500    0.0000    2.0000**********\n",
      written());
}

// row() writes what << and values() write: rows of the segment table across
// the buffer's end, and layouts whose reversion starts otherwise. Fields
// with no text between them go over as their texts lie, in pieces (the
// table; a group wider than a piece and not a multiple of it, whole or
// not), or one by one (narrower than a piece).
TEST_F(WriteTest, RowsAreWrittenAsTheIntegerAndTheValuesAre) {
  static const textio::Layout kWholeList("('(',I3,2F6.1,')')");
  static const textio::Layout kFewerFields("('h',/,(I4,F6.1))");
  static const textio::Layout kLongRun(
      "('h',/,('a run of many letters',I4,2F6.1))");
  static const textio::Layout kScaled("(1P,(I4,2E12.3))");
  static const textio::Layout kWideGroup("('h',/,(I2,4F9.3))");
  const double kValues[] = {0.5,   -0.55, 12345.67891, -0.00004, kNan,
                            -kInf, 1e300, 99999.99996, 2.25,     -0.0};
  const struct {
    const textio::Layout* layout;
    std::size_t n;  // values a row
    int w, d;       // of its fixed fields
  } kRows[] = {
      {&kSegmentTable, 6, 10, 4}, {&kWholeList, 2, 6, 1},
      {&kFewerFields, 1, 6, 1},   {&kLongRun, 2, 6, 1},
      {&kScaled, 2, 0, 0},        {&kWideGroup, 4, 9, 3},
  };
  for (const auto& r : kRows) {
    const textio::Layout* const layout = r.layout;
    const std::size_t n = r.n;
    SCOPED_TRACE(std::string(layout->text()) + ", " + std::to_string(n) +
                 " values");
    enum Way { kValueByValue, kRow, kRowOfTexts };
    std::string texts[3];
    for (Way way : {kValueByValue, kRow, kRowOfTexts}) {
      if (way == kRowOfTexts && layout == &kScaled) continue;  // not Fw.d
      const int fd = testing_support::empty_fd();
      unit(kOutput).connect(fd, "out.tex", textio::Access::kReadWrite);
      {
        Write table(kOutput, *layout);
        for (std::int32_t j = 1; j <= 9000; ++j) {
          double v[6];
          for (std::size_t i = 0; i < n; ++i) {
            v[i] = kValues[(static_cast<std::size_t>(j) * 7 + i) % 10];
          }
          if (way == kRowOfTexts) {
            // The fields' texts one after the other.
            char fields[6 * 10 + textio::Unit::kSlack];
            for (std::size_t i = 0; i < n; ++i) {
              textio::fixed(v[i], r.w, r.d,
                            fields + i * static_cast<std::size_t>(r.w));
            }
            table.row(j, fields, n);
          } else if (way == kRow) {
            table.row(j, v, n);
          } else {
            table << j;
            table.values(v, n);
          }
        }
        table.end();
      }
      unit(kOutput).flush();
      texts[way] = contents(fd);
      unit(kOutput).close();
    }
    EXPECT_TRUE(texts[kValueByValue] == texts[kRow]);
    if (layout != &kScaled) {
      EXPECT_TRUE(texts[kValueByValue] == texts[kRowOfTexts]);
    }
    EXPECT_GT(texts[1].size(), textio::Unit::kBufferSize);
  }
  // A last row with fewer values than its group: two of the four fields
  // with no text between them (wider than a piece together), then the end.
  std::string last[2];
  for (bool by_texts : {false, true}) {
    const int fd = testing_support::empty_fd();
    unit(kOutput).connect(fd, "out.tex", textio::Access::kReadWrite);
    {
      const double v[] = {-12.3456, 99999.9999};
      Write table(kOutput, kWideGroup);
      if (by_texts) {
        char fields[2 * 9 + textio::Unit::kSlack];
        textio::fixed(v[0], 9, 3, fields);
        textio::fixed(v[1], 9, 3, fields + 9);
        table.row(7, fields, 2);
      } else {
        table << std::int32_t{7};
        table.values(v, 2);
      }
      table.end();
    }
    unit(kOutput).flush();
    last[by_texts] = contents(fd);
    unit(kOutput).close();
  }
  EXPECT_EQ("h\n 7  -12.346*********\n", last[false]);
  EXPECT_EQ(last[false], last[true]);
}

TEST_F(WriteTest, ReversionStartsANewRecord) {
  // With no inner group, reversion goes back to the start, so the literal x is written again for
  // the second value.
  static const textio::Layout kNoGroup("('x',I2,'y')");
  // Reversion picks the last group, not (I1) and not the start: h appears once, and values 4 and 5
  // go straight to the two passes of the second group.
  static const textio::Layout kFirstGroup("('h',(I1),2('<',I1,'>'),'t')");
  // 1P stands outside the group that reversion returns to and is not met again, yet -2.0 must
  // still print as -2.000E+00.
  static const textio::Layout kScaleKept("(1P,(E10.3))");
  // The flag spares only the line end of the statement's last record. Reversion still ends the
  // record "a 1", while " 2" stays open until the empty write.
  static const textio::Layout kOpenKept("('a',$,(I2))");
  expect_texts({
      {"to the first item without a group",
       [] { textio::write(kOutput, kNoGroup, 1, 2); }, "x 1y\nx 2y\n"},
      // The group's count is full again; the end of the statement walks
      // on to the next data item, so the last record ends with "<".
      {"to the last group, with its count",
       [] { textio::write(kOutput, kFirstGroup, 1, 2, 3, 4, 5, 6, 7); },
       "h1<2><3>t\n<4><5>t\n<6><7>t\n"},
      {"ending inside the group",
       [] { textio::write(kOutput, kFirstGroup, 1, 2, 3, 4); },
       "h1<2><3>t\n<4><\n"},
      {"scale factor kept",
       [] { textio::write(kOutput, kScaleKept, 1.0, -2.0); },
       " 1.000E+00\n-2.000E+00\n"},
      {"leave-open flag kept",
       [] {
         textio::write(kOutput, kOpenKept, 1, 2);
         textio::write_empty(kOutput);  // ends the record left open
       },
       "a 1\n 2\n"},
  });
}

TEST_F(WriteTest, ItemsWithoutValues) {
  // For the value 5: two blanks, a, then 1X and 1X together with the blank inside I2 give three
  // blanks before the digit. The 3X before the slash and the 2X at the end have nothing after them
  // and leave no trace.
  static const textio::Layout kSkips("(2X,'a',1X,1X,I2,3X,/,'b',2X)");
  static const textio::Layout kSkipAtReversion("(I1,2X)");
  static const textio::Layout kApostrophes("('it''s ',A,'''')");
  static const textio::Layout kWordsAfter("(I2,' and',I2,' done')");
  // The two skips add up to four blanks although 1P stands between them; E10.3 adds one of its
  // own, hence five blanks before 5.000E-01.
  static const textio::Layout kSkipsAcrossScale("(I1,2X,1P,2X,E10.3)");
  // The two kinds of field differ in letter case: F gives inf and nan, E gives INF and NAN, each
  // right-aligned in its width. The negated NaN is expected without a sign.
  static const textio::Layout kNotFinite("(2F8.1,1P,2E15.6)");
  // The empty literal adds no characters, but the blank pending before it must survive to the last
  // I1.
  static const textio::Layout kRuns("(I1,1X,2('<',2X,I1),'>',1X,'',I1)");
  // The runs of text between data items are 16, 17, 16 and 16 characters long, counting the 1X, so
  // they lie at and just past sixteen.
  static const textio::Layout kLongRuns(
      "(I1,'abcdefghijklmno',1X,I1,'abcdefghijklmnop',1X,I1,"
      "2('abcdefghijklmnop',I1))");
  expect_texts({
      {"blank skips add up and are dropped at record end",
       [] { textio::write(kOutput, kSkips, 5); }, "  a   5\nb\n"},
      {"blank skips dropped at reversion",
       [] { textio::write(kOutput, kSkipAtReversion, 1, 2); }, "1\n2\n"},
      {"doubled apostrophes",
       [] { textio::write(kOutput, kApostrophes, "ok"); }, "it's ok'\n"},
      {"the walk stops at the next data item",
       [] { textio::write(kOutput, kWordsAfter, 1); }, " 1 and\n"},
      {"blank skips pending across a scale factor",
       [] { textio::write(kOutput, kSkipsAcrossScale, 1, 0.5); },
       "1     5.000E-01\n"},
      {"the blanks of a field left without a value are dropped",
       [] { textio::write(kOutput, kSkipsAcrossScale, 1); }, "1\n"},
      // Literals and skips up to a data item go in one piece, after the
      // blanks left pending before a group.
      {"literals and skips before a data item",
       [] { textio::write(kOutput, kRuns, 1, 2, 3, 4); }, "1 <  2<  3> 4\n"},
      {"runs of sixteen characters and more",
       [] { textio::write(kOutput, kLongRuns, 1, 2, 3, 4, 5); },
       "1abcdefghijklmno 2abcdefghijklmnop 3abcdefghijklmnop4"
       "abcdefghijklmnop5\n"},
      {"values that are not finite",
       [] { textio::write(kOutput, kNotFinite, -kInf, -kNan, kInf, kNan); },
       "    -inf     nan            INF            NAN\n"},
  });
}

// A statement of doubles hands them over in one call; the fields that call
// cannot take in its own loop (a long run, an exponent field, a record that
// outgrows the buffer, reversion) are taken one by one.
TEST_F(WriteTest, DoublesHandedOverTogether) {
  static const textio::Layout kLongRun("(F4.1,'abcdefghijklmnopq',F4.1)");
  // 0P is needed before the last field: a fixed field still under 1P aborts, as MisuseAborts
  // checks.
  static const textio::Layout kMixed("(F4.1,1P,E10.3,0P,F4.1)");
  static const textio::Layout kWide("(40F8.1)");
  static const textio::Layout kOneField("(F4.1)");
  std::string wide;
  for (int k = 1; k <= 40; ++k) {
    std::string field = std::to_string(k) + ".5";
    // Right-aligns each number in eight columns: for k = 1, five blanks and 1.5. The whole record
    // is 40 times 8, or 320 characters.
    wide += std::string(8 - field.size(), ' ') + field;
  }
  expect_texts({
      {"a run longer than sixteen characters",
       [] { textio::write(kOutput, kLongRun, 1.0, 2.0); },
       " 1.0abcdefghijklmnopq 2.0\n"},
      {"an exponent field and scale factors between",
       [] { textio::write(kOutput, kMixed, 1.0, 2.0, 3.0); },
       " 1.0 2.000E+00 3.0\n"},
      {"a record longer than the buffer held at first",
       [] {
         // Counts from 0, so the values run from 1.5 to 40.5, the same as the expected text built
         // from k = 1.
         double v[40];
         for (int k = 0; k < 40; ++k) v[k] = k + 1.5;
         textio::Write statement(kOutput, kWide);
         statement.values(v, 40);
         statement.end();
       },
       wide + "\n"},
      {"reversion between the values",
       [] { textio::write(kOutput, kOneField, 1.0, 2.0, 3.0); },
       " 1.0\n 2.0\n 3.0\n"},
  });
}

// A statement that hands over every value of a layout that is one record of
// fixed fields at once is written whole, without the walk
// (detail::write_record); the walk, value by value, must write the same
// text, also for records that meet the buffer's end at any place. Layouts
// with anything else before their final parenthesis are left to the walk.
TEST_F(WriteTest, AWholeRecordOfFixedFieldsIsWrittenAsTheWalkWritesIt) {
  static const textio::Layout kMarkerLine(
      "('\\put(',F8.1,',',F8.1,'){\\circle*{4}}')");
  static const textio::Layout kSettingsLine(
      "('% zarn multipliers',2F9.2,', rotation',F9.2,', shift',F9.2)");
  static const textio::Layout kNoText("(F4.1,4X,F12.5)");
  static const textio::Layout kLongRun("(F4.1,'abcdefghijklmnopq',F4.1)");
  static const textio::Layout kLeftOpen("(F8.1,$)");
  static const textio::Layout kTwoRecords("(F8.1,/)");
  const struct {
    const textio::Layout* layout;
    std::uint32_t fields;  // 0: not a record of fixed fields alone
    std::size_t widths;    // of its fields together
  } kLayouts[] = {
      {&kCurve, 6, 48},       {&kMarkerLine, 2, 16}, {&kNoText, 2, 16},
      {&kSettingsLine, 0, 0},  // its first run is longer than a piece
      {&kSegmentTable, 0, 0}, {&kRanges, 0, 0},      {&kPrompt, 0, 0},
      {&kLongRun, 0, 0},      {&kLeftOpen, 0, 0},    {&kTwoRecords, 0, 0},
  };
  const double kValues[] = {0.5,   -0.55,      0.04,      -0.04,     -0.0,
                            0.25,  99999.96,   1234567.8, -123456.7, kNan,
                            -kInf, 0x1p-1074,  123456.7,  -12345.67, 3.14159265,
                            1e300, -9999.99996};
  const std::size_t kCount = sizeof kValues / sizeof kValues[0];
  for (const auto& c : kLayouts) {
    EXPECT_EQ(c.fields, c.layout->record_fields()) << c.layout->text();
  }
  // Each record after text that leaves it the room it needs in the buffer,
  // or up to 80 bytes less: by the walk, whole, and from its fields' text.
  enum Way { kWalk, kWhole, kFromFields };
  std::string texts[3];
  for (Way way : {kWalk, kWhole, kFromFields}) {
    const int fd = testing_support::empty_fd();
    unit(kOutput).connect(fd, "out.tex", textio::Access::kReadWrite);
    for (const auto& c : kLayouts) {
      if (c.fields == 0) continue;
      for (std::size_t k = 0; k <= 80; ++k) {
        textio::write(kOutput, kText,
                      std::string(textio::Unit::kBufferSize -
                                      c.layout->record_room() + k - 1,
                                  'f'));
        double v[6];
        for (std::size_t i = 0; i < c.fields; ++i) {
          v[i] = kValues[(k * 7 + i * 3) % kCount];
        }
        if (way == kWhole) {
          textio::detail::write_record(kOutput, *c.layout, v);
        } else if (way == kFromFields) {
          char fields[6 * 8 + textio::Unit::kSlack];
          EXPECT_EQ(c.widths,
                    textio::detail::field_offset(*c.layout, c.fields));
          textio::detail::convert_fields(*c.layout, v, fields);
          textio::write_fields(kOutput, *c.layout, fields);
        } else {
          Write w(kOutput, *c.layout);
          for (std::size_t i = 0; i < c.fields; ++i) w << v[i];
        }
        EXPECT_EQ(nullptr, textio::statement().layout);
      }
    }
    unit(kOutput).flush();
    texts[way] = contents(fd);
    unit(kOutput).close();
  }
  EXPECT_TRUE(texts[kWalk] == texts[kWhole]);
  EXPECT_TRUE(texts[kWalk] == texts[kFromFields]);
  EXPECT_NE(std::string::npos,
            texts[kWhole].find("\\qbezier(    -0.6,     0.0 )("));
}

// Records are built in the unit's buffer: one that reaches its end moves to
// its start once the text before it is written, and one longer than the
// whole buffer is built apart. Either way the stream gets every record whole.
TEST_F(WriteTest, RecordsOfAnyLengthCrossTheBuffer) {
  static const textio::Layout kTwoTexts("(A,'|',A)");
  const std::size_t buffer = textio::Unit::kBufferSize;
  const std::string line(999, 'a');
  const std::string longer(buffer + buffer / 2, 'b');
  const std::string longest(2 * buffer + 7, 'c');
  std::string expected;
  // Past the buffer's end several times, at a different place in the
  // record each time.
  for (int k = 0; k < 150; ++k) {
    // Each record is 999 + 3 = 1002 bytes with its bar, x and line end; the 150 of them come to
    // 150300 bytes.
    textio::write(kOutput, kTwoTexts, std::string_view(line), "x");
    expected += line + "|x\n";
  }
  textio::write(kOutput, kText, std::string_view(longer));
  // A short record between oversized ones shows that the unit goes back to ordinary building after
  // a record longer than its buffer.
  textio::write(kOutput, kText, "short");
  textio::write(kOutput, kTwoTexts, std::string_view(longer),
                std::string_view(longest));
  textio::write(kOutput, kText, std::string_view(longer));
  // Ends the sequence with an open record straight after an oversized one, so the expected text
  // has no final line end.
  textio::write(kOutput, kPrompt);
  expected += longer + "\nshort\n" + longer + "|" + longest + "\n" + longer +
              "\nEnter input filename:  ";
  EXPECT_EQ(expected, written());
}

// Every pass of a group, nested groups and the passes after reversion.
TEST_F(WriteTest, GroupPassesAndTheirClosingItems) {
  // The 2X closing the first pass goes before the 2, and the one closing the second pass goes
  // before the e.
  static const textio::Layout kSkipsBeforeClose("(2(I1,2X),'e')");
  static const textio::Layout kNested("(2('[',2(I1,','),']'))");
  static const textio::Layout kRepeatAfterClose("(3(2I1,'|'))");
  // After the second value the group is used up; reversion gives it two passes again and leaves
  // out the h, so 3 and 4 share a record.
  static const textio::Layout kRevertedGroup("('h',2('<',I1,'>'))");
  static const textio::Layout kSinglePass("(1('<',I1,'>'),I1)");
  expect_texts({
      {"blanks before the closing item go before the next pass's field",
       [] { textio::write(kOutput, kSkipsBeforeClose, 1, 2); }, "1  2  e\n"},
      {"inner and outer groups each count their passes",
       [] { textio::write(kOutput, kNested, 1, 2, 3, 4); }, "[1,2,][3,4,]\n"},
      {"a repeated data item first in the group",
       [] { textio::write(kOutput, kRepeatAfterClose, 1, 2, 3, 4, 5, 6); },
       "12|34|56|\n"},
      {"passes counted afresh after reversion",
       [] { textio::write(kOutput, kRevertedGroup, 1, 2, 3, 4, 5); },
       "h<1><2>\n<3><4>\n<5><\n"},
      {"a group of one pass", [] { textio::write(kOutput, kSinglePass, 1, 2); },
       "<1>2\n"},
  });
}

// The end of a statement walks on to the final parenthesis or to the next
// data item, whichever comes first.
TEST_F(WriteTest, EndOfStatementWalk) {
  // The quoted parenthesis is text and must not be taken for the end of the layout.
  static const textio::Layout kTail("(I1,2X,'a',1X,')',2X)");
  static const textio::Layout kGroup("(2('<',I1,1X,'>'),1X)");
  // After 1 and 2 the inner group is finished but the outer has a pass left, so the walk writes >
  // and then the next < before it stops at I1. After four values both are finished, and it goes on
  // to the full stop.
  static const textio::Layout kNested("(2(2('<',I1),'>'),'.')");
  expect_texts({
      {"blanks before a literal kept, trailing ones dropped",
       [] { textio::write(kOutput, kTail, 1); }, "1  a )\n"},
      {"a group in its last pass", [] { textio::write(kOutput, kGroup, 1, 2); },
       "<1 ><2 >\n"},
      {"a group with a pass left", [] { textio::write(kOutput, kGroup, 1); },
       "<1 ><\n"},
      {"nested groups in their last passes",
       [] { textio::write(kOutput, kNested, 1, 2, 3, 4); }, "<1<2><3<4>.\n"},
      {"an inner group in its last pass, the outer one not",
       [] { textio::write(kOutput, kNested, 1, 2); }, "<1<2><\n"},
  });
}

TEST_F(WriteTest, OnlyALeaveOpenStatementFlushes) {
  textio::write(kOutput, kText, "kept in the buffer");
  // Reads the file directly, because written() would flush and hide what is being tested.
  EXPECT_EQ("", contents(fd_));
  textio::write(kOutput, kPrompt);
  EXPECT_EQ("kept in the buffer\nEnter input filename:  ", contents(fd_));
  textio::write(kOutput, kText, "out.tex");
  EXPECT_EQ("kept in the buffer\nEnter input filename:  out.tex\n", written());
}

TEST_F(WriteTest, StatementRecordDescribesTheWrite) {
  // Starts from a unit, layout and direction that differ from those of the coming write, so a
  // field left unset would show.
  textio::statement() = {5, nullptr, false};
  {
    Write w(kOutput, kPointsRead);
    EXPECT_EQ(kOutput, textio::statement().unit);
    // Compares addresses, not characters: the record must point at the layout's own text.
    EXPECT_EQ(kPointsRead.text(), textio::statement().layout);
    EXPECT_TRUE(textio::statement().writing);
    w << 1;
  }  // the destructor ends the statement
  EXPECT_EQ(nullptr, textio::statement().layout);
  EXPECT_EQ("       1 points read\n", written());

  textio::statement() = {5, nullptr, false};
  textio::write_empty(kOutput);
  EXPECT_EQ(kOutput, textio::statement().unit);
  // Unlike the formatted write above, the empty write leaves its layout entry in place after it
  // has ended.
  EXPECT_STREQ("list io", textio::statement().layout);
  EXPECT_TRUE(textio::statement().writing);
}

// The text as a regular expression that matches it alone.
std::string exactly(const std::string& text) {
  std::string re = "^";
  for (char c : text) {
    // Escapes characters such as the parentheses and dots that layouts are full of: "(a)" becomes
    // "^\(a\)$".
    if (std::string(".[]{}()\\*+?^$|").find(c) != std::string::npos) re += '\\';
    re += c;
  }
  return re + "$";
}

class WriteDeathTest : public WriteTest {
 protected:
  void SetUp() override {
    WriteTest::SetUp();
    // The failure report goes out through this unit; tied to descriptor 2, it lands where
    // EXPECT_EXIT looks for it.
    unit(textio::kStderr).connect(2, nullptr, textio::Access::kWrite);
  }
};

TEST_F(WriteDeathTest, ReadOnlyOutputFileFailsAtWriteStart) {
  // Opened outside EXPECT_EXIT, whose statement runs in a child process, so the parent can still
  // check afterwards that the old text is unchanged.
  const int fd = testing_support::fd_with("old text\n");
  EXPECT_EXIT(
      {
        unit(kOutput).connect(fd, "out.tex", textio::Access::kReadOnlyOutput);
        Write table(kOutput, kSegmentTable);
        table << 1;
      },
      testing::KilledBySignal(SIGABRT),
      exactly(std::string("write start: can't write file\n"
                          "apparent state: unit 2 named out.tex\n"
                          "last format: ") +
              kSegmentTableText +
              "\nlately writing sequential formatted external IO\n"));
  EXPECT_EQ("old text\n", contents(fd));
  close(fd);
}

TEST_F(WriteDeathTest, MisuseAborts) {
  // None of these three layouts has an item that could take a value. Reverting in search of one
  // would find nothing on any pass, so the statement has to abort instead.
  static const textio::Layout kNoData("('a',/)");
  static const textio::Layout kNoItems("()");
  static const textio::Layout kOnlyAGroup("(2('a'))");
  // These two form a pair: an exponent field is accepted only under 1P, a fixed field only without
  // it.
  static const textio::Layout kUnscaled("(E15.6)");
  static const textio::Layout kScaled("(1P,F8.1)");
  struct Case {
    const char* name;
    std::function<void()> statement;
  } cases[] = {
      {"integer to a fixed field", [] { textio::write(kOutput, kCurve, 1); }},
      {"double to an integer field",
       [] { textio::write(kOutput, kPointsRead, 1.0); }},
      {"string to an integer field",
       [] { textio::write(kOutput, kPointsRead, "1"); }},
      {"double to a character field",
       [] { textio::write(kOutput, kText, 1.0); }},
      {"value to a layout without data items",
       [] { textio::write(kOutput, kNoData, 1); }},
      {"value to a layout without items",
       [] { textio::write(kOutput, kNoItems, 1); }},
      {"value to a group without data items",
       [] { textio::write(kOutput, kOnlyAGroup, 1); }},
      {"exponent field without 1P",
       [] { textio::write(kOutput, kUnscaled, 1.0); }},
      {"fixed field under 1P", [] { textio::write(kOutput, kScaled, 1.0); }},
      {"value after the end",
       [] {
         Write w(kOutput, kPointsRead);
         w.end();
         w << 1;
       }},
      {"a statement inside a statement",
       [] {
         Write outer(kOutput, kPointsRead);
         // The outer statement is still open here, since neither end() nor its destructor has run.
         Write inner(kOutput, kPointsRead);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case aborts in a child process of its own, so the loop goes on to the next one.
    EXPECT_EXIT(c.statement(), testing::KilledBySignal(SIGABRT), "");
  }
}

}  // namespace
