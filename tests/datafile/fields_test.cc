/*
 * Checks how a line of a data file is cut into fields and which lines are passed over. The
 * splitting cases go through one helper that turns a line and a separator into owned strings, and
 * the skipping cases call the library directly. Both tests walk a table and trace the line, so a
 * failure names its input.
 */
#include "datafile/fields.h"

#include <string>
#include <string_view>
#include <vector>

#include "gtest/gtest.h"

namespace {

using datafile::Dialect;
using datafile::Separator;
using Fields = std::vector<std::string>;

Fields fields_of(std::string_view line, Separator s) {
  // The views do not own their text, so they are copied into strings, which compare by content
  // with the expected lists.
  std::vector<std::string_view> fields;
  datafile::split_fields(line, Dialect{s, '.'}, fields);
  return Fields(fields.begin(), fields.end());
}

TEST(SplitFieldsTest, EachSeparatorWithQuotesAndEmptyFields) {
  const Separator kComma = Separator::kComma;
  const Separator kSemicolon = Separator::kSemicolon;
  const Separator kTab = Separator::kTab;
  // With blanks, a date, one space and a time stay one field, while two spaces part them.
  const Separator kBlanks = Separator::kBlanks;
  const struct {
    const char* line;
    Separator separator;
    Fields fields;
  } cases[] = {
      {" 1, 2,,4,", kComma, {"1", "2", "", "4", ""}},
      {"time [s],voltage [mV]", kComma, {"time [s]", "voltage [mV]"}},
      {"\"a,b\" , \"say \"\"hi\"\"\",1",
       kComma,
       {"a,b", "say \"\"hi\"\"", "1"}},
      {"\"0,5\",\"1,25\"", kComma, {"0,5", "1,25"}},
      {"\"open,1", kComma, {"\"open", "1"}},
      {"\"a\"b,1", kComma, {"\"a\"b", "1"}},
      {",", kComma, {"", ""}},
      {"", kComma, {}},
      {"   ", kComma, {}},
      {"-20,0;92,160", kSemicolon, {"-20,0", "92,160"}},
      {";1", kSemicolon, {"", "1"}},
      {"a b\t\t1 ", kTab, {"a b", "", "1"}},
      {"1 2\t 3", kBlanks, {"1", "2", "3"}},
      {"  \t1\t\t2  ", kBlanks, {"1", "2"}},
      {"\"time s\" \"volt\"", kBlanks, {"time s", "volt"}},
      {"2024-01-02 10:00 5", kBlanks, {"2024-01-02 10:00", "5"}},
      {"2024-01-02  10:00 5", kBlanks, {"2024-01-02", "10:00", "5"}},
      {"0,5 1,5", kBlanks, {"0,5", "1,5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(c.fields, fields_of(c.line, c.separator));
  }
  // Splitting leaves doubled quotes as they stand, as the third case above shows; field_name makes
  // them single.
  EXPECT_EQ("say \"hi\"", datafile::field_name("say \"\"hi\"\""));
}

TEST(SplitFieldsTest, EmptyAndCommentLinesAreSkipped) {
  const struct {
    const char* line;
    bool skipped;
  } cases[] = {
      {"", true},       {" \t ", true},
      {"# x y", true},  {"  % comment", true},
      {"\t#", true},    {"1 2 # note", false},
      {"x # y", false}, {"-# 1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(c.skipped, datafile::skipped_line(c.line));
  }
}

}  // namespace
