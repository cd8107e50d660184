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

/// What the walk does from one item to the next data item, compiled once
/// for each item index (and for the index past the last item). `next` is
/// the data item reached through literals and blank skips only, with `run`
/// their text, blanks written out. `loop_next` is the data item reached
/// through literals and blank skips, the closing item of a group that
/// repeats once more, and literals and blank skips after its opening item,
/// with `loop_run` the text of both stretches. kGeneral where the walk
/// meets anything else (record ends, scale, `$`, group openings, the final
/// parenthesis, a group's last pass) and must take the general way.
struct LayoutStep {
  static constexpr std::uint32_t kGeneral = 0xffffffffu;
  // Characters that may be read from the start of any of the texts, however
  // short it is.
  static constexpr std::size_t kReadable = 16;
  const char* run = nullptr;
  std::uint32_t length = 0;
  std::uint32_t next = kGeneral;
  const char* loop_run = nullptr;
  std::uint32_t loop_length = 0;
  std::uint32_t loop_next = kGeneral;
  // The walk at the end of a statement, when only literals, blank skips and
  // closing items lie between this item and the final parenthesis and each
  // of the `closes` groups they close is in its last pass: `tail` is the
  // text, blanks before a literal written out and trailing ones dropped.
  const char* tail = nullptr;
  std::uint32_t tail_length = 0;
  std::uint32_t closes = kGeneral;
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
  /// The compiled step from each item index, items().size() + 1 of them.
  const LayoutStep* steps() const { return steps_.data(); }

 private:
  const char* text_;
  std::vector<LayoutItem> items_;
  std::string literals_;  // texts of the literal items, apostrophes undone
  std::string runs_;      // texts of the steps' runs
  std::vector<LayoutStep> steps_;
  std::size_t reversion_ = 0;
};

}  // namespace textio
