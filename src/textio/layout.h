// Record layouts: a parenthesised list of layout items, parsed once.
#pragma once

#include <cstddef>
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
  // kLiteral or kSkip followed, through literals and blank skips only, by a
  // data item: the text of them all, blanks written out, and the index of
  // that data item. Empty text otherwise.
  std::string_view run;
  std::size_t run_end = 0;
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

 private:
  const char* text_;
  std::vector<LayoutItem> items_;
  std::string literals_;  // texts of the literal items, apostrophes undone
  std::string runs_;      // texts of the runs up to a data item
  std::size_t reversion_ = 0;
};

}  // namespace textio
