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
    if (n > LayoutStep::kReadable) {
      append(s, n);
      return;
    }
    reserve(LayoutStep::kReadable);
    std::memcpy(text.get() + size, s, LayoutStep::kReadable);
    size += n;
  }

  // Every record of the system's own layouts fits at once.
  static constexpr std::size_t kInitialCapacity = 256;
};

namespace {

using Kind = LayoutItem::Kind;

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
    : layout_(layout), unit_(start(n, layout.text())), record_(hold_record()) {}

Write::~Write() {
  if (!ended_) end();
}

// Walks from the current position through the items that take no value.
// Returns the data item it stops at, or null at the final parenthesis. The
// position is kept in a local: the record's characters could alias it.
const LayoutItem* Write::next_data_item() {
  const LayoutItem* const items = layout_.items().data();
  const std::size_t size = layout_.items().size();
  const LayoutStep* const steps = layout_.steps();
  std::size_t at = position_;
  for (; at < size; ++at) {
    const LayoutItem& it = items[at];
    // Literals and blank skips up to a data item go in one piece.
    const LayoutStep& step = steps[at];
    if (step.next != LayoutStep::kGeneral) {
      if (pending_ != 0) blanks();
      record_.append(step.run, step.length);
      position_ = step.next;
      return &items[step.next];
    }
    switch (it.kind) {
      case Kind::kLiteral:
        if (pending_ != 0) blanks();
        record_.append(it.literal.data(), it.literal.size());
        break;
      case Kind::kSkip:
        pending_ += it.count;
        break;
      case Kind::kScale:
        scale_ = it.count;
        break;
      case Kind::kRecordEnd:
        end_record();
        break;
      case Kind::kLeaveOpen:
        leave_open_ = true;
        break;
      case Kind::kGroupOpen:
        counts_[depth_++] = it.count;
        break;
      case Kind::kGroupClose:
        if (--counts_[depth_ - 1] > 0) {
          at = it.match;  // the loop steps past the opening item
        } else {
          --depth_;
        }
        break;
      case Kind::kInteger:
      case Kind::kFixed:
      case Kind::kExponent:
      case Kind::kCharacter:
        position_ = at;
        return &it;
    }
  }
  position_ = at;
  return nullptr;
}

// The data item that takes the next value, with the pending blanks written
// before its field. At the final parenthesis the record ends and the walk
// reverts; a layout without data items aborts.
// Kept inline in the operators: the repeat of a data item and the compiled
// step to the next one (a run of literals and blanks, or one through the
// closing item of a group that repeats). No blanks are pending there: a
// field has just been written, or nothing yet. Anything else takes the
// general walk.
[[gnu::always_inline]] inline const LayoutItem& Write::take() {
  if (ended_) std::abort();
  const LayoutItem* const items = layout_.items().data();
  // A repeated data item that has taken part of its values is still current.
  if (taken_ > 0) {
    const LayoutItem& current = items[position_];
    if (++taken_ == current.count) {
      taken_ = 0;
      ++position_;
    }
    return current;
  }
  const LayoutStep& step = layout_.steps()[position_];
  std::size_t next = step.next;
  if (next != LayoutStep::kGeneral) {
    record_.append_run(step.run, step.length);
  } else if (step.loop_next != LayoutStep::kGeneral &&
             counts_[depth_ - 1] > 1) {
    --counts_[depth_ - 1];
    record_.append_run(step.loop_run, step.loop_length);
    next = step.loop_next;
  } else {
    return take_next();
  }
  const LayoutItem& it = items[next];
  if (it.count == 1) {
    position_ = next + 1;
  } else {
    position_ = next;
    taken_ = 1;
  }
  return it;
}

// The compiled walk from the current position to the final parenthesis,
// taken when every group it closes is in its last pass: returns whether it
// was. No blanks are pending after a field or before the first item.
[[gnu::always_inline]] inline bool Write::to_final_parenthesis() {
  const LayoutStep& step = layout_.steps()[position_];
  if (step.closes == LayoutStep::kGeneral ||
      step.closes > static_cast<std::uint32_t>(depth_)) {
    return false;
  }
  for (int k = 1; k <= static_cast<int>(step.closes); ++k) {
    if (counts_[depth_ - k] != 1) return false;
  }
  record_.append(step.tail, step.tail_length);
  depth_ -= static_cast<int>(step.closes);
  position_ = layout_.items().size();
  return true;
}

[[gnu::noinline]] const LayoutItem& Write::take_next() {
  const LayoutItem* it = to_final_parenthesis() ? nullptr : next_data_item();
  if (it == nullptr) {
    end_record();
    // Every group is closed at the final parenthesis. The walk restarts at
    // the reversion point, most often a group opening followed by a run up
    // to a data item.
    const LayoutItem* const items = layout_.items().data();
    std::size_t at = layout_.reversion();
    if (at < layout_.items().size() && items[at].kind == Kind::kGroupOpen) {
      counts_[depth_++] = items[at].count;
      ++at;
    }
    const LayoutStep& step = layout_.steps()[at];
    if (step.next != LayoutStep::kGeneral) {
      record_.append(step.run, step.length);
      position_ = step.next;
      it = &items[step.next];
    } else {
      position_ = at;
      it = next_data_item();
    }
    if (it == nullptr) std::abort();
  }
  if (++taken_ == it->count) {
    taken_ = 0;
    ++position_;
  }
  if (pending_ != 0) blanks();
  return *it;
}

// Appends `width` characters for a field to fill.
char* Write::field(std::size_t width) {
  record_.reserve(width);
  char* at = record_.text.get() + record_.size;
  record_.size += width;
  return at;
}

[[gnu::noinline]] void Write::blanks() {
  const std::size_t n = static_cast<std::size_t>(pending_);
  std::memset(field(n), ' ', n);
  pending_ = 0;
}

// Hands the record over with its line end in one piece. Kept out of line:
// inlined, it would make the walk save more registers on every call.
[[gnu::noinline]] void Write::end_record() {
  record_.text[record_.size] = '\n';
  unit_.put(record_.text.get(), record_.size + 1);
  record_.size = 0;
  pending_ = 0;  // blanks at the end of a record are dropped
}

Write& Write::operator<<(std::int32_t value) {
  const LayoutItem& it = take();
  if (it.kind != Kind::kInteger) std::abort();
  integer(value, it.width, field(static_cast<std::size_t>(it.width)));
  return *this;
}

Write& Write::operator<<(double value) {
  const LayoutItem& it = take();
  // Fixed fields are written unscaled and exponent fields under 1P only.
  if (it.kind == Kind::kFixed && scale_ == 0) {
    fixed(value, it.width, it.decimals,
          field(static_cast<std::size_t>(it.width)));
  } else if (it.kind == Kind::kExponent && scale_ == 1) {
    exponent(value, it.width, it.decimals,
             field(static_cast<std::size_t>(it.width)));
  } else {
    std::abort();
  }
  return *this;
}

Write& Write::operator<<(std::string_view value) {
  if (take().kind != Kind::kCharacter) std::abort();
  record_.append(value.data(), value.size());
  return *this;
}

void Write::end() {
  if (ended_) return;
  if (!to_final_parenthesis()) next_data_item();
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
