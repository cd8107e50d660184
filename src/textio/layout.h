// Record layouts: a parenthesised list of layout items, parsed once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace textio {

/// One item of a record layout. Data items (kInteger, kFixed, kExponent,
/// kCharacter) take one value each, `count` times in a row.
struct LayoutItem {
  enum class Kind {
    kLiteral,     // 'text'
    kSkip,        // nX: count = n
    kInteger,     // rIw
    kFixed,       // rFw.d
    kExponent,    // rEw.d
    kCharacter,   // rA
    kScale,       // kP: count = k
    kRecordEnd,   // /
    kLeaveOpen,   // $
    kGroupOpen,   // r( : count = r, match = index of its closing item
    kGroupClose,  // )  : match = index of its opening item
  };
  Kind kind;
  int count = 1;
  int width = 0;
  int decimals = 0;
  std::size_t match = 0;
  std::string_view literal;  // kLiteral: the text, doubled apostrophes undone
};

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
  std::int32_t width = 0;  // field width, or the scale factor
  std::int32_t decimals = 0;
  // The fixed fields from here on in a row whose runs have kReadable
  // characters or fewer, and the most room they store to with the line end:
  // a write that has that room takes them without a test each.
  std::uint32_t fixed_run = 0;
  std::uint32_t fixed_room = 1;

  bool takes_value() const { return action <= Action::kCharacter; }
};

/// A record layout such as "('% ',I6,6F10.4)": letters in either case,
/// blanks between items ignored. A malformed layout aborts the process.
class Layout {
 public:
  /// Deepest nesting of repeat groups inside the outermost parentheses.
  static constexpr int kMaxDepth = 8;

  /// `text` must outlive the layout; it is kept, not copied.
  explicit Layout(const char* text);
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;

  /// The text as it was given, for failure reports.
  const char* text() const { return text_; }
  /// The items inside the outermost parentheses, in order.
  const std::vector<LayoutItem>& items() const { return items_; }
  /// Where the walk restarts when it reaches the final parenthesis with
  /// values left: the last group opening directly inside the outermost
  /// parentheses, else the first item.
  std::size_t reversion() const { return reversion_; }
  /// The compiled program: the first pass from its start, then the pass
  /// from the reversion point, each ended by a kFinal operation. A layout
  /// whose unrolled pass is too long to compile aborts.
  const LayoutOp* program() const { return program_.data(); }
  /// Where the program goes on at the final parenthesis with values left.
  std::uint32_t reverted() const { return reverted_; }
  /// Whether the pass from the reversion point takes any value.
  bool reversion_takes_values() const { return reversion_takes_values_; }

 private:
  const char* text_;
  std::vector<LayoutItem> items_;
  std::string literals_;  // texts of the literal items, apostrophes undone
  std::string runs_;      // texts of the program's runs
  std::vector<LayoutOp> program_;
  std::size_t reversion_ = 0;
  std::uint32_t reverted_ = 0;
  bool reversion_takes_values_ = false;
};

}  // namespace textio
