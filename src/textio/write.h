// Fixed-field write statements and the empty record write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "textio/layout.h"
#include "textio/layout_program.h"
#include "textio/units.h"

namespace textio {

namespace detail {
extern bool write_busy;  // while a statement runs: one at a time
/// The statement of a layout that is one record of fixed fields
/// (Layout::record_fields), with all its values, as Write writes it: built
/// whole in one room, without the walk.
inline void write_record(int unit, const Layout& layout, const double* values);
/// The text of each field of such a record with all its values, converted as
/// write_record converts them, one after the other: field k at
/// field_offset(layout, k) in `texts`, which has kSlack bytes after them.
inline void convert_fields(const Layout& layout, const double* values,
                           char* texts);
/// The sum of the widths of the fields before field k of such a layout.
std::size_t field_offset(const Layout& layout, std::size_t k);
}  // namespace detail

/// The statement of a layout that is one record of fixed fields, handed the
/// text of its fields one after the other (detail::convert_fields, or the
/// fields of another record of the same widths and decimals), with kSlack
/// bytes readable after them: written, and failing, as write() with the
/// values would.
inline void write_fields(int unit, const Layout& layout, const char* texts);

/// One fixed-field write statement on a unit: the layout is walked as values
/// are handed over, records go to the unit as they end, and end() finishes
/// the last record (without a line end and with a flush when the layout set
/// the leave-open flag). A unit that cannot be written fails the run with
/// "write start" (code 127) when the statement starts. A value whose kind
/// does not match its field, or a second statement started while one is
/// running, aborts.
class Write {
 public:
  Write(int unit, const Layout& layout)
      : program_(layout.program()),
        layout_(layout),
        unit_(start(unit, layout)) {
    const Unit::Room room = unit_.record_room();
    to_ = room.at;
    end_ = room.end;
  }
  ~Write() {  // calls end() unless it was called
    if (!ended_) end();
  }
  Write(const Write&) = delete;
  Write& operator=(const Write&) = delete;

  Write& operator<<(std::int32_t value);
  Write& operator<<(double value);
  Write& operator<<(std::string_view value);  // all its characters
  /// The n values in turn, as << would take them one by one.
  Write& values(const double* v, std::size_t n);
  /// first, then the n values, as << and values() take them: most often a
  /// table's row after the first, a record of an integer and fixed fields
  /// that the reversion starts, built whole after the record before it.
  Write& row(std::int32_t first, const double* v, std::size_t n);
  /// The same row with the text of its n fixed fields given, one after the
  /// other, as the fields convert their values (textio::fixed), with kSlack
  /// bytes readable after them: the row of values that another record
  /// shows already in fields of the same widths and decimals.
  Write& row(std::int32_t first, const char* texts, std::size_t n);
  void end() {
    if (!ended_) end_statement();
  }

 private:
  friend void detail::write_record(int, const Layout&, const double*);
  friend void write_fields(int, const Layout&, const char*);

  static Unit& start(int unit, const Layout& layout);
  [[noreturn]] static void refuse(const Unit& u);
  void end_statement();
  void end_general();
  void value(double v);
  const LayoutOp& take();
  const LayoutOp& take_general();
  bool revert(const LayoutOp& op);
  bool step(const LayoutOp& op);
  char* run_and_field(const LayoutOp& op);
  bool start_row(std::int32_t first, std::size_t n);
  void reserve(std::size_t n, std::size_t most);
  void make_room(std::size_t n);
  void append(const char* s, std::size_t n);
  void append_run(const LayoutOp& op);
  void end_record();

  const LayoutOp* const program_;
  const Layout& layout_;
  Unit& unit_;
  // The record under way ends at to_, in the unit's room up to end_.
  char* to_ = nullptr;
  char* end_ = nullptr;
  std::uint32_t at_ = 0;  // the operation the walk is at
  int scale_ = 0;
  bool leave_open_ = false;
  bool ended_ = false;
};

/// A whole statement: write(6, kPointsRead, npts).
template <typename... Values>
void write(int unit, const Layout& layout, const Values&... values) {
  if constexpr (sizeof...(Values) > 1 &&
                (std::is_same_v<Values, double> && ...)) {
    const double all[] = {values...};
    if (layout.record_fields() == sizeof...(Values)) {
      detail::write_record(unit, layout, all);
      return;
    }
    Write statement(unit, layout);
    statement.values(all, sizeof...(Values));
    statement.end();
  } else {
    Write statement(unit, layout);
    static_cast<void>((statement << ... << values));  // none for a prompt
    statement.end();
  }
}

/// Writes one record that holds only the line end.
void write_empty(int unit);

/// Writes out what the unit was handed; a failed write to units 1 to 3 fails
/// the run ("write" and the system error), as a statement on the unit.
void flush(int unit);

}  // namespace textio

#include "textio/write_inline.h"
