// The scan of free-form input: pure functions over the text [p, end) that
// say where they stopped, what they found and why. `stream_end` tells that
// nothing follows `end`; otherwise a scan that must look past `end` to
// decide says kMore, and the reader scans again once it has more text.
#pragma once

#include <cstddef>
#include <cstdint>

namespace textio {

enum class ScanStatus : std::uint8_t {
  kFound,        // what the scan looks for ends before `next`
  kValue,        // `repeat` items receive `value`
  kNull,         // `repeat` items receive a null value
  kComma,        // a comma where a value would start: a null value
  kSlash,        // a slash: the statement ends
  kMore,         // more text is needed; `next` is where to scan from again
  kEnd,          // the stream ends where an item must start
  kDeclined,     // a short way of scanning leaves this text to scan_item
  kBadNumber,    // the failures, with the word their report names:
  kBadExponent,  // "invalid number", "exponent field",
  kBadCount,     // "bad repetition count"
  kNotInteger,   // and "invalid integer"
};

struct ItemScan {
  const char* next;  // the first character not taken
  ScanStatus status;
  double value = 0.0;
  std::int64_t repeat = 1;  // r of "r*", else 1
};

/// The next item: passes blanks, tabs and line ends (a carriage return
/// belongs to one only before a line feed), reads a value of an integer or
/// double item to the first character that cannot continue it, and passes
/// the separator after it (see skip_separator), except after a repeated
/// value, whose separator follows its last copy. A comma where the value
/// would start is a null value (kComma), a slash ends the statement
/// (kSlash); kEnd when the stream ends before an item.
///   " 2.5 ,3" -> kValue 2.5, next at "3";  "1.5-2" -> 0.015;  "1D1" -> 10.0
///   "3*7" -> kValue 7, repeat 3;  "2*," -> kNull, repeat 2, next at ",";
///   "-," -> kNull, next after ",";  "\r5" -> kBadNumber
///   integer item: "5+2" -> 500.0;  "2.5" -> kNotInteger;  "0*7" -> kBadCount
ItemScan scan_item(const char* p, const char* end, bool integer_item,
                   bool stream_end);

/// scan_item on the text of an item that shorten_item made shorter: the
/// value's exponent gets `shift` added, for the digits left out.
ItemScan scan_item(const char* p, const char* end, bool integer_item,
                   bool stream_end, long long shift);

/// Makes text[0, n), an item from its start for which scan_item needs more
/// text, shorter in place, so that scan_item on it, followed by any text and
/// with `shift` (to which it adds), reads what it reads on the whole: runs
/// of digits beyond those that count, and of blanks after the value, are
/// cut. Returns the new length, at most n.
///   "1" + 100 zeros -> "1" + 40 zeros, shift + 60;  "1.5" + 9 blanks -> "1.5 "
std::size_t shorten_item(char* text, std::size_t n, long long& shift);

/// After a value: passes blanks and tabs, then at most one comma.
///   "  ,5" -> kFound, next at "5";  " \n" -> kFound, next at "\n"
ItemScan skip_separator(const char* p, const char* end, bool stream_end);

/// Passes the rest of the line with its line end.
///   "5 6\n7" -> kFound, next at "7"
ItemScan skip_line(const char* p, const char* end, bool stream_end);

}  // namespace textio
