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

namespace detail {

inline Unit::Room record_room_for(Unit& u, const Layout& layout);
// The runs of n fixed fields from `op` on and the fields' texts, one after
// the other from `texts`, at `to`; where the next one goes.
inline char* put_field_texts(char* to, const LayoutOp* op, const char* texts,
                             std::size_t n);
// n values converted into fields of width W and D decimals, one after the
// other at `to`.
template <int W, int D>
void convert_run(const double* v, std::size_t n, char* to);

// n fixed fields of a run (LayoutOp::fixed_run) from `op` on, each after
// its run, the run copied in one piece of kReadable characters; where the
// next one goes. Their width and decimals constants of the conversion when
// the run's fields share them.
template <int W, int D>
char* put_fixed_run(char* to, const LayoutOp* op, const double* v,
                    std::size_t n) {
  for (const double* end = v + n; v != end; ++v, ++op) {
    std::memcpy(to, op->head, LayoutOp::kReadable);
    to += op->length;
    fixed(*v, W, D, to);
    to += W;
  }
  return to;
}

inline char* put_fixed_fields(char* to, const LayoutOp* op, const double* v,
                              std::size_t n) {
  switch (op->run_shape) {
    case FixedShape::kF8_1:
      return put_fixed_run<8, 1>(to, op, v, n);
    case FixedShape::kF9_2:
      return put_fixed_run<9, 2>(to, op, v, n);
    case FixedShape::kF10_4:
      return put_fixed_run<10, 4>(to, op, v, n);
    case FixedShape::kOther:
      break;
  }
  for (const double* end = v + n; v != end; ++v, ++op) {
    std::memcpy(to, op->head, LayoutOp::kReadable);
    to += op->length;
    fixed(*v, op->width, op->decimals, to);
    to += op->width;
  }
  return to;
}

}  // namespace detail

// A statement of fixed fields has its room when the record's room is at
// hand: the unit is asked for it otherwise.
inline Unit::Room detail::record_room_for(Unit& u, const Layout& layout) {
  Unit::Room room = u.record_room();
  if (static_cast<std::size_t>(room.end - room.at) < layout.record_room()) {
    room = u.room(room.at, layout.record_room());
    if (room.at == nullptr) fail_unit(u);
  }
  return room;
}

template <int W, int D>
void detail::convert_run(const double* v, std::size_t n, char* to) {
  for (const double* end = v + n; v != end; ++v, to += W) fixed(*v, W, D, to);
}

inline void detail::convert_fields(const Layout& layout, const double* values,
                                   char* texts) {
  const LayoutOp* op = layout.program();
  const std::size_t n = layout.record_fields();
  switch (op->run_shape) {
    case FixedShape::kF8_1:
      return convert_run<8, 1>(values, n, texts);
    case FixedShape::kF9_2:
      return convert_run<9, 2>(values, n, texts);
    case FixedShape::kF10_4:
      return convert_run<10, 4>(values, n, texts);
    case FixedShape::kOther:
      break;
  }
  for (const double* end = values + n; values != end; ++values, ++op) {
    fixed(*values, op->width, op->decimals, texts);
    texts += op->width;
  }
}

// Each run and each field's text go in one piece of kReadable characters
// (a field no wider), the next piece put over what lies past its end.
// Fields with empty runs (a table's row) are the texts as they lie, copied
// in pieces of that size, the last one ending where they end.
inline char* detail::put_field_texts(char* to, const LayoutOp* op,
                                     const char* texts, std::size_t n) {
  if (n > 0 && op->bare_run >= n) {
    const std::size_t width =
        op->bare_width - (op->bare_run > n ? op[n].bare_width : 0);
    if (width >= LayoutOp::kReadable) {
      std::size_t k = 0;
      for (; k + LayoutOp::kReadable < width; k += LayoutOp::kReadable) {
        std::memcpy(to + k, texts + k, LayoutOp::kReadable);
      }
      const std::size_t last = width - LayoutOp::kReadable;
      std::memcpy(to + last, texts + last, LayoutOp::kReadable);
      return to + width;
    }
  }
  for (const LayoutOp* const end = op + n; op != end; ++op) {
    std::memcpy(to, op->head, LayoutOp::kReadable);
    to += op->length;
    const std::size_t width = static_cast<std::size_t>(op->width);
    if (width <= LayoutOp::kReadable) {
      std::memcpy(to, texts, LayoutOp::kReadable);
    } else {
      std::memcpy(to, texts, width);
    }
    to += width;
    texts += width;
  }
  return to;
}

inline void write_fields(int n, const Layout& layout, const char* texts) {
  begin_statement(n, layout.text(), true);
  Unit& u = unit(n);
  if (!u.writable() || detail::write_busy) Write::refuse(u);
  u.begin_write();
  char* to =
      detail::put_field_texts(detail::record_room_for(u, layout).at,
                              layout.program(), texts, layout.record_fields());
  const LayoutOp& final = layout.program()[layout.record_fields()];
  std::memcpy(to, final.head, LayoutOp::kReadable);
  to += final.length;
  *to++ = '\n';
  u.commit(to, [&u] { fail_unit(u); });
  statement().layout = nullptr;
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
  const Unit::Room room = record_room_for(u, layout);
  const LayoutOp* const op = layout.program() + layout.record_fields();
  char* to = put_fixed_fields(room.at, layout.program(), values,
                              layout.record_fields());
  std::memcpy(to, op->head, LayoutOp::kReadable);
  to += op->length;
  *to++ = '\n';
  u.commit(to, [&u] { fail_unit(u); });
  statement().layout = nullptr;
}

}  // namespace textio
