#include "datafile/convert.h"

#include <algorithm>
#include <vector>

#include "datafile/order.h"
#include "datafile/point_file.h"
#include "datafile/thin.h"

namespace datafile {
namespace {

std::string count(std::size_t n, const char* thing) {
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

std::string column(int c, const Columns& columns) {
  const char* axis = c == columns.x ? (c == columns.y ? "x and y" : "x") : "y";
  return "column " + std::to_string(c) + " (" + axis + ")";
}

// A field as it stands, cut short when it is long.
std::string quoted(std::string_view field) {
  constexpr std::size_t kShown = 40;
  if (field.size() <= kShown) return "'" + std::string(field) + "'";
  std::size_t cut = kShown;
  // Not inside a character of several bytes.
  while (cut > 0 && (static_cast<unsigned char>(field[cut]) & 0xC0) == 0x80)
    --cut;
  return "'" + std::string(field.substr(0, cut)) + "...'";
}

std::string at_line(std::string_view name, std::size_t line) {
  return std::string(name) + ":" + std::to_string(line) + ": ";
}

std::string read_error(const ReadResult& r, std::string_view name,
                       std::string_view text, const Columns& columns) {
  switch (r.status) {
    case ReadStatus::kNoColumn:
      return at_line(name, r.line) + "no " + column(r.column, columns) +
             ": the line has " + count(r.columns, "column");
    case ReadStatus::kNotANumber:
      if (r.field.empty()) {
        return at_line(name, r.line) + column(r.column, columns) + " is empty";
      }
      return at_line(name, r.line) + column(r.column, columns) +
             " is not a number: " + quoted(r.field);
    case ReadStatus::kOutOfRange:
      return at_line(name, r.line) + column(r.column, columns) +
             " is beyond the range of a double: " + quoted(r.field);
    case ReadStatus::kNoData:
    case ReadStatus::kRead:
      break;
  }
  std::string message = std::string(name) + ": no data line with numbers in ";
  if (columns.x == columns.y) {
    message += column(columns.x, columns);
  } else {
    message +=
        column(columns.x, columns) + " and " + column(columns.y, columns);
  }
  if (r.line != 0) {
    return message + "; the first line (line " + std::to_string(r.line) +
           ") has " + count(r.columns, "column");
  }
  return message + (text.empty() ? "; the file is empty"
                                 : "; the file holds only empty lines and "
                                   "comments");
}

std::string shown(double v, const Columns& columns) {
  std::string s = shortest(v);
  if (columns.decimal_comma) std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

std::string order_error(const OrderResult& o, const Points& p,
                        std::string_view name, const Columns& columns) {
  const std::size_t i = o.at;
  std::string message = std::string(name) + ": lines " +
                        std::to_string(p.line[i]) + " and " +
                        std::to_string(p.line[i + 1]) + ": x ";
  if (o.order == XOrder::kRepeated) {
    message += "is " + shown(p.x[i], columns) + " on both";
  } else {
    const bool falls = p.x[i + 1] < p.x[i];
    message += std::string(falls ? "falls" : "rises") + " from " +
               shown(p.x[i], columns) + " to " + shown(p.x[i + 1], columns) +
               (falls ? " after rising" : " after falling");
  }
  return message + "; x must be strictly ascending or strictly descending";
}

Conversion failed(std::string message) {
  Conversion c;
  c.error = std::move(message);
  return c;
}

}  // namespace

Conversion convert(std::string_view text, std::string_view name,
                   const Request& request) {
  Points p;
  const ReadResult read = read_data(text, request.columns, p);
  if (read.status != ReadStatus::kRead) {
    return failed(read_error(read, name, text, request.columns));
  }
  if (p.x.size() < 2) {
    return failed(at_line(name, p.line[0]) +
                  "only one data line; a point file needs at least 2 points");
  }
  const OrderResult order = x_order(p.x);
  if (order.order == XOrder::kRepeated || order.order == XOrder::kTurns) {
    return failed(order_error(order, p, name, request.columns));
  }
  if (request.max == 0 && p.x.size() > nmax) {
    return failed(std::string(name) + ": " + count(p.x.size(), "point") +
                  ", more than the " + std::to_string(nmax) +
                  " that a point file holds; --max N keeps N of them, evenly "
                  "spread (N from 2 to " +
                  std::to_string(nmax) + ")");
  }

  std::vector<double> x, y;
  for (std::size_t i :
       thinned(p.x.size(), request.max == 0 ? nmax : request.max)) {
    x.push_back(p.x[i]);
    y.push_back(p.y[i]);
  }
  Conversion c;
  if (order.order == XOrder::kDescending) {
    std::reverse(x.begin(), x.end());
    std::reverse(y.begin(), y.end());
    c.note = std::string(name) +
             ": note: x descends; the points are written in ascending order";
  }
  c.point_file = point_file(x, y);
  c.done = true;
  return c;
}

}  // namespace datafile
