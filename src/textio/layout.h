// Record layouts: a parenthesised list of layout items, parsed once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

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

/// The items of a layout, in order.
struct LayoutItems {
  const LayoutItem* data = nullptr;
  std::size_t count = 0;
  std::size_t size() const { return count; }
  const LayoutItem& operator[](std::size_t i) const { return data[i]; }
};

struct LayoutOp;  // a step of the compiled program: layout_program.h

/// A record layout such as "('% ',I6,6F10.4)": letters in either case,
/// blanks between items ignored. A malformed layout aborts the process.
class Layout {
 public:
  /// Deepest nesting of repeat groups inside the outermost parentheses.
  static constexpr int kMaxDepth = 8;

  /// `text` must outlive the layout; it is kept, not copied.
  explicit Layout(const char* text);
  ~Layout();
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;

  /// The text as it was given, for failure reports.
  const char* text() const { return text_; }
  /// The items inside the outermost parentheses, in order.
  LayoutItems items() const { return {items_, item_count_}; }
  /// Where the walk restarts when it reaches the final parenthesis with
  /// values left: the last group opening directly inside the outermost
  /// parentheses, else the first item.
  std::size_t reversion() const { return reversion_; }
  /// The compiled program: the first pass from its start, then the pass
  /// from the reversion point, each ended by a kFinal operation. A layout
  /// whose unrolled pass is too long to compile aborts. For the writer.
  const LayoutOp* program() const { return first_; }
  /// Where the program goes on at the final parenthesis with values left.
  std::uint32_t reverted() const { return reverted_; }
  /// Whether the pass from the reversion point takes any value.
  bool reversion_takes_values() const { return reversion_takes_values_; }
  /// For a layout that is one record of fixed fields and short runs, with
  /// no other item before its final parenthesis: its fields, and the room
  /// its record is built in, line end included; else 0 and 0.
  std::uint32_t record_fields() const { return record_fields_; }
  std::uint32_t record_room() const { return record_room_; }

 private:
  const char* text_;
  // The program, then the items, the texts of the program's runs and those
  // of the literal items (apostrophes undone), which the items show.
  std::unique_ptr<char[]> storage_;
  const LayoutOp* first_ = nullptr;  // the program's first step
  const LayoutItem* items_ = nullptr;
  std::size_t item_count_ = 0;
  std::size_t reversion_ = 0;
  std::uint32_t reverted_ = 0;
  bool reversion_takes_values_ = false;
  std::uint32_t record_fields_ = 0;
  std::uint32_t record_room_ = 0;
};

}  // namespace textio
