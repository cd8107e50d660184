/*
 * Cuts a line into string views of its own text, without copying, so the fields last only as long
 * as the text they view. split_fields empties the caller's vector, then hands the line to the
 * splitter for blanks or to the one for a single separator character. Both take the outer quotes
 * off a quoted field but leave doubled quotes inside it as written, which field_name later makes
 * single in a copy.
 */
#include "datafile/fields.h"

#include <cstddef>

#include "datafile/date.h"

namespace datafile {
namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

std::size_t skip_blanks(std::string_view s, std::size_t i) {
  while (i < s.size() && blank(s[i])) ++i;
  return i;
}

char separator_char(Separator s) {
  switch (s) {
    case Separator::kComma:
      return ',';
    case Separator::kSemicolon:
      return ';';
    case Separator::kTab:
      return '\t';
    case Separator::kBlanks:
      break;
  }
  return ' ';
}

// The closing quote of a field whose opening quote is at `open`, a quote
// doubled inside it passed over; npos when the line ends first.
std::size_t closing_quote(std::string_view line, std::size_t open) {
  for (std::size_t j = open + 1; j < line.size(); ++j) {
    if (line[j] != '"') continue;
    if (j + 1 < line.size() && line[j + 1] == '"') {
      ++j;
      continue;
    }
    return j;
  }
  return std::string_view::npos;
}

// The blanks that may stand around a field: with tabs as the separator,
// spaces alone.
bool pad(char c, char separator) {
  // A tab that separates must not be padding, or "a\t\t1" would lose its empty middle field.
  return c == ' ' || (c == '\t' && separator != '\t');
}

void split_at(std::string_view line, char separator,
              std::vector<std::string_view>& fields) {
  std::size_t i = 0;
  while (i < line.size() && pad(line[i], separator)) ++i;
  // A line of padding alone gives no fields, not one empty field.
  if (i == line.size()) return;
  for (;;) {
    while (i < line.size() && pad(line[i], separator)) ++i;
    std::size_t end = line.find(separator, i);
    if (end == std::string_view::npos) end = line.size();
    std::string_view field = line.substr(i, end - i);
    if (i < line.size() && line[i] == '"') {
      const std::size_t close = closing_quote(line, i);
      // Without a closing quote this stays npos, so the loop below is skipped and the opening
      // quote is kept as ordinary text.
      std::size_t after = close == std::string_view::npos ? close : close + 1;
      while (after < line.size() && pad(line[after], separator)) ++after;
      // Quoted whole: the separator, if any, comes after the closing quote.
      if (close != std::string_view::npos &&
          (after == line.size() || line[after] == separator)) {
        field = line.substr(i + 1, close - i - 1);
        // The end found first may be a separator inside the quotes: in "a,b",1 it moves from 2 to
        // 5.
        end = after;
      }
    }
    // A quoted field stops at its closing quote, short of the end, so blanks inside the quotes are
    // kept.
    if (field.data() + field.size() == line.data() + end) {
      while (!field.empty() && pad(field.back(), separator))
        field.remove_suffix(1);
    }
    fields.push_back(field);
    // A separator that ends the line leaves one more round, which adds an empty field: "4," gives
    // "4" and "".
    if (end == line.size()) return;
    i = end + 1;
  }
}

void split_at_blanks(std::string_view line,
                     std::vector<std::string_view>& fields) {
  for (std::size_t i = skip_blanks(line, 0); i < line.size();
       i = skip_blanks(line, i)) {
    const std::size_t start = i;
    std::size_t close = std::string_view::npos;
    if (line[i] == '"') close = closing_quote(line, i);
    // Quotes count only when a blank or the line's end follows; "a"b is taken whole, quotes
    // included.
    if (close != std::string_view::npos &&
        (close + 1 == line.size() || blank(line[close + 1]))) {
      fields.push_back(line.substr(start + 1, close - start - 1));
      i = close + 1;
      continue;
    }
    while (i < line.size() && !blank(line[i])) ++i;
    std::string_view field = line.substr(start, i - start);
    // A date and a time that one blank splits are one field.
    if (!fields.empty() && line[start - 1] == ' ' &&
        fields.back().data() + fields.back().size() + 1 ==
            line.data() + start &&
        date_then_time(fields.back(), field)) {
      const std::string_view date = fields.back();
      // The view is widened over the blank: a date at 0 to 9 and a time at 11 to 15 become one
      // field of 16 characters.
      fields.back() =
          line.substr(static_cast<std::size_t>(date.data() - line.data()),
                      date.size() + 1 + field.size());
      continue;
    }
    fields.push_back(field);
  }
}

}  // namespace

bool skipped_line(std::string_view line) {
  const std::size_t i = skip_blanks(line, 0);
  // The end is tested first, as an empty or blank line has no character at i.
  return i == line.size() || line[i] == '#' || line[i] == '%';
}

bool missing_value(std::string_view field) {
  return field.empty() || field == "NA" || field == "NaN" || field == "nan";
}

void split_fields(std::string_view line, const Dialect& dialect,
                  std::vector<std::string_view>& fields) {
  fields.clear();
  if (dialect.separator == Separator::kBlanks) {
    split_at_blanks(line, fields);
  } else {
    split_at(line, separator_char(dialect.separator), fields);
  }
}

std::string field_name(std::string_view field) {
  std::string name;
  name.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    name += field[i];
    if (field[i] == '"' && i + 1 < field.size() && field[i + 1] == '"') ++i;
  }
  return name;
}

}  // namespace datafile
