// The inline part of the write statement: its start and its common end,
// which a statement makes without a call. Included by write.h alone, at its
// end, after the class it defines members of; write.h is the interface.
#pragma once

#include <cstring>

#include "textio/failure.h"
#include "textio/fields.h"
#include "textio/layout_program.h"
#include "textio/statement.h"
#include "textio/units.h"

namespace textio {

// Starts a statement on unit n: the statement record first, so that a
// failure report shows this statement.
inline Unit& Write::start(int n, const Layout& layout) {
  begin_statement(n, layout.text(), true);
  Unit& u = unit(n);
  if (!u.writable() || detail::write_busy) refuse(u);
  u.begin_write();
  detail::write_busy = true;
  return u;
}

// Most statements end with every value taken, at the final parenthesis
// with a short run before it; the rest end the general way.
inline void Write::end_statement() {
  const LayoutOp& last = program_[at_];
  if (last.action == LayoutOp::Action::kFinal &&
      last.length <= LayoutOp::kReadable && !leave_open_ &&
      static_cast<std::size_t>(end_ - to_) >= LayoutOp::kReadable + 1) {
    std::memcpy(to_, last.head, LayoutOp::kReadable);
    to_ += last.length;
    *to_++ = '\n';
    unit_.commit(to_, [this] { fail_unit(unit_); });
    ended_ = true;
    detail::write_busy = false;
    statement().layout = nullptr;
    return;
  }
  end_general();
}

// The fields go one after the other into a room that holds the whole
// record: each run is copied in one piece of kReadable characters, the next
// one's blanks included, and the field written after its own characters.
inline void detail::write_record(int n, const Layout& layout,
                                 const double* values) {
  begin_statement(n, layout.text(), true);
  Unit& u = unit(n);
  if (!u.writable() || detail::write_busy) Write::refuse(u);
  u.begin_write();
  Unit::Room room = u.record_room();
  if (static_cast<std::size_t>(room.end - room.at) < layout.record_room()) {
    room = u.room(room.at, layout.record_room());
    if (room.at == nullptr) fail_unit(u);
  }
  char* to = room.at;
  const LayoutOp* op = layout.program();
  for (const double *v = values, *end = v + layout.record_fields(); v != end;
       ++v, ++op) {
    std::memcpy(to, op->head, LayoutOp::kReadable);
    to += op->length;
    fixed(*v, op->width, op->decimals, to);
    to += op->width;
  }
  std::memcpy(to, op->head, LayoutOp::kReadable);
  to += op->length;
  *to++ = '\n';
  u.commit(to, [&u] { fail_unit(u); });
  statement().layout = nullptr;
}

}  // namespace textio
