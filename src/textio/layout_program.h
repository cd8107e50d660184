// The compiled program of a record layout, step by step: for the writer and
// the layout's compiler alone; layout.h is the interface.
#pragma once

#include <cstddef>
#include <cstdint>

#include "textio/fields.h"

namespace textio {

/// One step of a layout's compiled program: the text written before an
/// action, then the action. The program is the walk of one whole pass
/// through the layout with its repeat counts unrolled, so that a statement
/// only steps from one operation to the next. Blank skips are resolved at
/// compile time: blanks before a literal or a field are part of the run, and
/// blanks before a record end or the final parenthesis are dropped.
struct LayoutOp {
  enum class Action : std::uint8_t {
    kInteger,    // take a value into Iw
    kFixed,      // take a value into Fw.d
    kExponent,   // take a value into Ew.d
    kCharacter,  // take a value into A
    kRecordEnd,  // end the record
    kScale,      // set the scale factor to `width`
    kLeaveOpen,  // the last record is left open
    kFinal,      // the final parenthesis
  };
  // A run this long or shorter is copied from `head` in one piece of this
  // fixed size, the blanks after it included.
  static constexpr std::size_t kReadable = 16;

  char head[kReadable];  // the run's first characters, blanks after them
  const char* run = nullptr;
  std::uint32_t length = 0;  // the run written when the action takes a value
  // The run without the blanks that only a field writes: what a statement
  // that ends at this data item writes of it.
  std::uint32_t text_length = 0;
  Action action = Action::kFinal;
  // The shape of the fixed fields of fixed_run when they share one, else
  // kOther.
  FixedShape run_shape = FixedShape::kOther;
  // The fixed fields from here on in a row with empty runs, whose texts
  // then lie side by side in the record, and their width in all.
  std::uint16_t bare_run = 0;
  std::int32_t width = 0;  // field width, or the scale factor
  std::int32_t decimals = 0;
  // The fixed fields from here on in a row whose runs have kReadable
  // characters or fewer, and the most room they store to with the line end:
  // a write that has that room takes them without a test each.
  std::uint32_t fixed_run = 0;
  std::uint32_t fixed_room = 1;
  std::uint32_t bare_width = 0;

  bool takes_value() const { return action <= Action::kCharacter; }
};

}  // namespace textio
