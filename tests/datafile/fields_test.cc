/*
 * Checks how a data line is cut into fields and which lines hold no data at all. The first table
 * goes through split_fields by way of a small helper, the second through skipped_line.
 */
#include "datafile/fields.h"

#include <string>
#include <string_view>
#include <vector>

#include "gtest/gtest.h"

namespace {

// Copies the views into strings of their own, so the result can be compared with the expected
// lists and does not depend on the line's storage.
std::vector<std::string> fields_of(std::string_view line, bool decimal_comma) {
  std::vector<std::string_view> fields;
  datafile::split_fields(line, decimal_comma, fields);
  return std::vector<std::string>(fields.begin(), fields.end());
}

using Fields = std::vector<std::string>;

TEST(FieldsTest, SeparatorsAndEmptyFields) {
  // A run of blanks is one separator, and blanks beside a comma or semicolon belong to it, but
  // each further comma opens another field: " 1, 2,,4," gives five.
  const struct {
    const char* line;
    bool decimal_comma;
    Fields fields;
  } cases[] = {
      {"1 2\t3", false, {"1", "2", "3"}},
      {" 1, 2,,4,", false, {"1", "2", "", "4", ""}},
      {";1", false, {"", "1"}},
      {"1 , 2 ;\t3", false, {"1", "2", "3"}},
      {"1, ", false, {"1", ""}},
      {"  \t1\t\t2  ", false, {"1", "2"}},
      {"0 1,5", false, {"0", "1", "5"}},
      {"\"t\",\"v\"", false, {"\"t\"", "\"v\""}},
      {"", false, {}},
      {"   ", false, {}},
      {",", false, {"", ""}},
      {"1,5; 2,5", true, {"1,5", "2,5"}},
      {"0 1,5", true, {"0", "1,5"}},
      {"1,5;;2", true, {"1,5", "", "2"}},
      {"1,5\t-0,25 x", true, {"1,5", "-0,25", "x"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(c.fields, fields_of(c.line, c.decimal_comma));
  }
}

TEST(FieldsTest, EmptyAndCommentLinesAreSkipped) {
  // A comment mark counts when it is the first character after any blanks.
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
