#include "datafile/dialect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

#include "datafile/date.h"
#include "datafile/number.h"

namespace datafile {
namespace {

constexpr std::size_t kNowhere = std::numeric_limits<std::size_t>::max();

// What one field of a data line is, and the value it stands for.
enum class FieldKind { kNotData, kMissing, kValue };

FieldKind kind_of(std::string_view field, char mark, double& value,
                  bool& marked) {
  if (missing_value(field)) return FieldKind::kMissing;
  switch (plain_decimal(field, mark, value)) {
    case NumberStatus::kNumber:
      marked = marked || field.find(mark) != std::string_view::npos;
      return FieldKind::kValue;
    case NumberStatus::kOutOfRange:
      value = std::numeric_limits<double>::infinity();
      return FieldKind::kValue;
    case NumberStatus::kNotANumber:
      break;
  }
  if (decimal_year(field, value) && dash_date(field)) return FieldKind::kValue;
  if (time_of_day(field)) {
    value = -1.0 - static_cast<double>(field.size());
    return FieldKind::kValue;
  }
  return FieldKind::kNotData;
}

// One way of reading the lines: a dialect, where its data begin, how far
// its data lines go, and what they hold.
struct Candidate {
  Dialect dialect;
  std::size_t first = kNowhere;  // index of the first data line
  std::size_t fields = 0;
  std::size_t reach = 0;  // index of the first line that breaks the data
  bool marked = false;    // a number holds the mark
  std::vector<std::uint64_t> values;  // line numbers and the values' bits
  Header header;
  std::size_t metadata = 0;
  bool columns = false;  // the wanted columns are there
  bool tabs = false;     // the first data line holds a tab
  // Where text may stand in the other columns: the chosen ones, from 1.
  std::vector<std::size_t> chosen;
};

std::uint64_t bits_of(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// True for data fields, taking their values into `c`: all of them, or the
// chosen ones where text may stand beside them (`c.chosen`), each other
// field then taken as its text.
bool data_fields(const std::vector<std::string_view>& fields, Candidate& c,
                 bool first) {
  bool any = false;
  const std::size_t start = c.values.size();
  for (std::size_t k = 0; k < fields.size(); ++k) {
    const std::string_view f = fields[k];
    const bool chosen =
        c.chosen.empty() ||
        std::find(c.chosen.begin(), c.chosen.end(), k + 1) != c.chosen.end();
    double value = std::numeric_limits<double>::quiet_NaN();
    const FieldKind kind = kind_of(f, c.dialect.mark, value, c.marked);
    // Text is what no mark reads as a number.
    bool other_marked = false;
    const char other_mark = c.dialect.mark == '.' ? ',' : '.';
    if (kind == FieldKind::kNotData && !chosen &&
        kind_of(f, other_mark, value, other_marked) == FieldKind::kNotData) {
      c.values.push_back(std::hash<std::string_view>()(f));
      continue;
    }
    if (kind == FieldKind::kNotData) {
      c.values.resize(start);
      return false;
    }
    any = any || (chosen && kind == FieldKind::kValue);
    c.values.push_back(bits_of(value));
  }
  if (first && !any) c.values.resize(start);
  return !first || any;
}

bool whole_number(std::string_view field) {
  return !field.empty() &&
         field.find_first_not_of("0123456789") == std::string_view::npos;
}

bool all_data(const std::vector<std::string_view>& fields, char mark) {
  bool marked = false;
  for (std::string_view f : fields) {
    double value = 0.0;
    if (kind_of(f, mark, value, marked) == FieldKind::kNotData) return false;
  }
  return true;
}

// The fields of a line as a header: where blanks separate the data, a line
// that holds tabs is split at its runs of tabs alone, so that names with
// blanks between tabs stay whole.
void split_header(std::string_view line, const Dialect& d,
                  std::vector<std::string_view>& fields) {
  if (d.separator != Separator::kBlanks ||
      line.find('\t') == std::string_view::npos) {
    split_fields(line, d, fields);
    return;
  }
  split_fields(line, Dialect{Separator::kTab, d.mark}, fields);
  fields.erase(std::remove(fields.begin(), fields.end(), std::string_view()),
               fields.end());
}

// The words after the '#' of a comment line, as `d` splits them; false for
// a line that is not a comment.
bool comment_fields(std::string_view line, const Dialect& d,
                    std::vector<std::string_view>& fields) {
  const std::size_t hash = line.find_first_not_of(" \t");
  if (hash == std::string_view::npos || line[hash] != '#') return false;
  split_fields(line.substr(hash + 1), d, fields);
  return true;
}

void take_names(const SourceLine& line,
                const std::vector<std::string_view>& fields, Header& header) {
  header = Header{line.number, {}, fields.size()};
  for (std::string_view f : fields) header.names.push_back(field_name(f));
}

// The header above the first data line: of the lines not skipped above it,
// the nearest with as many fields, not all of them data, passing over lines
// of fewer fields (titles, notes) but not one of more, which is a header
// that the dialect splits inside its names or a metadata line like it;
// else a comment directly above the data with as many words after its
// '#'; else that line of more fields, or a line of two fields or more
// directly above the data, whose names are not taken.
void find_header(const std::vector<SourceLine>& lines, Candidate& c,
                 std::vector<std::string_view>& fields) {
  std::size_t begin = 0;
  while (begin < c.first && skipped_line(lines[begin].text)) ++begin;
  if (begin < c.first) {
    split_fields(lines[begin].text, c.dialect, fields);
    // The count line of a point file, a whole number first, is neither
    // header nor metadata.
    if (!fields.empty() && whole_number(fields[0])) ++begin;
  }
  std::size_t other = kNowhere;  // a header whose names are not taken
  bool searching = true;
  for (std::size_t i = c.first; i-- > begin;) {
    if (skipped_line(lines[i].text)) continue;
    const bool nearest = c.metadata++ == 0;
    if (!searching) continue;
    split_header(lines[i].text, c.dialect, fields);
    if (all_data(fields, c.dialect.mark)) continue;
    if (fields.size() == c.fields) {
      take_names(lines[i], fields, c.header);
      searching = false;
    } else if (fields.size() > c.fields) {
      other = i;
      searching = false;
    } else if (nearest && fields.size() >= 2) {
      other = i;
    }
  }
  if (c.header.line != 0) {
    --c.metadata;
    return;
  }
  for (Separator s : {c.dialect.separator, Separator::kBlanks}) {
    if (c.first == 0 || !comment_fields(lines[c.first - 1].text,
                                        Dialect{s, c.dialect.mark}, fields))
      break;
    if (fields.size() != c.fields) continue;
    take_names(lines[c.first - 1], fields, c.header);
    return;
  }
  if (other != kNowhere) {
    split_header(lines[other].text, c.dialect, fields);
    c.header = Header{lines[other].number, {}, fields.size()};
    --c.metadata;
  }
}

// The columns of `wanted` for a reading with text beside the numbers, and
// the line from which its data may begin: by number, or by the names of
// the first line that names each once, the data below it. False where no
// line names them.
bool choose_columns(const std::vector<SourceLine>& lines, const Dialect& d,
                    const std::vector<ColumnChoice>& wanted,
                    std::vector<std::size_t>& chosen, std::size_t& from) {
  chosen.clear();
  for (const ColumnChoice& w : wanted) {
    if (w.name.empty()) chosen.push_back(static_cast<std::size_t>(w.number));
  }
  from = 0;
  if (chosen.size() == wanted.size()) return true;
  std::vector<std::string_view> fields;
  std::vector<std::string> names;
  for (; from < lines.size(); ++from) {
    if (skipped_line(lines[from].text)) continue;
    split_fields(lines[from].text, d, fields);
    names.clear();
    for (std::string_view f : fields) names.push_back(field_name(f));
    chosen.clear();
    for (const ColumnChoice& w : wanted) {
      const std::size_t column = pick_column(w, names).column;
      if (column != 0) chosen.push_back(column);
    }
    if (chosen.size() == wanted.size()) {
      ++from;
      return true;
    }
  }
  return false;
}

Candidate read_as(const std::vector<SourceLine>& lines, const Dialect& d,
                  const std::vector<ColumnChoice>& wanted, bool text) {
  Candidate c;
  c.dialect = d;
  std::size_t i = 0;
  if (text && !choose_columns(lines, d, wanted, c.chosen, i)) return c;
  // The data begin with a line that has the columns chosen by number: a
  // count or a lone number above them is not yet data.
  std::size_t needed = 1;
  for (const ColumnChoice& w : wanted) {
    if (w.name.empty() && static_cast<std::size_t>(w.number) > needed)
      needed = static_cast<std::size_t>(w.number);
    // Two columns that differ need two fields.
    if ((w.number != wanted[0].number || w.name != wanted[0].name) &&
        needed < 2)
      needed = 2;
  }
  for (std::size_t column : c.chosen) needed = std::max(needed, column);
  std::vector<std::string_view> fields;
  for (; i < lines.size() && c.first == kNowhere; ++i) {
    if (skipped_line(lines[i].text)) continue;
    split_fields(lines[i].text, d, fields);
    c.values.push_back(lines[i].number);
    if (fields.size() >= needed && data_fields(fields, c, true)) {
      c.first = i;
      c.fields = fields.size();
      c.tabs = lines[i].text.find('\t') != std::string_view::npos;
    } else {
      c.values.pop_back();
    }
  }
  c.reach = lines.size();
  for (; i < lines.size(); ++i) {
    if (skipped_line(lines[i].text)) continue;
    split_fields(lines[i].text, d, fields);
    c.values.push_back(lines[i].number);
    if (fields.size() != c.fields || !data_fields(fields, c, false)) {
      c.values.pop_back();
      c.reach = i;
      break;
    }
  }
  if (c.first == kNowhere) return c;
  find_header(lines, c, fields);
  c.columns = true;
  for (const ColumnChoice& w : wanted) {
    const ColumnPick pick = pick_column(w, c.header.names);
    if (pick.column == 0 || pick.column > c.fields) c.columns = false;
  }
  return c;
}

// Which of two readings that give the same values is told: one whose
// header has the data's fields, the nearer to the data the better, then the
// plainer dialect. Where tabs separate the data, the reading of tabs
// comes first, whatever the reading of blanks takes as a header.
std::size_t preference(const Candidate& c) {
  if (c.dialect.separator == Separator::kBlanks && c.tabs) return 0;
  std::size_t score = c.header.names.empty() ? 0 : 16 * c.header.line;
  if (c.dialect.mark == '.') score += 5;
  switch (c.dialect.separator) {
    case Separator::kBlanks:
      return score + 4;
    case Separator::kComma:
      return score + 3;
    case Separator::kSemicolon:
      return score + 2;
    case Separator::kTab:
      break;
  }
  return score + 1;
}

std::string separator_words(Separator s) {
  switch (s) {
    case Separator::kComma:
      return "comma-separated";
    case Separator::kSemicolon:
      return "semicolon-separated";
    case Separator::kTab:
      return "tab-separated";
    case Separator::kBlanks:
      break;
  }
  return "blank-separated";
}

// "'1', '5' (comma-separated with decimal points)": a line as a dialect
// splits it.
std::string reading_of(std::string_view line, const Dialect& d) {
  std::vector<std::string_view> fields;
  split_fields(line, d, fields);
  std::string s;
  for (std::size_t i = 0; i < fields.size(); ++i)
    s += (i > 0 ? ", '" : "'") + std::string(fields[i]) + "'";
  return s + " (" + dialect_words(d, true) + ")";
}

// The first line where two readings differ, as each splits it.
std::string doubt_of(const std::vector<SourceLine>& lines, const Candidate& a,
                     const Candidate& b) {
  std::size_t at = a.first < b.first ? a.first : b.first;
  std::vector<std::string_view> fa, fb;
  for (; at < lines.size(); ++at) {
    if (skipped_line(lines[at].text)) continue;
    split_fields(lines[at].text, a.dialect, fa);
    split_fields(lines[at].text, b.dialect, fb);
    if (fa != fb || a.dialect.mark != b.dialect.mark) break;
  }
  if (at == lines.size()) at = a.first;
  return "line " + std::to_string(lines[at].number) + " reads as " +
         reading_of(lines[at].text, a.dialect) + " and as " +
         reading_of(lines[at].text, b.dialect);
}

// A line of names above the data, and how many it has.
struct NamesLine {
  std::size_t names = 0;
  std::size_t line = 0;  // 0: none
};

// The names above the data of a comma-separated reading whose decimal
// commas may be left bare: those of a comment directly above the data or
// of the header, where the data lines have more fields, at most twice as
// many (each number split in two at most), no number holds a point, and
// the fields beyond the names are not all empty (separators at the ends of
// the lines); else none.
NamesLine split_decimal_commas(const std::vector<SourceLine>& lines,
                               const Candidate& c) {
  if (c.dialect.separator != Separator::kComma || c.marked) return {};
  std::vector<std::string_view> fields;
  NamesLine tried[2];
  if (c.first > 0 && comment_fields(lines[c.first - 1].text, c.dialect, fields))
    tried[0] = {fields.size(), lines[c.first - 1].number};
  tried[1] = {c.header.fields, c.header.line};
  for (const NamesLine& t : tried) {
    if (t.line == 0 || t.names < 2 || c.fields <= t.names ||
        c.fields > 2 * t.names)
      continue;
    for (std::size_t i = c.first; i < c.reach; ++i) {
      if (skipped_line(lines[i].text)) continue;
      split_fields(lines[i].text, c.dialect, fields);
      for (std::size_t k = t.names; k < fields.size(); ++k) {
        if (!fields[k].empty()) return t;
      }
    }
  }
  return {};
}

}  // namespace

bool data_line(std::string_view line) {
  std::vector<std::string_view> fields;
  for (Separator s : {Separator::kBlanks, Separator::kComma,
                      Separator::kSemicolon, Separator::kTab}) {
    for (char mark : {'.', ','}) {
      const Dialect d{s, mark};
      split_fields(line, d, fields);
      Candidate c;
      c.dialect = d;
      if (data_fields(fields, c, true)) return true;
    }
  }
  return false;
}

Prefix read_prefix(const std::vector<SourceLine>& lines,
                   const DialectRequest& request,
                   const std::vector<ColumnChoice>& wanted) {
  std::vector<Candidate> found;
  // Lines of numbers alone first; where no reading finds them, text may
  // stand beside the chosen columns.
  for (bool text : {false, true}) {
    for (Separator s : {Separator::kBlanks, Separator::kComma,
                        Separator::kSemicolon, Separator::kTab}) {
      if (request.separator_given && s != request.separator) continue;
      for (char mark : {'.', ','}) {
        if (request.mark != 0 && mark != request.mark) continue;
        Candidate c = read_as(lines, Dialect{s, mark}, wanted, text);
        // Decimal commas between commas only where quotes show them.
        const bool unseen = s == Separator::kComma && mark == ',' && !c.marked;
        if (c.first != kNowhere && !unseen) found.push_back(std::move(c));
      }
    }
    if (!found.empty()) break;
  }
  Prefix p;
  if (found.empty()) {
    // The first line not skipped, split by the separator that the request
    // allows and that gives the most fields.
    for (const SourceLine& line : lines) {
      if (skipped_line(line.text)) continue;
      std::vector<std::string_view> fields;
      p.first_line = line.number;
      for (Separator s : {Separator::kBlanks, Separator::kComma,
                          Separator::kSemicolon, Separator::kTab}) {
        if (request.separator_given && s != request.separator) continue;
        split_fields(line.text, Dialect{s, '.'}, fields);
        if (fields.size() > p.first_fields) p.first_fields = fields.size();
      }
      break;
    }
    return p;
  }
  bool any_columns = false;
  for (const Candidate& c : found) any_columns = any_columns || c.columns;
  // The readings that take the most lines as data.
  std::size_t most = 0;
  for (const Candidate& c : found) {
    if (c.columns == any_columns && c.reach - c.first > most)
      most = c.reach - c.first;
  }
  const Candidate* best = nullptr;
  for (const Candidate& c : found) {
    if (c.columns != any_columns || c.reach - c.first != most) continue;
    if (best != nullptr &&
        (c.values != best->values || c.fields != best->fields)) {
      p.status = PrefixStatus::kInDoubt;
      p.doubt = doubt_of(lines, *best, c);
      return p;
    }
    if (best == nullptr || preference(c) > preference(*best)) best = &c;
  }
  const NamesLine names =
      request.mark == 0 ? split_decimal_commas(lines, *best) : NamesLine{};
  if (names.line != 0) {
    p.status = PrefixStatus::kInDoubt;
    p.doubt = "line " + std::to_string(lines[best->first].number) +
              " reads as " +
              reading_of(lines[best->first].text, best->dialect) + ", " +
              std::to_string(best->fields) + " fields below a header of " +
              std::to_string(names.names) + " names (line " +
              std::to_string(names.line) +
              "): its commas may be decimal marks, which a comma-separated "
              "file must quote";
    return p;
  }
  p.status = PrefixStatus::kRead;
  p.dialect = best->dialect;
  p.fields = best->fields;
  p.first_data = lines[best->first].number;
  p.header = best->header;
  p.metadata = best->metadata;
  p.marked = best->marked;
  return p;
}

std::string dialect_words(const Dialect& dialect, bool mark_seen) {
  std::string words = separator_words(dialect.separator);
  if (mark_seen) {
    words +=
        dialect.mark == ',' ? " with decimal commas" : " with decimal points";
  }
  return words;
}

}  // namespace datafile
