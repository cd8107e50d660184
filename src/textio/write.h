// Fixed-field write statements and the empty record write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "textio/layout.h"

namespace textio {

class Unit;
struct RecordBuffer;  // the record being built, in write.cc

/// One fixed-field write statement on a unit: the layout is walked as values
/// are handed over, records go to the unit as they end, and end() finishes
/// the last record (without a line end and with a flush when the layout set
/// the leave-open flag). A unit that cannot be written fails the run with
/// "write start" (code 127) when the statement starts. A value whose kind
/// does not match its field, or a second statement started while one is
/// running, aborts.
class Write {
 public:
  Write(int unit, const Layout& layout);
  ~Write();  // calls end() unless it was called
  Write(const Write&) = delete;
  Write& operator=(const Write&) = delete;

  Write& operator<<(std::int32_t value);
  Write& operator<<(double value);
  Write& operator<<(std::string_view value);  // all its characters
  void end();

 private:
  const LayoutItem* next_data_item();
  bool to_final_parenthesis();
  const LayoutItem& take();
  const LayoutItem& take_next();
  char* field(std::size_t width);
  void blanks();
  void end_record();

  const Layout& layout_;
  Unit& unit_;
  RecordBuffer& record_;  // the current record, one buffer for every statement
  std::size_t position_ = 0;       // index of the item the walk is at
  int taken_ = 0;                  // values the current data item has taken
  int counts_[Layout::kMaxDepth];  // repeats left in each open group
  int depth_ = 0;
  int scale_ = 0;
  bool leave_open_ = false;
  int pending_ = 0;  // blanks of nX not yet written
  bool ended_ = false;
};

/// A whole statement: write(6, kPointsRead, npts).
template <typename... Values>
void write(int unit, const Layout& layout, const Values&... values) {
  Write statement(unit, layout);
  static_cast<void>((statement << ... << values));  // none for a prompt
  statement.end();
}

/// Writes one record that holds only the line end.
void write_empty(int unit);

}  // namespace textio
