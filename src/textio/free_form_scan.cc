#include "textio/free_form_scan.h"

#include <cstddef>
#include <cstring>
#include <string_view>

#include "textio/bytes.h"
#include "textio/decimal.h"

namespace textio {
namespace {

using bytes::is_digit;

constexpr long long kMaxExponent = 99999999;  // largest exponent written
// Digits of a run that a shortened item keeps: one more than those that
// count, so that the number still has more than 40 and is read the same
// way.
constexpr std::size_t kKeptDigits = kSignificantDigits + 1;
// Digits whose integer DecimalNumber::digits holds.
constexpr std::size_t kIntegerDigits = 19;
// A repeat count stops growing here, beyond any list of items, so that it
// stays inside 64 bits.
constexpr std::int64_t kRepeatBound = 100000000000000000;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The characters after which nothing more belongs to a value, and null
// values of "r*" end: blank, tab, line end, comma or slash.
bool ends_value(char c) {
  return is_blank(c) || c == '\n' || c == ',' || c == '/';
}

// The repeat count written by `digits`: zero when it is no count (all
// zeros, or more than 40 significant digits).
std::int64_t repeat_count(std::string_view digits) {
  std::size_t k = 0;
  while (k < digits.size() && digits[k] == '0') ++k;
  if (k == digits.size() || digits.size() - k > kSignificantDigits) return 0;
  std::int64_t r = 0;
  for (; k < digits.size() && r < kRepeatBound; ++k) {
    r = r * 10 + (digits[k] - '0');
  }
  return r;
}

// Passes the digits at p; `count` counts them with the number's digits
// before them, and `digits` takes their value while the count stays within
// kIntegerDigits.
const char* take_digits(const char* p, const char* end, std::size_t& count,
                        std::uint64_t& digits) {
  for (; p < end && is_digit(*p); ++p) {
    if (++count <= kIntegerDigits) {
      digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    }
  }
  return p;
}

// At the end of the text of a stream that ends, no character can continue
// a value: as if one of no use followed. Elsewhere the text must go on.
bool wants_more(const char* q, const char* end, bool stream_end) {
  return q == end && !stream_end;
}

ItemScan scan_value(const char* start, const char* p, const char* end,
                    bool integer_item, bool stream_end, bool repeat_allowed,
                    long long shift);

// After the star of the repeat count r, at p: null values, unless a value
// follows; a carriage return ends them only before a line feed.
ItemScan scan_repeated(const char* start, const char* p, const char* end,
                       bool integer_item, bool stream_end, std::int64_t r,
                       long long shift) {
  if (wants_more(p, end, stream_end)) return {start, ScanStatus::kMore};
  if (p == end || ends_value(*p)) return {p, ScanStatus::kNull, 0.0, r};
  if (*p == '\r') {
    if (wants_more(p + 1, end, stream_end)) return {start, ScanStatus::kMore};
    if (p + 1 < end && p[1] == '\n') return {p, ScanStatus::kNull, 0.0, r};
    return {p + 1, ScanStatus::kBadNumber};
  }
  ItemScan v =
      scan_value(start, p, end, integer_item, stream_end, false, shift);
  v.repeat = r;
  return v;
}

// The exponent at p, when one is there: a letter and an optional sign, or a
// sign alone, then digits, into n.exponent. kFound with `next` after it (at
// p when there is none), or why it cannot be read. Only "e" and "E" keep
// the standard form.
ItemScan scan_exponent(const char* start, const char* p, const char* end,
                       bool integer_item, bool stream_end, DecimalNumber& n,
                       bool& standard) {
  const ItemScan more = {start, ScanStatus::kMore};
  if (p == end) return {p, ScanStatus::kFound};
  const char c = *p;
  const bool letter = c == 'E' || c == 'e' || c == 'D' || c == 'd';
  if (!letter && c != '+' && c != '-') return {p, ScanStatus::kFound};
  if (letter) {
    if (integer_item) return {p, ScanStatus::kNotInteger};
    standard = standard && (c == 'E' || c == 'e');
    ++p;
    if (wants_more(p, end, stream_end)) return more;
  } else {
    standard = false;
  }
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p++ == '-';
    if (wants_more(p, end, stream_end)) return more;
  }
  if (p == end || !is_digit(*p)) return {p, ScanStatus::kBadExponent};
  long long exponent = 0;
  for (; p < end && is_digit(*p); ++p) {
    exponent = exponent * 10 + (*p - '0');
    if (exponent > kMaxExponent) return {p, ScanStatus::kBadExponent};
  }
  if (wants_more(p, end, stream_end)) return more;
  n.exponent = negative ? -exponent : exponent;
  return {p, ScanStatus::kFound};
}

// The value at p, read character by character; `start` is where a scan
// that needs more text starts from again (where the item began). Repeat
// counts are taken only when `repeat_allowed`. `shift` is added to the
// exponent of the value (after a repeat count, of the repeated value).
ItemScan scan_value(const char* const start, const char* p,
                    const char* const end, bool integer_item, bool stream_end,
                    bool repeat_allowed, long long shift) {
  const ItemScan more = {start, ScanStatus::kMore};
  DecimalNumber n;
  const char* const text = p;
  if (p < end && (*p == '+' || *p == '-')) {
    n.minus = *p++ == '-';
    if (wants_more(p, end, stream_end)) return more;
    // A sign alone before a comma or slash is a null value.
    if (p < end && (*p == ',' || *p == '/')) return {p, ScanStatus::kNull};
  }
  std::size_t count = 0;
  const char* const whole = p;
  p = take_digits(p, end, count, n.digits);
  n.whole = std::string_view(whole, static_cast<std::size_t>(p - whole));
  if (wants_more(p, end, stream_end)) return more;

  if (repeat_allowed && p < end && *p == '*') {
    const std::int64_t r = n.minus ? 0 : repeat_count(n.whole);
    if (r == 0) return {p + 1, ScanStatus::kBadCount};
    return scan_repeated(start, p + 1, end, integer_item, stream_end, r, shift);
  }

  if (p < end && *p == '.') {
    if (integer_item) return {p, ScanStatus::kNotInteger};
    const char* const fraction = ++p;
    p = take_digits(p, end, count, n.digits);
    n.fraction =
        std::string_view(fraction, static_cast<std::size_t>(p - fraction));
    if (wants_more(p, end, stream_end)) return more;
  }
  if (count == 0) return {p, ScanStatus::kBadNumber};

  // Only a number with no plus sign keeps the standard form.
  bool standard = *text != '+';
  const ItemScan e =
      scan_exponent(start, p, end, integer_item, stream_end, n, standard);
  if (e.status != ScanStatus::kFound) return e;
  p = e.next;
  // A shifted number has more than 40 digits, so its own text is never
  // what the conversion reads.
  n.exponent += shift;
  if (standard) {
    n.standard_text =
        std::string_view(text, static_cast<std::size_t>(p - text));
  }
  return {p, ScanStatus::kValue, decimal_value(n)};
}

}  // namespace

ItemScan scan_item(const char* p, const char* end, bool integer_item,
                   bool stream_end) {
  return scan_item(p, end, integer_item, stream_end, 0);
}

ItemScan scan_item(const char* p, const char* end, bool integer_item,
                   bool stream_end, long long shift) {
  // Blanks, tabs and line ends before the item.
  for (;;) {
    if (p == end) {
      return {p, stream_end ? ScanStatus::kEnd : ScanStatus::kMore};
    }
    if (is_blank(*p) || *p == '\n') {
      ++p;
      continue;
    }
    if (*p != '\r') break;
    if (end - p < 2) {
      return {p, stream_end ? ScanStatus::kBadNumber : ScanStatus::kMore};
    }
    if (p[1] != '\n') return {p, ScanStatus::kBadNumber};
    p += 2;
  }
  if (*p == ',') return {p + 1, ScanStatus::kComma};
  if (*p == '/') return {p + 1, ScanStatus::kSlash};
  const char* const item = p;
  ItemScan v = scan_value(item, p, end, integer_item, stream_end, true, shift);
  // After a repeated value the separator follows its last copy.
  if ((v.status != ScanStatus::kValue && v.status != ScanStatus::kNull) ||
      v.repeat != 1) {
    return v;
  }
  const ItemScan after = skip_separator(v.next, end, stream_end);
  if (after.status == ScanStatus::kMore) return {item, ScanStatus::kMore};
  v.next = after.next;
  return v;
}

namespace {

// Copies the run at p of the characters that `in_run` accepts, up to `keep`
// of them, to `to`, and passes the whole run; returns its length.
std::size_t keep_run(const char*& p, const char* end, char*& to,
                     std::size_t keep, bool (*in_run)(char)) {
  const char* q = p;
  while (q < end && in_run(*q)) ++q;
  const std::size_t length = static_cast<std::size_t>(q - p);
  const std::size_t kept = length < keep ? length : keep;
  std::memmove(to, p, kept);
  to += kept;
  p = q;
  return length;
}

bool is_zero(char c) { return c == '0'; }
bool is_digit_char(char c) { return is_digit(c); }
bool is_sign(char c) { return c == '+' || c == '-'; }

// Copies the character at p when `is` accepts it.
void keep_one(const char*& p, const char* end, char*& to, bool (*is)(char)) {
  if (p < end && is(*p)) *to++ = *p++;
}

// The number at p, from its sign: its runs of digits made short (see
// shorten_item), copied to `to`. False at a repeat count's star, which it
// copies.
bool shorten_number(const char*& p, const char* end, char*& to,
                    long long& shift) {
  keep_one(p, end, to, is_sign);
  // Leading zeros count for no value; digits of the whole part after the
  // 40th significant one count as zeros, one place each.
  keep_run(p, end, to, kKeptDigits, is_zero);
  const std::size_t significant =
      keep_run(p, end, to, kKeptDigits, is_digit_char);
  if (significant > kKeptDigits) {
    shift += static_cast<long long>(significant - kKeptDigits);
  }
  if (p < end && *p == '*') {
    *to++ = *p++;
    return false;
  }
  if (p < end && *p == '.') {
    *to++ = *p++;
    // Leading zeros of the fraction of a number with no significant digit
    // before it place the number, one place each; digits after the 40th
    // significant one are dropped.
    if (significant == 0) {
      const std::size_t zeros = keep_run(p, end, to, kKeptDigits, is_zero);
      if (zeros > kKeptDigits) {
        shift -= static_cast<long long>(zeros - kKeptDigits);
      }
    }
    keep_run(p, end, to, kKeptDigits, is_digit_char);
  }
  // The exponent: its leading zeros count for nothing.
  if (p < end && (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D')) {
    *to++ = *p++;
  }
  keep_one(p, end, to, is_sign);
  keep_run(p, end, to, 1, is_zero);
  keep_run(p, end, to, kKeptDigits, is_digit_char);
  return true;
}

}  // namespace

std::size_t shorten_item(char* text, std::size_t n, long long& shift) {
  const char* p = text;
  const char* const end = text + n;
  char* to = text;
  // A repeat count that shifts has more than 40 digits: no count at all.
  if (!shorten_number(p, end, to, shift)) shorten_number(p, end, to, shift);
  // Blanks after the value: one does what all of them do.
  if (p < end && is_blank(*p)) {
    *to++ = *p++;
    while (p < end && is_blank(*p)) ++p;
  }
  std::memmove(to, p, static_cast<std::size_t>(end - p));
  return static_cast<std::size_t>(to - text) +
         static_cast<std::size_t>(end - p);
}

ItemScan skip_separator(const char* p, const char* end, bool stream_end) {
  while (p < end && is_blank(*p)) ++p;
  if (p == end) {
    return {p, stream_end ? ScanStatus::kFound : ScanStatus::kMore};
  }
  if (*p == ',') ++p;
  return {p, ScanStatus::kFound};
}

ItemScan skip_line(const char* p, const char* end, bool stream_end) {
  const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
  if (lf != nullptr) {
    return {static_cast<const char*>(lf) + 1, ScanStatus::kFound};
  }
  return {end, stream_end ? ScanStatus::kFound : ScanStatus::kMore};
}

}  // namespace textio
