// Fixed-field write statements and the empty record write.
#pragma once

#include <cstdint>
#include <string_view>

#include "textio/layout.h"

namespace textio {

/// One fixed-field write statement on a unit: the layout is walked as values
/// are handed over, records go to the unit as they end, and end() finishes
/// the last record (without a line end and with a flush when the layout set
/// the leave-open flag). A unit that cannot be written fails the run with
/// "write start" (code 127) when the statement starts.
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
  class Walk;
  Walk* walk_;
};

/// A whole statement: write(6, kPointsRead, npts).
template <typename... Values>
void write(int unit, const Layout& layout, const Values&... values) {
  Write statement(unit, layout);
  (statement << ... << values);
  statement.end();
}

/// Writes one record that holds only the line end.
void write_empty(int unit);

}  // namespace textio
