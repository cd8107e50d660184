// How a data file is written, told from its first lines: the dialect that
// splits its data lines into numbers, its header and where its data begin.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/columns.h"
#include "datafile/fields.h"

namespace datafile {

/// The most bytes of lines from the first one that any dialect reads as
/// data, and the most of the whole file, that the dialect is told from.
constexpr std::size_t kDataPrefix = std::size_t{64} << 10;
constexpr std::size_t kWholePrefix = std::size_t{1} << 20;

struct SourceLine {
  std::size_t number;  // counted from 1
  std::string_view text;
};

/// What the options fix of the dialect; the rest is told from the file.
struct DialectRequest {
  bool separator_given = false;  // --separator
  Separator separator = Separator::kBlanks;
  char mark = 0;  // '.' or ',' when given (--decimal-point, --decimal-comma)
};

struct Header {
  std::size_t line = 0;            // 0: none
  std::vector<std::string> names;  // when its fields are as many as the data's
  std::size_t fields = 0;          // how many it has
};

enum class PrefixStatus { kRead, kNoData, kInDoubt };

struct Prefix {
  PrefixStatus status = PrefixStatus::kNoData;
  std::string doubt;           // kInDoubt: the two readings and what they give
  Dialect dialect;             // kRead: the dialect of the data lines
  std::size_t fields = 0;      // the fields of the first data line
  std::size_t first_data = 0;  // its line number
  Header header;
  std::size_t metadata = 0;      // lines other than the header above the data
  bool marked = false;           // a number of the data lines holds the mark
  std::size_t first_line = 0;    // kNoData: the first line not skipped, or 0
  std::size_t first_fields = 0;  // and its fields as the likeliest dialect
};

/// True for a line that some dialect reads as data: fields that are all
/// numbers, missing values (empty, NA, NaN, nan), dates or times of day,
/// not all missing. Never fails.
bool data_line(std::string_view line);

/// The dialect, header and first data line of the file whose first `lines`
/// are given. A dialect fits the data lines (all fields numbers, missing
/// values, dates or times, as many as the first's) as far as it goes; of
/// those that `request` allows and that have the `wanted` columns, the ones
/// that go furthest are taken, and when they read different fields or
/// numbers the file is kInDoubt; kNoData when no dialect finds a data line.
Prefix read_prefix(const std::vector<SourceLine>& lines,
                   const DialectRequest& request,
                   const std::vector<ColumnChoice>& wanted);

/// "comma-separated with decimal commas", "blank-separated", ...: the
/// dialect as a note says it, its mark only when `mark_seen`.
std::string dialect_words(const Dialect& dialect, bool mark_seen);

}  // namespace datafile
