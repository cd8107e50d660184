#include "textio/write.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "textio/failure.h"
#include "textio/fields.h"
#include "textio/statement.h"
#include "textio/units.h"

namespace textio {

// The record buffer, reused by every statement: it grows when a record
// needs more room (a character field has no length limit) and is otherwise
// never reallocated. It keeps room for the line end after the record.
struct RecordBuffer {
  std::unique_ptr<char[]> text;
  std::size_t size = 0;
  std::size_t capacity = 0;
  bool busy = false;  // while a statement holds it

  // Room for `n` more characters and the line end.
  void reserve(std::size_t n) {
    if (size + n + 1 > capacity) grow(n);
  }

  [[gnu::noinline]] void grow(std::size_t n) {
    std::size_t grown = capacity == 0 ? kInitialCapacity : capacity;
    while (grown < size + n + 1) grown *= 2;
    std::unique_ptr<char[]> more(new char[grown]);
    if (size > 0) std::memcpy(more.get(), text.get(), size);
    text = std::move(more);
    capacity = grown;
  }

  void append(const char* s, std::size_t n) {
    if (n == 0) return;
    reserve(n);
    char* to = text.get() + size;
    size += n;
    // Most literals are a few characters: two overlapping copies of fixed
    // size cost less than a call.
    if (n >= 8) {
      if (n > 16) {
        std::memcpy(to, s, n);
        return;
      }
      std::memcpy(to, s, 8);
      std::memcpy(to + n - 8, s + n - 8, 8);
    } else if (n >= 4) {
      std::memcpy(to, s, 4);
      std::memcpy(to + n - 4, s + n - 4, 4);
    } else if (n >= 2) {
      std::memcpy(to, s, 2);
      std::memcpy(to + n - 2, s + n - 2, 2);
    } else {
      *to = *s;
    }
  }

  // A compiled run of a layout: most of them are copied in one piece of
  // fixed size, which the layout's texts allow to be read.
  void append_run(const char* s, std::size_t n) {
    if (n > LayoutOp::kReadable) {
      append(s, n);
      return;
    }
    reserve(LayoutOp::kReadable);
    std::memcpy(text.get() + size, s, LayoutOp::kReadable);
    size += n;
  }

  // Every record of the system's own layouts fits at once.
  static constexpr std::size_t kInitialCapacity = 256;
};

namespace {

using Action = LayoutOp::Action;

// Starts a statement on unit n: the statement record first, so that a
// failure report shows this statement.
Unit& start(int n, const char* layout) {
  StatementRecord& st = statement();
  st.unit = n;
  st.layout = layout;
  st.writing = true;
  Unit& u = unit(n);
  if (!u.writable()) Fail(kCannotWrite, "write start");
  u.begin_write();
  return u;
}

// At namespace scope and constant-initialised, so that starting a statement
// passes no guard of a function-local static.
RecordBuffer the_record;

RecordBuffer& hold_record() {
  RecordBuffer& record = the_record;
  if (record.busy) std::abort();
  record.busy = true;
  record.size = 0;
  record.reserve(0);  // the buffer exists from the first statement on
  return record;
}

}  // namespace

Write::Write(int n, const Layout& layout)
    : program_(layout.program()),
      layout_(layout),
      unit_(start(n, layout.text())),
      record_(hold_record()) {}

Write::~Write() {
  if (!ended_) end();
}

// The operation that takes the next value; its run is written by the
// caller. Most often it is the next one in the program.
[[gnu::always_inline]] inline const LayoutOp& Write::take() {
  if (ended_) std::abort();
  const LayoutOp& op = program_[at_];
  if (!op.takes_value()) return take_general();
  ++at_;
  return op;
}

// Does what an operation that takes no value does, its run written first;
// false at the final parenthesis, where the walk stays.
bool Write::step(const LayoutOp& op) {
  record_.append(op.run, op.length);
  switch (op.action) {
    case Action::kRecordEnd:
      end_record();
      break;
    case Action::kScale:
      scale_ = op.width;
      break;
    case Action::kLeaveOpen:
      leave_open_ = true;
      break;
    case Action::kFinal:
      return false;
    default:
      std::abort();  // an operation that takes a value
  }
  ++at_;
  return true;
}

// The walk through operations that take no value up to one that does. At
// the final parenthesis the record ends and the walk goes on from the
// reversion point; a pass from there that takes no value aborts.
[[gnu::noinline]] const LayoutOp& Write::take_general() {
  for (;;) {
    const LayoutOp& op = program_[at_];
    if (op.takes_value()) {
      ++at_;
      return op;
    }
    if (!step(op)) {
      end_record();
      if (!layout_.reversion_takes_values()) std::abort();
      at_ = layout_.reverted();
    }
  }
}

// Writes the run of a field's operation and makes room for the field after
// it; returns where the field goes.
[[gnu::always_inline]] inline char* Write::run_and_field(const LayoutOp& op) {
  const std::size_t width = static_cast<std::size_t>(op.width);
  if (op.length <= LayoutOp::kReadable) {
    record_.reserve(LayoutOp::kReadable + width);
    char* to = record_.text.get() + record_.size;
    std::memcpy(to, op.run, LayoutOp::kReadable);
    record_.size += op.length + width;
    return to + op.length;
  }
  record_.append(op.run, op.length);
  record_.reserve(width);
  char* to = record_.text.get() + record_.size;
  record_.size += width;
  return to;
}

// Hands the record over with its line end in one piece. Kept out of line:
// inlined, it would make the walk save more registers on every call.
[[gnu::noinline]] void Write::end_record() {
  record_.text[record_.size] = '\n';
  unit_.put(record_.text.get(), record_.size + 1);
  record_.size = 0;
}

Write& Write::operator<<(std::int32_t value) {
  const LayoutOp& op = take();
  if (op.action != Action::kInteger) std::abort();
  integer(value, op.width, run_and_field(op));
  return *this;
}

[[gnu::always_inline]] inline void Write::value(double v) {
  const LayoutOp& op = take();
  // Fixed fields are written unscaled and exponent fields under 1P only.
  if (op.action == Action::kFixed && scale_ == 0) {
    fixed(v, op.width, op.decimals, run_and_field(op));
  } else if (op.action == Action::kExponent && scale_ == 1) {
    exponent(v, op.width, op.decimals, run_and_field(op));
  } else {
    std::abort();
  }
}

Write& Write::operator<<(double v) {
  value(v);
  return *this;
}

// The common case, fixed fields one after the other with short runs
// between them, runs with the walk's position and the end of the record in
// locals; anything else goes through value().
Write& Write::values(const double* v, std::size_t n) {
  if (ended_) std::abort();
  std::uint32_t at = at_;
  char* const text = record_.text.get();
  char* to = text + record_.size;
  char* const limit = text + record_.capacity;
  std::size_t i = 0;
  for (; i < n; ++i) {
    const LayoutOp& op = program_[at];
    const std::size_t width = static_cast<std::size_t>(op.width);
    // Room for the run read in one piece, the field and the line end.
    if (op.action != Action::kFixed || scale_ != 0 ||
        op.length > LayoutOp::kReadable ||
        static_cast<std::size_t>(limit - to) <
            LayoutOp::kReadable + width + 1) {
      break;
    }
    std::memcpy(to, op.run, LayoutOp::kReadable);
    to += op.length;
    fixed(v[i], op.width, op.decimals, to);
    to += width;
    ++at;
  }
  at_ = at;
  record_.size = static_cast<std::size_t>(to - text);
  for (; i < n; ++i) value(v[i]);
  return *this;
}

Write& Write::operator<<(std::string_view value) {
  const LayoutOp& op = take();
  if (op.action != Action::kCharacter) std::abort();
  record_.append_run(op.run, op.length);
  record_.append(value.data(), value.size());
  return *this;
}

// The walk goes on to the next operation that would take a value, writing
// the text before it but not the blanks only its field would write, or to
// the final parenthesis.
void Write::end() {
  if (ended_) return;
  for (;;) {
    const LayoutOp& op = program_[at_];
    if (op.takes_value()) {
      record_.append(op.run, op.text_length);
      break;
    }
    if (!step(op)) break;
  }
  // A leave-open record is a prompt: it must show before the reply.
  if (leave_open_) {
    unit_.put(record_.text.get(), record_.size);
    unit_.flush();
    record_.size = 0;
  } else {
    end_record();
  }
  ended_ = true;
  record_.busy = false;
  statement().layout = nullptr;
}

void write_empty(int n) {
  start(n, kListIo);
  unit(n).put("\n", 1);
}

}  // namespace textio
