// Free-form (list-directed) read statements.
#pragma once

#include <cstdint>

namespace textio {

class Unit;

/// One free-form read statement on a unit. Items are handed over in order;
/// an item that receives a null value, and every item after a slash, keeps
/// its value. end() skips the rest of the current line. Every failure of the
/// value syntax or the stream ends the run through Fail() ("read start",
/// "list in", "invalid number", "exponent field", "bad repetition count",
/// "invalid integer").
///   "2.5,3" -> 2.5, 3.0;  "2*10" -> 10.0, 10.0;  "1.5-2 4" -> 0.015, 4.0;
///   "10 / 20" -> 10.0, unchanged;  "2*" -> unchanged, unchanged;
///   integer item: "5+2" -> 500;  "99999999999" -> -2147483648
class ListRead {
 public:
  explicit ListRead(int unit);
  ~ListRead();  // calls end() unless it was called or a failure unwinds
  ListRead(const ListRead&) = delete;
  ListRead& operator=(const ListRead&) = delete;

  ListRead& operator>>(std::int32_t& item);
  ListRead& operator>>(double& item);
  /// The point pairs x[0], y[0], x[1], y[1], ... x[n-1], y[n-1] as 2n
  /// double items, read as `*this >> x[i] >> y[i]` for each i would after
  /// every x[i] and y[i] was set to `preset`: an item that receives a null
  /// value, or comes after a slash, holds `preset`.
  void pairs(double x[], double y[], std::int32_t n, double preset);
  void end();

 private:
  // A value as read: a number or null, for `repeat` items (1 without r*).
  struct Value {
    bool null;
    double number;
    std::int64_t repeat;
  };

  // Next value for an item; false when the item keeps its value.
  bool next(bool integer_item, double& value);
  Value scan(bool integer_item, bool repeat_allowed);
  bool plain_value(double& item);
  int skip_to_value();
  void skip_separator();
  int peek();
  int get();

  Unit& unit_;
  std::int64_t pending_ = 0;  // copies of the repeated value still to hand out
  bool pending_null_ = false;
  double pending_number_ = 0.0;
  bool slash_ = false;
  bool ended_ = false;
};

/// A whole statement: read(5, xmult, ymult).
template <typename... Items>
void read(int unit, Items&... items) {
  ListRead statement(unit);
  (statement >> ... >> items);
  statement.end();
}

}  // namespace textio
