#include "textio/write.h"

#include <cstdlib>

#include "textio/failure.h"
#include "textio/fields.h"
#include "textio/statement.h"
#include "textio/units.h"

namespace textio {
namespace {

using Kind = LayoutItem::Kind;

// The record buffer, grown as records need it and reused by every
// statement; `busy` while a statement holds it.
struct RecordBuffer {
  std::string text;
  bool busy = false;
};

RecordBuffer& record_buffer() {
  static RecordBuffer buffer;
  return buffer;
}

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

std::string& hold_record() {
  RecordBuffer& buffer = record_buffer();
  if (buffer.busy) std::abort();
  buffer.busy = true;
  buffer.text.clear();
  return buffer.text;
}

}  // namespace

Write::Write(int n, const Layout& layout)
    : layout_(layout), unit_(start(n, layout.text())), record_(hold_record()) {}

Write::~Write() {
  if (!ended_) end();
}

// Walks from the current position through the items that take no value.
// Returns the data item it stops at, or null at the final parenthesis.
const LayoutItem* Write::next_data_item() {
  const std::vector<LayoutItem>& items = layout_.items();
  while (position_ < items.size()) {
    const LayoutItem& it = items[position_];
    switch (it.kind) {
      case Kind::kLiteral:
        blanks();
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
          position_ = it.match + 1;
          continue;
        }
        --depth_;
        break;
      case Kind::kInteger:
      case Kind::kFixed:
      case Kind::kExponent:
      case Kind::kCharacter:
        return &it;
    }
    ++position_;
  }
  return nullptr;
}

// The data item that takes the next value, with the pending blanks written
// before its field. At the final parenthesis the record ends and the walk
// reverts; a layout without data items aborts.
const LayoutItem& Write::take() {
  if (ended_) std::abort();
  const LayoutItem* it = next_data_item();
  if (it == nullptr) {
    end_record();
    position_ = layout_.reversion();
    it = next_data_item();
    if (it == nullptr) std::abort();
  }
  if (++taken_ == it->count) {
    taken_ = 0;
    ++position_;
  }
  blanks();
  return *it;
}

// Appends `width` characters for a field to fill.
char* Write::field(int width) {
  std::size_t at = record_.size();
  record_.resize(at + static_cast<std::size_t>(width));
  return &record_[at];
}

void Write::blanks() {
  record_.append(static_cast<std::size_t>(pending_), ' ');
  pending_ = 0;
}

void Write::end_record() {
  unit_.put(record_.data(), record_.size());
  unit_.put("\n", 1);
  record_.clear();
  pending_ = 0;  // blanks at the end of a record are dropped
}

Write& Write::operator<<(std::int32_t value) {
  const LayoutItem& it = take();
  if (it.kind != Kind::kInteger) std::abort();
  integer(value, it.width, field(it.width));
  return *this;
}

Write& Write::operator<<(double value) {
  const LayoutItem& it = take();
  // Fixed fields are written unscaled and exponent fields under 1P only.
  if (it.kind == Kind::kFixed && scale_ == 0) {
    fixed(value, it.width, it.decimals, field(it.width));
  } else if (it.kind == Kind::kExponent && scale_ == 1) {
    exponent(value, it.width, it.decimals, field(it.width));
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
  next_data_item();
  // A leave-open record is a prompt: it must show before the reply.
  unit_.put(record_.data(), record_.size());
  if (leave_open_) {
    unit_.flush();
  } else {
    unit_.put("\n", 1);
  }
  record_.clear();
  ended_ = true;
  record_buffer().busy = false;
  statement().layout = nullptr;
}

void write_empty(int n) {
  start(n, kListIo);
  unit(n).put("\n", 1);
}

}  // namespace textio
