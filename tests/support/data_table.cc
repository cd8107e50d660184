#include "data_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace testing_support {
namespace {

const char* const kMetadata[] = {
    "Instrument,DSO-X 2014A", "Serial;MY12345678",     "Sample rate: 1 GSa/s",
    "Date,2024-03-29",        "Operator\tA. N. Other", "Export of run 7",
};

const char* const kNames[] = {
    "time [s]", "voltage [mV]", "Temperatur (\u00B0C)", "Widerstand (Ohm)",
    "YEAR",     "SUNACTIVITY",  "wavelength_nm",        "absorbance",
    "t",        "level",
};

// The number `v` in form `form`, with `mark` as its decimal mark.
std::string number_text(double v, std::size_t form, char mark) {
  static const char* const kForms[] = {"%.6f", "%.18e", "%.0f", "%g", "%.3E"};
  char text[64];
  std::snprintf(text, sizeof text, kForms[form], v);
  if (mark == ',') {
    for (char* c = text; *c; ++c) {
      if (*c == '.') *c = ',';
    }
  }
  return text;
}

double value_of(std::string text) {
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  return std::strtod(text.c_str(), nullptr);
}

// The fields of a metadata line (no quotes in it) between `separator`s,
// where blanks separate them between its tabs if it has any, as a header
// is split.
std::size_t field_count(const std::string& line, char separator) {
  std::size_t count = 0;
  if (separator == ' ' && line.find('\t') != std::string::npos)
    separator = '\t';
  if (separator != ' ') {
    for (char c : line) count += c == separator;
    return count + 1;
  }
  for (std::size_t i = 0; i < line.size(); ++i)
    count += line[i] != ' ' && (i == 0 || line[i - 1] == ' ');
  return count;
}

std::string quoted(const std::string& s) {
  std::string q = "\"";
  for (char c : s) {
    q += c;
    if (c == '"') q += '"';
  }
  return q + "\"";
}

}  // namespace

DataTable random_data_table(
    const std::function<std::size_t(std::size_t)>& choose) {
  DataTable t;
  const char separators[] = {',', ';', '\t', ' '};
  const char separator = separators[choose(4)];
  const char mark = choose(2) == 0 ? '.' : ',';
  const std::size_t header = choose(4);  // none, plain, plain, a comment
  // Decimal commas between commas are quoted, as a CSV writer quotes
  // them, but now and then left bare below a header, whose names tell.
  const bool bare =
      separator == ',' && mark == ',' && header != 0 && choose(4) == 0;
  const bool quote_numbers =
      choose(4) == 0 || (separator == ',' && mark == ',' && !bare);
  const bool quote_names = choose(2) == 0;
  // An empty second column, which tabs show and blanks do not; a column of
  // text last.
  const bool empty_column = separator == '\t' && choose(8) == 0;
  const bool text_column = choose(6) == 0;
  t.doubtful = bare || empty_column;
  const std::size_t columns = 2 + choose(3);
  const std::size_t rows = 3 + choose(40);
  t.dialect = std::string("separator '") + separator + "', mark '" + mark +
              "'" + (quote_numbers ? ", quoted numbers" : "") +
              (quote_names ? ", quoted names" : "") + ", header " +
              std::to_string(header) + (bare ? ", bare decimal commas" : "") +
              (empty_column ? ", an empty column" : "") +
              (text_column ? ", text" : "");
  const std::string gap = separator == ' ' ? std::string(1 + choose(2), ' ')
                                           : std::string(1, separator);
  const std::size_t fields = columns + empty_column + text_column;
  // Metadata above a header line, or above a comment one of another number
  // of fields: above the data, or of as many fields above a comment, a
  // metadata line would be a header by right.
  for (std::size_t m = header != 0 ? choose(4) : 0; m > 0; --m) {
    const char* line = kMetadata[choose(sizeof kMetadata / sizeof *kMetadata)];
    if (header == 3 && field_count(line, separator) == fields) continue;
    t.text += line;
    t.text += '\n';
  }
  if (choose(3) == 0) t.text += '\n';
  if (header != 0) {
    std::vector<std::string> names;
    for (std::size_t c = 0; c < columns; ++c) {
      std::string name = kNames[choose(sizeof kNames / sizeof *kNames)];
      // Names differ, and hold no blank where blanks separate them
      // unquoted or in a comment.
      name += std::to_string(c);
      if (separator == ' ' && (header == 3 || !quote_names)) {
        for (char& ch : name) {
          if (ch == ' ') ch = '_';
        }
      }
      names.push_back(name);
    }
    if (text_column) names.push_back("flag");
    if (empty_column) names.insert(names.begin() + 1, "");
    t.x_name = names[0];
    t.y_name = names[1];
    std::string line = header == 3 ? "# " : "";
    for (std::size_t c = 0; c < names.size(); ++c) {
      if (c > 0) line += header == 3 && separator == ' ' ? " " : gap;
      line += quote_names && header != 3 ? quoted(names[c]) : names[c];
    }
    t.text += line + "\n";
  }
  std::vector<std::size_t> forms;
  for (std::size_t c = 0; c < columns; ++c) forms.push_back(choose(5));
  for (std::size_t r = 0; r < rows; ++r) {
    std::string line;
    bool missing = false;
    double x = 0, y = 0;
    for (std::size_t c = 0; c < columns; ++c) {
      if (c > 0) line += gap;
      // x ascending in every form; the others anywhere, the second now and
      // then missing where a separator can show an empty field.
      const double v =
          c == 0 ? (forms[0] == 2 ? static_cast<double>(r)
                                  : 0.5 * static_cast<double>(r) + 0.25)
                 : (static_cast<double>(choose(2000001)) - 1000000.0) / 1024.0;
      std::string field = number_text(v, forms[c], mark);
      if (c == 1 && r >= 2 && !empty_column && choose(12) == 0) {
        field = separator == ' ' ? "NA" : "";
        missing = true;
      }
      if (c == 0) x = value_of(field);
      if (c == 1 && !missing) y = value_of(field);
      line += quote_numbers && !field.empty() ? quoted(field) : field;
      // Column 2 empty: no row has both.
      if (c == 0 && empty_column) {
        line += gap;
        missing = true;
      }
    }
    if (text_column) {
      static const char* const kTexts[] = {"ok", "clipped", "Station A"};
      line += gap + std::string(kTexts[choose(separator == ' ' ? 2 : 3)]);
    }
    t.text += line + (choose(8) == 0 ? "\r\n" : "\n");
    if (missing) continue;
    t.x.push_back(x);
    t.y.push_back(y);
  }
  return t;
}

std::string misread(const DataTable& table, const datafile::DataSet& read) {
  if (!read.done) {
    return read.refused || table.doubtful
               ? ""
               : "an error not refused: " + read.error;
  }
  if (read.x != table.x || read.y != table.y) return "other values";
  // Bare decimal commas may leave the header's names for other fields.
  const bool unnamed =
      table.doubtful && read.x_name.empty() && read.y_name.empty();
  if (!unnamed && (read.x_name != table.x_name || read.y_name != table.y_name))
    return "other names: '" + read.x_name + "', '" + read.y_name + "'";
  return "";
}

}  // namespace testing_support
