#include "textio/free_form.h"

#include <cstddef>
#include <cstring>
#include <exception>

#include "textio/bytes.h"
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

using bytes::is_digit;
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

constexpr std::uint64_t kEachByte = 0x0101010101010101;

// Index of the first of the eight characters in `word` that is not a digit,
// or 7 when the first seven all are (the caller then finds a digit at 7).
// With the digits turned into 0 to 9 by the exclusive or, a byte is marked
// when its high half is not zero or 6 added carries into it. Only the lowest
// mark counts: a carry out of a byte reaches the bytes above it alone, and
// below the first non-digit every byte is a digit, which never carries. Byte
// 7 is marked in any case, so that the word of marks is never zero.
int first_non_digit(std::uint64_t word) {
  const std::uint64_t t = word ^ 0x30 * kEachByte;
  const std::uint64_t marks = (t | (t + 0x06 * kEachByte)) & 0xF0 * kEachByte;
  return static_cast<int>(
      bytes::low_zero_bytes(marks | std::uint64_t{0x80} << 56));
}

// The number written by up to eight digits at the top of `word` (the bytes
// below them zero, so they act as leading zeros): pairs of digits, then
// pairs of those, then the two halves, each combined by one multiply.
std::uint64_t eight_digit_value(std::uint64_t word) {
  word = ((word & 0x0F * kEachByte) * ((10u << 8) + 1)) >> 8;
  word = ((word & 0x00FF00FF00FF00FF) * ((100u << 16) + 1)) >> 16;
  return ((word & 0x0000FFFF0000FFFF) * ((10000ull << 32) + 1)) >> 32;
}

constexpr std::uint64_t kPowerOfTen[8] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000,
};

// Most digits a plain value may have: below 10^19, so their integer has not
// overflowed 64 bits.
constexpr std::ptrdiff_t kPlainDigits = 19;

// What a character may be around a plain value, as bits of its entry in
// kCharacterClass. kSign is 1, so that the entry of a value's first
// character, masked with it, is the length of the value's sign.
enum CharacterClass : unsigned char {
  kSign = 1,             // + or -
  kBlank = 2,            // blank or tab
  kBlankOrLineFeed = 4,  // passed before a value
  kValueEnd = 8,         // may end a plain value
  kComma = 16,
  kCarriageReturn = 32,
};

struct CharacterClasses {
  unsigned char of[256];
};

constexpr CharacterClasses character_classes() {
  CharacterClasses c{};
  c.of[static_cast<unsigned char>('+')] = kSign;
  c.of[static_cast<unsigned char>('-')] = kSign;
  c.of[static_cast<unsigned char>(' ')] = kBlank | kBlankOrLineFeed | kValueEnd;
  c.of[static_cast<unsigned char>('\t')] =
      c.of[static_cast<unsigned char>(' ')];
  c.of[static_cast<unsigned char>('\n')] = kBlankOrLineFeed | kValueEnd;
  c.of[static_cast<unsigned char>('\r')] = kCarriageReturn | kValueEnd;
  c.of[static_cast<unsigned char>(',')] = kComma | kValueEnd;
  c.of[static_cast<unsigned char>('/')] = kValueEnd;
  return c;
}

constexpr CharacterClasses kCharacterClass = character_classes();

unsigned class_of(char c) {
  return kCharacterClass.of[static_cast<unsigned char>(c)];
}

// What a plain value read from the buffer came to.
enum class Plain {
  kNone,       // not a plain value: the general scan reads it
  kValue,      // a value and its whole separator
  kValueOpen,  // a value whose trailing blanks reach the buffer's end
};

struct PlainRead {
  const char* next;
  Plain status;
  double value;
};

// The separator after a value that ends at p: blanks and tabs, then at most
// one comma.
PlainRead after_value(const char* p, const char* const end, double value) {
  while (p < end && (class_of(*p) & kBlank) != 0) ++p;
  if (p == end) return {p, Plain::kValueOpen, value};
  if (*p == ',') ++p;
  return {p, Plain::kValue, value};
}

// A plain value at p, read from the buffered text [p, end) a character at
// a time: a sign, digits, a point and digits, with at most 15 significant
// digits and 22 after the point, ended within the buffer by a blank, tab,
// line end, comma or slash; then blanks and tabs and at most one comma. The
// general scan gives such a value the digits' integer divided by a power of
// ten, which is what this computes. For any other value (an exponent, a
// repeat count, a value cut by the buffer's end) the status is kNone.
PlainRead read_plain_bounded(const char* p, const char* const end) {
  const PlainRead none = {p, Plain::kNone, 0.0};
  bool minus = false;
  if (p < end && (*p == '+' || *p == '-')) minus = *p++ == '-';
  std::uint64_t m = 0;
  std::ptrdiff_t digits = 0;
  for (; p < end && is_digit(*p) && digits <= kPlainDigits; ++digits) {
    m = m * 10 + static_cast<std::uint64_t>(*p++ - '0');
  }
  std::ptrdiff_t after_point = 0;
  if (p < end && *p == '.') {
    for (++p; p < end && is_digit(*p) && digits <= kPlainDigits; ++digits) {
      m = m * 10 + static_cast<std::uint64_t>(*p++ - '0');
      ++after_point;
    }
  }
  if (digits == 0 || digits > kPlainDigits || m >= 1000000000000000 ||
      after_point > kExactPower || p == end ||
      (class_of(*p) & kValueEnd) == 0) {
    return none;
  }
  return after_value(p, end,
                     scaled_exactly(minus, m, -static_cast<int>(after_point)));
}

// Inlined into the loops that call it once per value; the call would cost
// more than some of its paths.
#if defined(__GNUC__)
#define ZARN_INLINE_VALUE __attribute__((always_inline)) inline
#else
#define ZARN_INLINE_VALUE inline
#endif

// Passes blanks, tabs and line ends.
ZARN_INLINE_VALUE const char* past_blanks_and_line_ends(const char* p,
                                                        const char* end) {
  while (p < end) {
    const unsigned c = class_of(*p);
    if ((c & kBlankOrLineFeed) != 0) {
      ++p;
    } else if ((c & kCarriageReturn) != 0 && end - p >= 2 && p[1] == '\n') {
      p += 2;  // a line end of two characters
    } else {
      break;
    }
  }
  return p;
}

// Characters that take_point_value may look at from the start of a value.
constexpr std::ptrdiff_t kPointValueWindow = 18;

// The shape of a point file's values, read from at least kPointValueWindow
// characters at p without a test of the buffer's end: a sign, up to seven
// digits, a point and one to seven digits, ended by a blank, tab, line end,
// comma or slash. Its separator is taken with it when that is a comma, or
// one blank or tab followed by anything but a blank, tab or comma; a line
// end or slash after it is left for the next item. The digits before the
// point are few in a point file and taken one at a time; those after it come
// in one load. True with the value and p moved past the separator; false,
// with p unmoved, for anything else, which read_plain_bounded takes.
ZARN_INLINE_VALUE bool take_point_value(const char*& p, double& value) {
  const bool minus = *p == '-';
  const char* q = p + (class_of(*p) & kSign);
  const char* const whole = q;
  std::uint64_t m = 0;
  while (is_digit(*q) && q - whole < 7) {
    m = m * 10 + static_cast<std::uint64_t>(*q++ - '0');
  }
  if (*q != '.') return false;
  const std::uint64_t fraction = bytes::load_word(q + 1);
  const int n2 = first_non_digit(fraction);
  const char* const e = q + 1 + n2;  // where the value ends
  const unsigned ends = class_of(*e);
  if (n2 == 0 || (ends & kValueEnd) == 0) return false;
  const char* next = e;
  if ((ends & (kComma | kBlank)) != 0) {
    if ((ends & kBlank) != 0 && (class_of(e[1]) & (kBlank | kComma)) != 0) {
      return false;
    }
    next = e + 1;
  }
  // At most 14 digits: below 10^15, with at most 7 after the point.
  m = m * kPowerOfTen[n2] + eight_digit_value(fraction << (8 * (8 - n2)));
  // m / 10^n2 is the quotient scaled_exactly(minus, m, -n2) forms.
  const double v = static_cast<double>(m) / kExactPowerOfTen[n2];
  value = minus ? -v : v;
  p = next;
  return true;
}

// Takes items k, k+1, ... of `count` (item k is x[k / 2] for an even k,
// y[k / 2] for an odd one) while they are values of a point file's shape
// with the window they need buffered before `end`. Returns the first item
// not taken, p at its start after the blanks and line ends before it.
std::size_t take_point_values(const char*& p, const char* const end,
                              double* const x, double* const y, std::size_t k,
                              const std::size_t count) {
  // The item to take and the one after it.
  double* item = k % 2 == 0 ? x + k / 2 : y + k / 2;
  double* after = k % 2 == 0 ? y + k / 2 : x + k / 2 + 1;
  const char* at = p;
  for (; k < count; ++k) {
    at = past_blanks_and_line_ends(at, end);
    if (end - at < kPointValueWindow || !take_point_value(at, *item)) break;
    double* const taken = item;
    item = after;
    after = taken + 1;
  }
  p = at;
  return k;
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
  if (pending_ == 0 && !slash_ && !ended_ && plain_value(item)) return *this;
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

// Takes a plain value at the read position into `item`; false, with only
// the blanks and line ends before the value consumed, when the general scan
// must read it.
bool ListRead::plain_value(double& item) {
  const Unit::Buffered ahead = unit_.buffered();
  const char* const end = ahead.data + ahead.count;
  const char* p = past_blanks_and_line_ends(ahead.data, end);
  if (end - p >= kPointValueWindow && take_point_value(p, item)) {
    unit_.consume(static_cast<std::size_t>(p - ahead.data));
    return true;
  }
  const PlainRead r = read_plain_bounded(p, end);
  unit_.consume(static_cast<std::size_t>(r.next - ahead.data));
  if (r.status == Plain::kNone) return false;
  item = r.value;
  if (r.status == Plain::kValueOpen) skip_separator();
  return true;
}

void ListRead::pairs(double x[], double y[], std::int32_t n, double preset) {
  const std::size_t count = 2 * static_cast<std::size_t>(n < 0 ? 0 : n);
  std::size_t k = 0;
  while (k < count) {
    if (pending_ == 0 && !slash_ && !ended_) {
      // Plain values straight from the buffer while they last, the read
      // position kept here and handed back to the unit once.
      const Unit::Buffered ahead = unit_.buffered();
      const char* p = ahead.data;
      const char* const end = p + ahead.count;
      k = take_point_values(p, end, x, y, k, count);
      Plain status = Plain::kValue;
      if (k < count) {
        const PlainRead r = read_plain_bounded(p, end);
        p = r.next;
        status = r.status;
        if (status != Plain::kNone) {
          // The element's address is formed whole: g++ 12 under its
          // undefined-behaviour sanitizer stores through a conditional
          // array base, (c ? x : y)[i], to the wrong place.
          *(k % 2 == 0 ? x + k / 2 : y + k / 2) = r.value;
          ++k;
        }
      }
      unit_.consume(static_cast<std::size_t>(p - ahead.data));
      if (status == Plain::kValueOpen) skip_separator();
      if (status != Plain::kNone) continue;
    }
    double value;
    if (!next(false, value)) value = preset;
    *(k % 2 == 0 ? x + k / 2 : y + k / 2) = value;
    ++k;
  }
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
