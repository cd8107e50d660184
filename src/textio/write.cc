#include "textio/write.h"

#include <cstdlib>
#include <cstring>

#include "textio/bytes.h"
#include "textio/failure.h"
#include "textio/fields.h"
#include "textio/statement.h"
#include "textio/units.h"

namespace textio {

bool detail::write_busy = false;

namespace {

using Action = LayoutOp::Action;

// A run of kReadable characters or fewer goes in one piece of that size from
// its operation's head, which the unit's slack leaves room for.
static_assert(LayoutOp::kReadable <= Unit::kSlack);

// Starts the empty record write on unit n, as Write::start a statement.
Unit& start(int n, const char* layout) {
  begin_statement(n, layout, true);
  Unit& u = unit(n);
  if (!u.writable()) Fail(kCannotWrite, "write start");
  u.begin_write();
  return u;
}

}  // namespace

// A unit that cannot be written fails the run; a statement started while
// another runs is a mistake of the program.
void Write::refuse(const Unit& u) {
  if (!u.writable()) Fail(kCannotWrite, "write start");
  std::abort();
}

// Room for n more characters and the line end, of which `most` may be
// stored to (the run copied in one piece, blanks after it): the unit is
// asked when less than that is left, and for what the record needs.
[[gnu::always_inline]] inline void Write::reserve(std::size_t n,
                                                  std::size_t most) {
  if (static_cast<std::size_t>(end_ - to_) < most + 1) make_room(n);
}

[[gnu::noinline]] void Write::make_room(std::size_t n) {
  const Unit::Room room = unit_.room(to_, n + 1);
  if (room.at == nullptr) fail_unit(unit_);
  to_ = room.at;
  end_ = room.end;
}

void Write::append(const char* s, std::size_t n) {
  reserve(n, n);
  bytes::copy_short(to_, s, n);
  to_ += n;
}

[[gnu::always_inline]] inline void Write::append_run(const LayoutOp& op) {
  if (op.length > LayoutOp::kReadable) return append(op.run, op.length);
  reserve(op.length, LayoutOp::kReadable);
  std::memcpy(to_, op.head, LayoutOp::kReadable);
  to_ += op.length;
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
  append_run(op);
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

// Most often a table's row ends at the final parenthesis: a short run, and
// the room for it and the line end. Then the record ends and the walk goes
// back to the reversion point; false, nothing done, for anything else.
[[gnu::always_inline]] inline bool Write::revert(const LayoutOp& op) {
  if (op.action != Action::kFinal || op.length > LayoutOp::kReadable ||
      !layout_.reversion_takes_values() ||
      static_cast<std::size_t>(end_ - to_) < LayoutOp::kReadable + 1) {
    return false;
  }
  std::memcpy(to_, op.head, LayoutOp::kReadable);
  to_ += op.length;
  *to_++ = '\n';
  const Unit::Room room = unit_.commit(to_, [this] { fail_unit(unit_); });
  to_ = room.at;
  end_ = room.end;
  at_ = layout_.reverted();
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
    if (revert(op)) continue;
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
    reserve(op.length + width, LayoutOp::kReadable + width);
    std::memcpy(to_, op.head, LayoutOp::kReadable);
    to_ += op.length;
  } else {
    append(op.run, op.length);
    reserve(width, width);
  }
  char* const field = to_;
  to_ += width;
  return field;
}

// Hands the record over with its line end, and starts the next one after
// it.
[[gnu::noinline]] void Write::end_record() {
  reserve(0, 0);
  *to_++ = '\n';
  const Unit::Room room = unit_.commit(to_, [this] { fail_unit(unit_); });
  to_ = room.at;
  end_ = room.end;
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

Write& Write::operator<<(std::int32_t value) {
  if (ended_) std::abort();
  // A table's row after the first starts with its integer field: the
  // record before it ends, and the field follows its short run.
  if (revert(program_[at_])) {
    const LayoutOp& op = program_[at_];
    const std::size_t width = static_cast<std::size_t>(op.width);
    if (op.action == Action::kInteger && op.length <= LayoutOp::kReadable &&
        static_cast<std::size_t>(end_ - to_) >=
            LayoutOp::kReadable + width + 1) {
      std::memcpy(to_, op.head, LayoutOp::kReadable);
      to_ += op.length;
      integer(value, op.width, to_);
      to_ += width;
      ++at_;
      return *this;
    }
  }
  const LayoutOp& op = take();
  if (op.action != Action::kInteger) std::abort();
  integer(value, op.width, run_and_field(op));
  return *this;
}

Write& Write::operator<<(double v) {
  value(v);
  return *this;
}

// Most often every value goes into a fixed field of a row of them that has
// its room: the fields are written without a test each. Otherwise the
// values go one by one.
Write& Write::values(const double* v, std::size_t n) {
  if (ended_) std::abort();
  const LayoutOp* op = program_ + at_;
  if (scale_ != 0 || n > op->fixed_run ||
      static_cast<std::size_t>(end_ - to_) < op->fixed_room) {
    for (std::size_t i = 0; i < n; ++i) value(v[i]);
    return *this;
  }
  to_ = detail::put_fixed_fields(to_, op, v, n);
  at_ += static_cast<std::uint32_t>(n);
  return *this;
}

// The row's record starts when the walk is at the final parenthesis, the
// reversion point takes an integer with a short run and then at least n
// fixed fields, and the room holds the record's end and the whole row:
// the record before ends, and the integer field follows its run. False,
// nothing done, otherwise.
bool Write::start_row(std::int32_t first, std::size_t n) {
  if (ended_) std::abort();
  const LayoutOp& final = program_[at_];
  const LayoutOp* const start = program_ + layout_.reverted();
  const std::size_t width = static_cast<std::size_t>(start->width);
  if (final.action != Action::kFinal || final.length > LayoutOp::kReadable ||
      start->action != Action::kInteger ||
      start->length > LayoutOp::kReadable || scale_ != 0 ||
      n > start[1].fixed_run ||
      static_cast<std::size_t>(end_ - to_) <
          2 * LayoutOp::kReadable + 1 + width + start[1].fixed_room) {
    return false;
  }
  std::memcpy(to_, final.head, LayoutOp::kReadable);
  to_ += final.length;
  *to_++ = '\n';
  const Unit::Room room = unit_.commit(to_, [this] { fail_unit(unit_); });
  to_ = room.at;
  end_ = room.end;
  std::memcpy(to_, start->head, LayoutOp::kReadable);
  to_ += start->length;
  integer(first, start->width, to_);
  to_ += width;
  at_ = layout_.reverted() + 1 + static_cast<std::uint32_t>(n);
  return true;
}

Write& Write::row(std::int32_t first, const double* v, std::size_t n) {
  if (!start_row(first, n)) {
    *this << first;
    return values(v, n);
  }
  to_ = detail::put_fixed_fields(to_, program_ + layout_.reverted() + 1, v, n);
  return *this;
}

// Without the room or the reversion it needs, the walk takes the integer
// and the fields' text goes in after it as values() would place them.
Write& Write::row(std::int32_t first, const char* texts, std::size_t n) {
  if (!start_row(first, n)) {
    *this << first;
    const LayoutOp* const op = program_ + at_;
    if (scale_ != 0 || n > op->fixed_run) std::abort();
    reserve(op->fixed_room, op->fixed_room);
    to_ = detail::put_field_texts(to_, op, texts, n);
    at_ += static_cast<std::uint32_t>(n);
    return *this;
  }
  to_ =
      detail::put_field_texts(to_, program_ + layout_.reverted() + 1, texts, n);
  return *this;
}

Write& Write::operator<<(std::string_view value) {
  const LayoutOp& op = take();
  if (op.action != Action::kCharacter) std::abort();
  append_run(op);
  append(value.data(), value.size());
  return *this;
}

// The walk goes on to the next operation that would take a value, writing
// the text before it but not the blanks only its field would write, or to
// the final parenthesis.
void Write::end_general() {
  for (;;) {
    const LayoutOp& op = program_[at_];
    if (op.takes_value()) {
      append(op.run, op.text_length);
      break;
    }
    if (!step(op)) break;
  }
  if (leave_open_) {
    // A leave-open record is a prompt: it must show before the reply.
    unit_.commit(to_, [this] { fail_unit(unit_); });
    if (!unit_.flush()) fail_unit(unit_);
  } else {
    end_record();
  }
  ended_ = true;
  detail::write_busy = false;
  statement().layout = nullptr;
}

std::size_t detail::field_offset(const Layout& layout, std::size_t k) {
  std::size_t offset = 0;
  const LayoutOp* op = layout.program();
  for (std::size_t i = 0; i < k; ++i) {
    offset += static_cast<std::size_t>(op[i].width);
  }
  return offset;
}

void write_empty(int n) {
  Unit& u = start(n, kListIo);
  if (!u.put("\n", 1)) fail_unit(u);
}

void flush(int n) {
  Unit& u = unit(n);
  if (!u.flush()) fail_unit(u);
}

}  // namespace textio
