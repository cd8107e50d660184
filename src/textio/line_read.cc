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

int next_char(Unit& u) {
  int c = u.get();
  if (c == kError) Fail(u.error(), "fmt");
  return c;
}

// Fills the field from the next line; `text` is set to the characters that
// came from it when the result is kText.
LineResult fill(int n, char* field, std::size_t length, bool end_branch,
                std::size_t& text) {
  StatementRecord& st = statement();
  st.unit = n;
  st.layout = "(a)";
  st.writing = false;
  Unit& u = unit(n);
  if (u.at_end()) {
    // An end-of-file branch covers the end met at the start, too.
    if (end_branch) return LineResult::kEndInField;
    Fail(kEndOfFile, "read start");
  }
  if (!u.ready_for_reading()) Fail(kCannotRead, "read start");

  for (std::size_t i = 0; i < length; ++i) {
    // The plain characters already buffered go over in one copy, up to the
    // line end, a carriage return or the end of the field; what stops the
    // copy is then taken one character at a time as below.
    Unit::Buffered ahead = u.buffered();
    std::size_t run = std::min(ahead.count, length - i);
    if (const void* lf = std::memchr(ahead.data, '\n', run)) {
      run = static_cast<std::size_t>(static_cast<const char*>(lf) - ahead.data);
    }
    if (const void* cr = std::memchr(ahead.data, '\r', run)) {
      run = static_cast<std::size_t>(static_cast<const char*>(cr) - ahead.data);
    }
    std::memcpy(field + i, ahead.data, run);
    u.consume(run);
    i += run;
    if (i == length) break;

    int c = next_char(u);
    if (c == kEnd) return LineResult::kEndInField;
    bool line_end = c == '\n';
    if (c == '\r') {
      int after = u.peek();
      if (after == kError) Fail(u.error(), "fmt");
      if (after == '\n') line_end = next_char(u) == '\n';
    }
    if (line_end) {
      std::memset(field + i, ' ', length - i);
      text = i;
      return LineResult::kText;
    }
    field[i] = static_cast<char>(c);
  }
  // A longer line is cut: its rest goes unread, with the line end.
  text = length;
  for (;;) {
    Unit::Buffered ahead = u.buffered();
    if (const void* lf = std::memchr(ahead.data, '\n', ahead.count)) {
      u.consume(
          static_cast<std::size_t>(static_cast<const char*>(lf) - ahead.data) +
          1);
      return LineResult::kText;
    }
    u.consume(ahead.count);
    int c = next_char(u);
    if (c == '\n') return LineResult::kText;
    if (c == kEnd) return LineResult::kEndWhileSkipping;
  }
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
  StatementRecord& st = statement();
  st.unit = n;
  st.layout = "(a)";
  st.writing = false;
  Unit& u = unit(n);
  if (u.at_end()) Fail(kEndOfFile, "read start");
  if (!u.ready_for_reading()) Fail(kCannotRead, "read start");

  std::size_t count = 0;  // characters of the line so far
  std::size_t end = 0;    // just past its last one that is not a blank
  for (;;) {
    int c = next_char(u);
    if (c == kEnd) {
      if (count < field) Fail(kEndOfFile, "fmt");
      break;
    }
    if (c == '\n') break;
    if (c == '\r') {
      int after = u.peek();
      if (after == kError) Fail(u.error(), "fmt");
      if (after == '\n') {
        next_char(u);
        break;
      }
    }
    if (count < capacity) text[count] = static_cast<char>(c);
    ++count;
    if (c != ' ') end = count;
  }
  st.layout = nullptr;
  return std::min(end, capacity);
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
