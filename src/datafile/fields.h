// The lines and fields of a data file, as its dialect splits them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace datafile {

enum class Separator { kComma, kSemicolon, kTab, kBlanks };

/// How a data file writes its fields: what separates them and which mark
/// stands between the whole part of a number and its fraction.
struct Dialect {
  Separator separator = Separator::kBlanks;
  char mark = '.';  // '.' or ','
};

/// True for a line that holds no data and no header: empty, blanks and tabs
/// only, or with '#' or '%' as its first other character. Never fails.
bool skipped_line(std::string_view line);

/// True for a field that stands for no value: empty, NA, NaN or nan. Never
/// fails.
bool missing_value(std::string_view field);

/// Splits one line (without its line end) into `fields`: at each comma,
/// semicolon or tab, as `dialect` says, the blanks around a field not
/// counted; or at each run of blanks and tabs, where a date and a time with
/// one blank between them stay one field. A field in double quotes may hold
/// the separator and "" for a quote; its quotes are not part of it. Never
/// fails.
///   comma: " 1, 2,,4," -> {"1", "2", "", "4", ""};  "\"a,b\",1" -> {"a,b",
///   "1"} blanks: "1 2\t 3" -> {"1", "2", "3"};  "2024-01-02 10:00 5" ->
///   {"2024-01-02 10:00", "5"};  tab: "a b\t\t1" -> {"a b", "", "1"}
void split_fields(std::string_view line, const Dialect& dialect,
                  std::vector<std::string_view>& fields);

/// A field as a name: a quote written "" inside quotes as one. Never fails.
///   "say \"\"hi\"\"" -> "say \"hi\""
std::string field_name(std::string_view field);

}  // namespace datafile
