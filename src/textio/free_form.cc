#include "textio/free_form.h"

#include <cstddef>
#include <exception>

#include "textio/decimal.h"
#include "textio/failure.h"
#include "textio/statement.h"
#include "textio/units.h"

namespace textio {
namespace {

constexpr int kMaxDigits = 40;                // significant digits that count
constexpr long long kMaxExponent = 99999999;  // largest exponent written
// Bound on the decimal shift of the digits themselves; far beyond any value
// that the conversion can tell from infinity or zero.
constexpr long long kMaxShift = 1000000000;

bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_blank(int c) { return c == ' ' || c == '\t'; }

[[noreturn]] void syntax(const char* what) { Fail(kBadListInput, what); }
[[noreturn]] void not_integer() {
  Fail(kUnexpectedCharacter, "invalid integer");
}

// The significant digits of a number and the power of ten they are scaled
// by: value = 0.d1d2...dn * 10^n * 10^shift.
struct Digits {
  char digit[kMaxDigits];
  int count = 0;
  long long shift = 0;
  bool any = false;  // at least one digit, a leading zero included

  void add_before_point(int c) {
    any = true;
    if (count == 0 && c == '0') return;
    if (count < kMaxDigits) {
      digit[count++] = static_cast<char>(c);
    } else if (shift < kMaxShift) {
      ++shift;
    }
  }
  void add_after_point(int c) {
    any = true;
    if (count == 0 && c == '0') {
      if (shift > -kMaxShift) --shift;
      return;
    }
    if (count < kMaxDigits) {
      digit[count++] = static_cast<char>(c);
      if (shift > -kMaxShift) --shift;
    }
  }

  // The repeat count r >= 1, held at a size no item list can exceed; the
  // bound keeps r * 10 + 9 inside 64 bits.
  std::int64_t count_value() const {
    std::int64_t r = 0;
    for (int i = 0; i < count && r < 100000000000000000; ++i) {
      r = r * 10 + (digit[i] - '0');
    }
    return r;
  }

  // The nearest double to the digits times 10^(shift + exponent).
  double value(bool minus, long long exponent) const {
    return decimal_value(minus, digit, count, shift + exponent);
  }
};

// Takes the run of digits at the read position, handing each to `add`, and
// returns the character after it, not consumed. The digits already buffered
// are taken straight from the buffer.
template <typename Add>
int take_digits(Unit& u, Add add) {
  for (;;) {
    const Unit::Buffered ahead = u.buffered();
    std::size_t k = 0;
    while (k < ahead.count && is_digit(ahead.data[k])) add(ahead.data[k++]);
    u.consume(k);
    if (k < ahead.count) return static_cast<unsigned char>(ahead.data[k]);
    const int c = u.peek();
    if (c == kError) Fail(u.error(), "list in");
    if (!is_digit(c)) return c;
  }
}

// An item of 32 bits takes the value truncated toward zero; one outside
// that range, infinity or not a number, takes the most negative value.
std::int32_t to_int32(double v) {
  if (v > -2147483649.0 && v < 2147483648.0)
    return static_cast<std::int32_t>(v);
  return INT32_MIN;
}

}  // namespace

ListRead::ListRead(int n) : unit_(unit(n)) {
  StatementRecord& st = statement();
  st.unit = n;
  st.layout = kListIo;
  st.writing = false;
  if (unit_.at_end()) Fail(kEndOfFile, "read start");
  if (!unit_.ready_for_reading()) Fail(kCannotRead, "read start");
}

ListRead::~ListRead() {
  // A statement abandoned by a failure that unwinds (the fuzz harness's
  // abnormal end) reads nothing more: its unit may be closed by then.
  if (!ended_ && std::uncaught_exceptions() == 0) end();
}

int ListRead::peek() {
  int c = unit_.peek();
  if (c == kError) Fail(unit_.error(), "list in");
  return c;
}

int ListRead::get() {
  int c = unit_.get();
  if (c == kError) Fail(unit_.error(), "list in");
  return c;
}

ListRead& ListRead::operator>>(std::int32_t& item) {
  double value;
  if (next(true, value)) item = to_int32(value);
  return *this;
}

ListRead& ListRead::operator>>(double& item) {
  double value;
  if (next(false, value)) item = value;
  return *this;
}

void ListRead::end() {
  if (ended_) return;
  ended_ = true;
  // The rest of the current line goes with its line end; meeting the end of
  // the stream here sets the unit's at-end flag.
  for (int c = get(); c != '\n' && c != kEnd; c = get()) {
  }
}

bool ListRead::next(bool integer_item, double& value) {
  if (slash_ || ended_) return false;
  if (pending_ > 0) {
    --pending_;
    if (pending_ == 0) skip_separator();
    value = pending_number_;
    return !pending_null_;
  }
  int c = skip_to_value();
  if (c == ',') {
    get();
    return false;
  }
  if (c == '/') {
    get();
    slash_ = true;
    return false;
  }
  if (!integer_item && plain_value(value)) {
    skip_separator();
    return true;
  }
  Value v = scan(integer_item, true);
  if (v.repeat > 1) {
    pending_ = v.repeat - 1;
    pending_null_ = v.null;
    pending_number_ = v.number;
  } else {
    skip_separator();
  }
  value = v.number;
  return !v.null;
}

// Skips blanks, tabs and line ends over as many lines as it takes and
// returns the character where the value starts, not consumed.
int ListRead::skip_to_value() {
  for (;;) {
    int c = peek();
    if (c == kEnd) Fail(kEndOfFile, "list in");
    if (c == '\r') {
      get();
      // Only a carriage return before a line feed is part of a line end.
      if (peek() != '\n') syntax("invalid number");
      continue;
    }
    if (!is_blank(c) && c != '\n') return c;
    get();
  }
}

// After a value and after the last copy of a repeated one: blanks and tabs,
// then at most one comma.
void ListRead::skip_separator() {
  int c = peek();
  while (is_blank(c)) {
    get();
    c = peek();
  }
  if (c == ',') get();
}

// The common value of a point file, read straight from the buffer: a sign,
// digits, a point and digits, with at most 15 significant digits and 22
// after the point, ended within the buffer by a blank, tab, line end, comma
// or slash. The general scan gives it the digits' integer divided by a power
// of ten, which is what this computes. False, with nothing consumed, for any
// other value (an exponent, a repeat count, a value cut by the buffer's end).
bool ListRead::plain_value(double& value) {
  const Unit::Buffered ahead = unit_.buffered();
  const char* p = ahead.data;
  const char* const end = p + ahead.count;
  bool minus = false;
  if (p < end && (*p == '+' || *p == '-')) minus = *p++ == '-';
  // The integer of all the digits; with at most 19 of them it cannot
  // overflow, and below 10^15 it has at most 15 significant digits.
  std::uint64_t m = 0;
  const char* const first = p;
  while (p < end && is_digit(*p))
    m = m * 10 + static_cast<std::uint64_t>(*p++ - '0');
  std::ptrdiff_t digits = p - first;
  std::ptrdiff_t after_point = 0;
  if (p < end && *p == '.') {
    const char* const fraction = ++p;
    while (p < end && is_digit(*p))
      m = m * 10 + static_cast<std::uint64_t>(*p++ - '0');
    after_point = p - fraction;
    digits += after_point;
  }
  if (digits == 0 || digits > 19 || m >= 1000000000000000 || after_point > 22 ||
      p == end) {
    return false;
  }
  const char next = *p;
  if (!is_blank(next) && next != '\n' && next != '\r' && next != ',' &&
      next != '/') {
    return false;
  }
  unit_.consume(static_cast<std::size_t>(p - ahead.data));
  value = scaled_exactly(minus, m, -static_cast<int>(after_point));
  return true;
}

ListRead::Value ListRead::scan(bool integer_item, bool repeat_allowed) {
  int c = peek();
  bool minus = false;
  if (c == '+' || c == '-') {
    minus = c == '-';
    get();
    c = peek();
    // A sign standing alone before a comma or slash is a null value.
    if (c == ',' || c == '/') return {true, 0.0, 1};
  }

  Digits d;
  c = take_digits(unit_, [&d](int digit) { d.add_before_point(digit); });

  if (repeat_allowed && c == '*') {
    get();
    if (minus || d.count == 0 || d.shift > 0) syntax("bad repetition count");
    std::int64_t r = d.count_value();
    c = peek();
    if (c == '\r') {
      get();
      if (peek() != '\n') syntax("invalid number");
      c = '\n';
    }
    if (is_blank(c) || c == '\n' || c == ',' || c == '/' || c == kEnd) {
      return {true, 0.0, r};
    }
    Value v = scan(integer_item, false);
    v.repeat = r;
    return v;
  }

  if (c == '.') {
    if (integer_item) not_integer();
    get();
    c = take_digits(unit_, [&d](int digit) { d.add_after_point(digit); });
  }
  if (!d.any) syntax("invalid number");

  bool exponent_sign = c == '+' || c == '-';
  bool exponent_letter = c == 'E' || c == 'e' || c == 'D' || c == 'd';
  long long exponent = 0;
  if (exponent_letter || exponent_sign) {
    if (exponent_letter) {
      if (integer_item) not_integer();
      get();
      c = peek();
    }
    bool negative = c == '-';
    if (c == '+' || c == '-') {
      get();
      c = peek();
    }
    if (!is_digit(c)) syntax("exponent field");
    while (is_digit(c)) {
      exponent = exponent * 10 + (get() - '0');
      if (exponent > kMaxExponent) syntax("exponent field");
      c = peek();
    }
    if (negative) exponent = -exponent;
  }
  return {false, d.value(minus, exponent), 1};
}

}  // namespace textio
