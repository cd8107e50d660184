#include "textio/layout.h"

#include <cstdlib>
#include <cstring>

#include "textio/fields.h"

namespace textio {
namespace {

using Kind = LayoutItem::Kind;

// Largest repeat count, width or decimal count a layout may state.
constexpr int kMaxNumber = 32767;

// Upper case of an ASCII letter; anything else unchanged.
char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A recursive-descent reading of the layout text. Any deviation from the
// notation is a mistake in the program's own fixed texts, so it aborts.
class Parser {
 public:
  Parser(const char* text, std::vector<LayoutItem>& items,
         std::string& literals)
      : p_(text), items_(items), literals_(literals) {}

  // The whole layout; returns the reversion point.
  std::size_t layout() {
    blanks();
    expect('(');
    list(0);
    blanks();
    if (*p_ != '\0') std::abort();
    return reversion_;
  }

 private:
  void blanks() {
    while (*p_ == ' ') ++p_;
  }

  void expect(char c) {
    blanks();
    if (*p_ != c) std::abort();
    ++p_;
  }

  int number() {
    blanks();
    if (!is_digit(*p_)) std::abort();
    int n = 0;
    while (is_digit(*p_)) {
      n = n * 10 + (*p_++ - '0');
      if (n > kMaxNumber) std::abort();
    }
    return n;
  }

  // Items up to and including the closing parenthesis of the list at
  // `depth` (0 for the outermost parentheses).
  void list(int depth) {
    blanks();
    if (*p_ == ')') {
      ++p_;
      return;
    }
    for (;;) {
      item(depth);
      blanks();
      if (*p_ == ')') {
        ++p_;
        return;
      }
      expect(',');
    }
  }

  void item(int depth) {
    blanks();
    LayoutItem it;
    char c = upper(*p_);
    if (c == '\'') {
      ++p_;
      literal(it);
    } else if (c == '/') {
      ++p_;
      it.kind = Kind::kRecordEnd;
    } else if (c == '$') {
      ++p_;
      it.kind = Kind::kLeaveOpen;
    } else if (c == '(') {
      group(1, depth);
      return;
    } else if (is_digit(c)) {
      int n = number();
      blanks();
      c = upper(*p_);
      if (c == '(') {
        if (n < 1) std::abort();
        group(n, depth);
        return;
      }
      ++p_;
      if (c == 'X') {
        if (n < 1) std::abort();
        it.kind = Kind::kSkip;
        it.count = n;
      } else if (c == 'P') {
        it.kind = Kind::kScale;
        it.count = n;
      } else {
        if (n < 1) std::abort();
        data(c, it);
        it.count = n;
      }
    } else {
      ++p_;
      data(c, it);
    }
    items_.push_back(it);
  }

  // A data item after its letter `c`: Iw, Fw.d, Ew.d or A.
  void data(char c, LayoutItem& it) {
    switch (c) {
      case 'I':
        it.kind = Kind::kInteger;
        it.width = number();
        break;
      case 'F':
      case 'E':
        it.kind = c == 'F' ? Kind::kFixed : Kind::kExponent;
        it.width = number();
        expect('.');
        it.decimals = number();
        if (it.decimals > kMaxDecimals) std::abort();
        break;
      case 'A':
        it.kind = Kind::kCharacter;
        return;
      default:
        std::abort();
    }
    if (it.width < 1) std::abort();
  }

  // The text after an opening apostrophe, through the closing one.
  void literal(LayoutItem& it) {
    std::size_t begin = literals_.size();
    for (;;) {
      if (*p_ == '\0') std::abort();
      if (*p_ == '\'') {
        if (p_[1] != '\'') break;
        ++p_;  // two apostrophes in a row stand for one
      }
      literals_ += *p_++;
    }
    ++p_;
    it.kind = Kind::kLiteral;
    // The storage was reserved for the whole text, so it never moves.
    it.literal =
        std::string_view(literals_.data() + begin, literals_.size() - begin);
  }

  // A repeat group at the opening parenthesis, with its count.
  void group(int count, int depth) {
    if (depth + 1 > Layout::kMaxDepth) std::abort();
    ++p_;
    std::size_t open = items_.size();
    if (depth == 0) reversion_ = open;
    LayoutItem it;
    it.kind = Kind::kGroupOpen;
    it.count = count;
    items_.push_back(it);
    list(depth + 1);
    LayoutItem close;
    close.kind = Kind::kGroupClose;
    close.match = open;
    items_[open].match = items_.size();
    items_.push_back(close);
  }

  const char* p_;
  std::vector<LayoutItem>& items_;
  std::string& literals_;
  std::size_t reversion_ = 0;
};

}  // namespace

namespace {

bool in_run(Kind k) { return k == Kind::kLiteral || k == Kind::kSkip; }

bool is_data(Kind k) {
  return k == Kind::kInteger || k == Kind::kFixed || k == Kind::kExponent ||
         k == Kind::kCharacter;
}

// Appends the text of the literals and blank skips from item i on, and
// returns the index of the first item that is neither.
std::size_t run_text(const std::vector<LayoutItem>& items, std::size_t i,
                     std::string& text) {
  for (; i < items.size() && in_run(items[i].kind); ++i) {
    const LayoutItem& it = items[i];
    if (it.kind == Kind::kSkip) {
      text.append(static_cast<std::size_t>(it.count), ' ');
    } else {
      text.append(it.literal.data(), it.literal.size());
    }
  }
  return i;
}

// A step's texts before they are packed into one string.
struct Draft {
  std::string run;
  std::string loop_run;
  std::string tail;
};

// The walk from item i to the final parenthesis when it meets only
// literals, blank skips and closing items: their text into `text`, and the
// number of closing items; LayoutStep::kGeneral when it meets anything else.
std::uint32_t tail_text(const std::vector<LayoutItem>& items, std::size_t i,
                        std::string& text) {
  std::uint32_t closes = 0;
  std::size_t pending = 0;
  for (; i < items.size(); ++i) {
    const LayoutItem& it = items[i];
    if (it.kind == Kind::kLiteral) {
      text.append(pending, ' ');
      pending = 0;
      text.append(it.literal.data(), it.literal.size());
    } else if (it.kind == Kind::kSkip) {
      pending += static_cast<std::size_t>(it.count);
    } else if (it.kind == Kind::kGroupClose) {
      ++closes;
    } else {
      text.clear();
      return LayoutStep::kGeneral;
    }
  }
  return closes;
}

}  // namespace

Layout::Layout(const char* text) : text_(text) {
  literals_.reserve(std::strlen(text));
  reversion_ = Parser(text, items_, literals_).layout();

  const std::size_t size = items_.size();
  steps_.resize(size + 1);
  std::vector<Draft> drafts(size + 1);
  for (std::size_t i = 0; i <= size; ++i) {
    steps_[i].closes = tail_text(items_, i, drafts[i].tail);
  }
  for (std::size_t i = 0; i < size; ++i) {
    LayoutStep& step = steps_[i];
    Draft& draft = drafts[i];
    const std::size_t end = run_text(items_, i, draft.run);
    if (end < size && is_data(items_[end].kind)) {
      step.next = static_cast<std::uint32_t>(end);
      continue;
    }
    draft.run.clear();
    if (end < size && items_[end].kind == Kind::kGroupClose) {
      std::string both;
      run_text(items_, i, both);
      const std::size_t to = run_text(items_, items_[end].match + 1, both);
      if (to < size && is_data(items_[to].kind)) {
        step.loop_next = static_cast<std::uint32_t>(to);
        draft.loop_run = std::move(both);
      }
    }
  }

  // The texts in one piece of storage, reserved whole so that they never
  // move, and followed by blanks so that any of them can be copied in a
  // fixed-size piece.
  std::size_t total = LayoutStep::kReadable;
  for (const Draft& d : drafts) {
    total += d.run.size() + d.loop_run.size() + d.tail.size();
  }
  runs_.reserve(total);
  for (std::size_t i = 0; i <= size; ++i) {
    LayoutStep& step = steps_[i];
    step.run = runs_.data() + runs_.size();
    step.length = static_cast<std::uint32_t>(drafts[i].run.size());
    runs_ += drafts[i].run;
    step.loop_run = runs_.data() + runs_.size();
    step.loop_length = static_cast<std::uint32_t>(drafts[i].loop_run.size());
    runs_ += drafts[i].loop_run;
    step.tail = runs_.data() + runs_.size();
    step.tail_length = static_cast<std::uint32_t>(drafts[i].tail.size());
    runs_ += drafts[i].tail;
  }
  runs_.append(LayoutStep::kReadable, ' ');
}

}  // namespace textio
