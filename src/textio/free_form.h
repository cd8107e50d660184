// Free-form (list-directed) read statements.
#pragma once

#include <cstdint>

namespace textio {

/// One free-form read statement on a unit. Items are handed over in order;
/// an item that receives a null value, and every item after a slash, keeps
/// its value. end() skips the rest of the current line. Every failure of the
/// value syntax or the stream ends the run through Fail() ("read start",
/// "list in", "invalid number", "exponent field", "bad repetition count",
/// "invalid integer").
class ListRead {
 public:
  explicit ListRead(int unit);
  ~ListRead();  // calls end() unless it was called
  ListRead(const ListRead&) = delete;
  ListRead& operator=(const ListRead&) = delete;

  ListRead& operator>>(std::int32_t& item);
  ListRead& operator>>(double& item);
  void end();

 private:
  // Implementation state (repeat count, slash flag, ...) lives here.
  struct State;
  State* state_;
};

/// A whole statement: read(5, xmult, ymult).
template <typename... Items>
void read(int unit, Items&... items) {
  ListRead statement(unit);
  (statement >> ... >> items);
  statement.end();
}

}  // namespace textio
