#include "textio/line_read.h"

#include <algorithm>
#include <cstring>

#include "textio/failure.h"
#include "textio/statement.h"
#include "textio/units.h"

namespace textio {
namespace {

// How a line read came out.
enum class LineResult {
  kText,              // the field holds the line
  kEndInField,        // the stream ended before the line end
  kEndWhileSkipping,  // the field is filled; the stream ended after it
};

enum class LineEnd { kLineFeed, kStream };

constexpr char kCarriageReturn = '\r';

// Hands the characters of the current line, without its line end, to
// take(begin, end) a run at a time, and consumes the line with its line end.
// A carriage return belongs to the line end only before a line feed. An
// error of the stream fails the run ("fmt").
template <typename Take>
LineEnd read_through_line(Unit& u, Take take) {
  // A carriage return that ended the window: part of the line end if a line
  // feed starts the next one.
  bool held = false;
  for (;;) {
    const Unit::Window w = u.window();
    const char* p = w.begin;
    if (held) {
      held = false;
      if (*p == '\n') {
        u.consume(p + 1);
        return LineEnd::kLineFeed;
      }
      take(&kCarriageReturn, &kCarriageReturn + 1);
    }
    const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(w.end - p));
    if (lf != nullptr) {
      const char* const line_end = static_cast<const char*>(lf);
      take(p, line_end > p && line_end[-1] == '\r' ? line_end - 1 : line_end);
      u.consume(line_end + 1);
      return LineEnd::kLineFeed;
    }
    held = w.end > p && w.end[-1] == '\r';
    take(p, held ? w.end - 1 : w.end);
    u.consume(w.end);
    const int r = u.refill();
    if (r == kError) Fail(u.error(), "fmt");
    if (r == kEnd) {
      if (held) take(&kCarriageReturn, &kCarriageReturn + 1);
      return LineEnd::kStream;
    }
  }
}

// Starts a line read on unit n; false when the unit already met the end of
// its stream.
bool start(int n) {
  begin_statement(n, "(a)", false);
  Unit& u = unit(n);
  if (u.at_end()) return false;
  if (!u.readable()) Fail(kCannotRead, "read start");
  if (!u.end_writing()) fail_unit(u);
  return true;
}

// Fills the field from the next line; `text` is set to the characters that
// came from it when the result is kText.
LineResult fill(int n, char* field, std::size_t length, bool end_branch,
                std::size_t& text) {
  if (!start(n)) {
    // An end-of-file branch covers the end met at the start, too.
    if (end_branch) return LineResult::kEndInField;
    Fail(kEndOfFile, "read start");
  }
  std::size_t count = 0;
  const LineEnd e =
      read_through_line(unit(n), [&](const char* begin, const char* end) {
        const std::size_t k = static_cast<std::size_t>(end - begin);
        if (count < length) {
          std::memcpy(field + count, begin, std::min(k, length - count));
        }
        count += k;
      });
  // A longer line is cut: its rest goes unread, with the line end.
  if (e == LineEnd::kStream) {
    return count < length ? LineResult::kEndInField
                          : LineResult::kEndWhileSkipping;
  }
  text = std::min(count, length);
  std::memset(field + text, ' ', length - text);
  return LineResult::kText;
}

}  // namespace

void read_line(int unit, char* field, std::size_t length) {
  std::size_t text = 0;
  if (fill(unit, field, length, false, text) == LineResult::kEndInField) {
    Fail(kEndOfFile, "fmt");
  }
  statement().layout = nullptr;
}

std::size_t read_whole_line(int n, char* text, std::size_t capacity,
                            std::size_t field) {
  if (!start(n)) Fail(kEndOfFile, "read start");
  std::size_t count = 0;  // characters of the line so far
  std::size_t kept = 0;   // just past its last one that is not a blank
  const LineEnd e =
      read_through_line(unit(n), [&](const char* begin, const char* end) {
        const std::size_t k = static_cast<std::size_t>(end - begin);
        if (count < capacity) {
          std::memcpy(text + count, begin, std::min(k, capacity - count));
        }
        for (const char* c = end; c > begin; --c) {
          if (c[-1] != ' ') {
            kept = count + static_cast<std::size_t>(c - begin);
            break;
          }
        }
        count += k;
      });
  if (e == LineEnd::kStream && count < field) Fail(kEndOfFile, "fmt");
  statement().layout = nullptr;
  return std::min(kept, capacity);
}

bool read_line_or_end(int unit, char* field, std::size_t length) {
  std::size_t text = 0;
  return read_line_or_end(unit, field, length, text);
}

bool read_line_or_end(int unit, char* field, std::size_t length,
                      std::size_t& text) {
  LineResult result = fill(unit, field, length, true, text);
  statement().layout = nullptr;
  return result == LineResult::kText;
}

}  // namespace textio
