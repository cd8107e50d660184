// Free-form (list-directed) read statements.
#pragma once

#include <cstdint>

#include "textio/free_form_scan.h"
#include "textio/free_form_standard.h"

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
  [[gnu::always_inline]] ListRead& operator>>(double& item) {
    // A value in the standard form is taken the short way, a plain one
    // without a call; anything else, and any item while a repeat count or
    // a slash rules, the general way.
    if (plain_) {
      // The window ends the stream only once it is empty: nothing for the
      // short way to take.
      const ItemScan r = scan_standard_item(next_, end_, false, false);
      if (r.status == ScanStatus::kValue) {
        next_ = r.next;
        item = r.value;
        return *this;
      }
    }
    return read(item);
  }
  /// The point pairs x[0], y[0], ... x[n-1], y[n-1] as 2n double items,
  /// each set to `preset` before it is read: an item that receives a null
  /// value, or comes after a slash, holds `preset`.
  void pairs(double x[], double y[], std::int32_t n, double preset) {
    for (std::int32_t i = 0; i < n; ++i) {
      x[i] = y[i] = preset;
      *this >> x[i] >> y[i];
    }
  }
  void end();

 private:
  ListRead& read(double& item);
  // Next value for an item; false when the item keeps its value.
  bool next(bool integer_item, double& value);
  template <typename Scan>
  ItemScan scan(Scan scan_text);
  template <typename Scan>
  ItemScan scan_across(Scan scan_text, ItemScan more);

  Unit& unit_;
  // The unit's window from the statement's read position: the statement
  // reads from it and hands the unit what it consumed before it refills.
  const char* next_;
  const char* end_;
  std::int64_t pending_ = 0;  // copies of the repeated value still to hand out
  bool pending_null_ = false;
  double pending_number_ = 0.0;
  bool slash_ = false;
  bool ended_ = false;
  bool plain_ = true;  // no repeat count pending, no slash, not ended
};

/// A whole statement: read(5, xmult, ymult).
template <typename... Items>
void read(int unit, Items&... items) {
  ListRead statement(unit);
  (statement >> ... >> items);
  statement.end();
}

}  // namespace textio
