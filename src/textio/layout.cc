#include "textio/layout.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "textio/bytes.h"
#include "textio/fields.h"
#include "textio/layout_program.h"

namespace textio {
namespace {

using bytes::is_digit;
using Kind = LayoutItem::Kind;

// Largest repeat count, width or decimal count a layout may state.
constexpr int kMaxNumber = 32767;

// Upper case of an ASCII letter; anything else unchanged.
char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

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

using Action = LayoutOp::Action;

// Bounds on a compiled program: repeat counts multiply, and a layout whose
// unrolled pass exceeds these is a mistake in the program's own texts.
constexpr std::size_t kMaxOps = 1u << 16;
constexpr std::size_t kMaxRunText = 1u << 20;
constexpr std::size_t kMaxVisits = 1u << 22;  // items met while unrolling

// Unrolls the items into operations, the way the walk of a statement meets
// them: literals and blanks gather into the run before the next action.
class Compiler {
 public:
  // The runs go one after the other into `runs`, in the order of `ops`.
  Compiler(const std::vector<LayoutItem>& items, std::vector<LayoutOp>& ops,
           std::string& runs)
      : items_(items), ops_(ops), runs_(runs) {}

  // The items from `from` to the end, then the final parenthesis.
  void pass(std::size_t from) {
    walk(from, items_.size());
    pending_ = 0;  // blanks before the final parenthesis are dropped
    emit(Action::kFinal, 0, 0);
  }

 private:
  // The items in [from, to), groups repeated as often as they say.
  void walk(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      if (++visits_ > kMaxVisits) std::abort();
      const LayoutItem& it = items_[i];
      switch (it.kind) {
        case Kind::kLiteral:
          blanks_into_text();
          add(it.literal.data(), it.literal.size());
          break;
        case Kind::kSkip:
          pending_ += static_cast<std::size_t>(it.count);
          break;
        case Kind::kInteger:
          repeat(it, Action::kInteger);
          break;
        case Kind::kFixed:
          repeat(it, Action::kFixed);
          break;
        case Kind::kExponent:
          repeat(it, Action::kExponent);
          break;
        case Kind::kCharacter:
          repeat(it, Action::kCharacter);
          break;
        case Kind::kScale:
          // The scale factor and the leave-open flag write nothing: blanks
          // pending before them stay pending.
          emit(Action::kScale, it.count, 0);
          break;
        case Kind::kLeaveOpen:
          emit(Action::kLeaveOpen, 0, 0);
          break;
        case Kind::kRecordEnd:
          pending_ = 0;  // blanks at the end of a record are dropped
          emit(Action::kRecordEnd, 0, 0);
          break;
        case Kind::kGroupOpen:
          for (int r = 0; r < it.count; ++r) walk(i + 1, it.match);
          i = it.match;
          break;
        case Kind::kGroupClose:
          std::abort();  // every group is walked from its opening item
      }
    }
  }

  void repeat(const LayoutItem& it, Action action) {
    for (int r = 0; r < it.count; ++r) {
      const std::size_t text = gathered();
      // The blanks before a field are written by the field alone.
      add_blanks(pending_);
      pending_ = 0;
      emit(action, it.width, it.decimals, text);
    }
  }

  void blanks_into_text() {
    add_blanks(pending_);
    pending_ = 0;
  }

  // The length of the run gathered for the next operation.
  std::size_t gathered() const { return runs_.size() - start_; }

  void add(const char* s, std::size_t n) {
    if (runs_.size() + n > kMaxRunText) std::abort();
    runs_.append(s, n);
  }

  void add_blanks(std::size_t n) {
    if (runs_.size() + n > kMaxRunText) std::abort();
    runs_.append(n, ' ');
  }

  void emit(Action action, int width, int decimals) {
    emit(action, width, decimals, gathered());
  }

  void emit(Action action, int width, int decimals, std::size_t text_length) {
    if (ops_.size() == kMaxOps) std::abort();
    LayoutOp op;
    op.action = action;
    op.width = width;
    op.decimals = decimals;
    op.length = static_cast<std::uint32_t>(gathered());
    op.text_length = static_cast<std::uint32_t>(text_length);
    ops_.push_back(op);
    start_ = runs_.size();
  }

  const std::vector<LayoutItem>& items_;
  std::vector<LayoutOp>& ops_;
  std::string& runs_;
  std::size_t start_ = 0;    // where the run of the next operation starts
  std::size_t pending_ = 0;  // blanks of nX not yet placed
  std::size_t visits_ = 0;
};

}  // namespace

namespace {

// What a layout is read and compiled in, kept from one layout to the next so
// that its memory is taken once; the layout keeps a copy of what it needs.
struct Scratch {
  std::vector<LayoutItem> items;
  std::string literals;
  std::vector<LayoutOp> program;
  std::string runs;
};

}  // namespace

Layout::Layout(const char* text) : text_(text) {
  static Scratch scratch;
  std::vector<LayoutItem>& items = scratch.items;
  std::vector<LayoutOp>& program = scratch.program;
  items.clear();
  program.clear();
  scratch.literals.clear();
  scratch.runs.clear();
  scratch.literals.reserve(std::strlen(text));
  reversion_ = Parser(text, items, scratch.literals).layout();

  // The first pass, then the pass every reversion makes. The reversion
  // starts after a record end, with no blanks pending.
  Compiler compiler(items, program, scratch.runs);
  compiler.pass(0);
  reverted_ = static_cast<std::uint32_t>(program.size());
  compiler.pass(reversion_);
  for (std::size_t i = reverted_; i < program.size(); ++i) {
    if (program[i].takes_value()) reversion_takes_values_ = true;
  }

  for (std::size_t i = program.size(); i-- > 0;) {
    LayoutOp& op = program[i];
    if (op.action == Action::kFixed && op.length <= LayoutOp::kReadable &&
        i + 1 < program.size()) {
      const LayoutOp& next = program[i + 1];
      const FixedShape shape = fixed_shape(op.width, op.decimals);
      op.run_shape = next.fixed_run == 0 || next.run_shape == shape
                         ? shape
                         : FixedShape::kOther;
      op.fixed_run = next.fixed_run + 1;
      op.fixed_room = next.fixed_room +
                      static_cast<std::uint32_t>(LayoutOp::kReadable) +
                      static_cast<std::uint32_t>(op.width);
      if (op.length == 0 && next.bare_run < UINT16_MAX) {
        op.bare_run = static_cast<std::uint16_t>(next.bare_run + 1);
        op.bare_width = next.bare_width + static_cast<std::uint32_t>(op.width);
      }
    }
  }

  const LayoutOp& last = program[program[0].fixed_run];
  if (program[0].fixed_run > 0 && last.action == Action::kFinal &&
      last.length <= LayoutOp::kReadable) {
    record_fields_ = program[0].fixed_run;
    record_room_ =
        program[0].fixed_room + static_cast<std::uint32_t>(LayoutOp::kReadable);
  }

  // The program, the items, the runs and the literals in one block of just
  // their size, the runs one after the other, so that the layouts of a
  // program lie together in few pages.
  static_assert(alignof(LayoutOp) >= alignof(LayoutItem) &&
                    sizeof(LayoutOp) % alignof(LayoutItem) == 0,
                "the items follow the program");
  const std::size_t ops = program.size() * sizeof(LayoutOp);
  const std::size_t item_bytes = items.size() * sizeof(LayoutItem);
  // new gives memory aligned for any object of these.
  storage_.reset(new char[ops + item_bytes + scratch.runs.size() +
                          scratch.literals.size()]);
  char* const block = storage_.get();
  char* const runs = block + ops + item_bytes;
  char* const literals = runs + scratch.runs.size();
  std::memcpy(runs, scratch.runs.data(), scratch.runs.size());
  std::memcpy(literals, scratch.literals.data(), scratch.literals.size());
  std::size_t at = 0;
  for (std::size_t i = 0; i < program.size(); ++i) {
    LayoutOp op = program[i];
    op.run = runs + at;
    std::memset(op.head, ' ', LayoutOp::kReadable);
    std::memcpy(
        op.head, op.run,
        op.length < LayoutOp::kReadable ? op.length : LayoutOp::kReadable);
    at += op.length;
    new (block + i * sizeof(LayoutOp)) LayoutOp(op);
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    LayoutItem it = items[i];
    if (it.kind == Kind::kLiteral) {
      it.literal = std::string_view(
          literals + (it.literal.data() - scratch.literals.data()),
          it.literal.size());
    }
    new (block + ops + i * sizeof(LayoutItem)) LayoutItem(it);
  }
  first_ = std::launder(reinterpret_cast<const LayoutOp*>(block));
  items_ = std::launder(reinterpret_cast<const LayoutItem*>(block + ops));
  item_count_ = items.size();
}

Layout::~Layout() = default;

}  // namespace textio
