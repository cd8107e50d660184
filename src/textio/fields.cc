#include "textio/fields.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "textio/bytes.h"

namespace textio {
using namespace fields_internal;
namespace {

// Room for the fixed-point text of the largest double (309 digits before the
// point) with the most decimals, and its terminating NUL.
constexpr std::size_t kFixedText = 309 + 1 + kMaxDecimals + 1;
// Room for the exponent text: digit, point, decimals, "E+308", NUL.
constexpr std::size_t kExponentText = 1 + 1 + kMaxDecimals + 5 + 1;

void check(int w, int d) {
  if (w < 1 || d < 0 || d > kMaxDecimals) std::abort();
}

std::size_t width(int w) { return static_cast<std::size_t>(w); }

void stars(int w, char* field) { std::memset(field, '*', width(w)); }

// Places `n` characters of text, right-justified, or asterisks when they do
// not fit.
void justify(const char* text, std::size_t n, int w, char* field) {
  if (n > width(w)) return stars(w, field);
  std::size_t blanks = width(w) - n;
  std::memset(field, ' ', blanks);
  std::memcpy(field + blanks, text, n);
}

// The conversion's own text of a value that is not finite: inf, -inf or
// nan for "%f", INF, -INF or NAN for "%E". A not-a-number loses its sign.
void not_finite(const char* format, double x, int w, char* field) {
  char text[16];
  if (std::isnan(x)) x = std::fabs(x);
  int n = std::snprintf(text, sizeof text, format, 0, x);
  justify(text, static_cast<std::size_t>(n), w, field);
}

// Decimals up to which the exact conversion below is used: 10^d must fit
// in 64 bits.
constexpr int kExactDecimals = 19;

__extension__ typedef unsigned __int128 Wide;

constexpr std::uint64_t kPowers[kExactDecimals + 1] = {
    1u,
    10u,
    100u,
    1000u,
    10000u,
    100000u,
    1000000u,
    10000000u,
    100000000u,
    1000000000u,
    10000000000u,
    100000000000u,
    1000000000000u,
    10000000000000u,
    100000000000000u,
    1000000000000000u,
    10000000000000000u,
    100000000000000000u,
    1000000000000000000u,
    10000000000000000000u,
};

// 2^53 / 10^d: below it the magnitude scaled by 10^d stays below about 2^53,
// so its rounded value fits in 64 bits. Only a gate; it need not be exact.
constexpr double kExactBound[kExactDecimals + 1] = {
    0x1p53,        0x1p53 / 1e1,  0x1p53 / 1e2,  0x1p53 / 1e3,  0x1p53 / 1e4,
    0x1p53 / 1e5,  0x1p53 / 1e6,  0x1p53 / 1e7,  0x1p53 / 1e8,  0x1p53 / 1e9,
    0x1p53 / 1e10, 0x1p53 / 1e11, 0x1p53 / 1e12, 0x1p53 / 1e13, 0x1p53 / 1e14,
    0x1p53 / 1e15, 0x1p53 / 1e16, 0x1p53 / 1e17, 0x1p53 / 1e18, 0x1p53 / 1e19,
};

// The magnitude a (finite, below kExactBound[d]) times 10^d, rounded to the
// nearest integer with exact ties going to the even one, as the formatted-
// print conversion rounds in the default rounding mode, the only one the
// program runs in. a = m * 2^-s exactly, with m below 2^53 and s at
// least 0; m * 10^d is below 2^117, so the product and the remainder of the
// shift are exact in 128 bits.
std::uint64_t scaled(double a, int d) {
  std::uint64_t bits;
  std::memcpy(&bits, &a, sizeof bits);
  const int biased = static_cast<int>(bits >> 52);
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  int s = 1074;  // a subnormal (or zero) is m * 2^-1074
  if (biased != 0) {
    m |= std::uint64_t{1} << 52;
    s = 1075 - biased;
  }
  const Wide p = Wide{m} * kPowers[d];
  if (s == 0) return static_cast<std::uint64_t>(p);
  if (s < 64) {
    // The common case: the bits shifted out all lie in the low word.
    std::uint64_t q = static_cast<std::uint64_t>(p >> s);
    const std::uint64_t rest = static_cast<std::uint64_t>(p) << (64 - s);
    const std::uint64_t half = std::uint64_t{1} << 63;
    if (rest > half || (rest == half && (q & 1) != 0)) ++q;
    return q;
  }
  // Below half of 2^s the product rounds to 0.
  if (s > 117) return 0;
  std::uint64_t q = static_cast<std::uint64_t>(p >> s);
  // The bits shifted out, moved to the top: a half is the top bit alone.
  const Wide rest = p << (128 - s);
  const Wide half = Wide{1} << 127;
  if (rest > half || (rest == half && (q & 1) != 0)) ++q;
  return q;
}

// "00" to "99": two digits at a time halve the divisions.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536"
    "37383940414243444546474849505152535455565758596061626364656667686970717273"
    "74757677787980818283848586878889909192939495969798"
    "99";

// The "%#.*f" text of n / 10^d, written so that it ends just before `end`;
// returns its first character. Most values of the system's fields fit in 32
// bits, whose divisions by 100 are cheaper.
template <typename Unsigned>
[[gnu::always_inline]] inline char* fixed_digits(Unsigned n, int d, char* end) {
  char* p = end;
  int i = 0;
  for (; i + 2 <= d; i += 2) {
    const char* pair = kPairs + 2 * (n % 100);
    n /= 100;
    *--p = pair[1];
    *--p = pair[0];
  }
  if (i < d) {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  *--p = '.';
  while (n >= 100) {
    const char* pair = kPairs + 2 * (n % 100);
    n /= 100;
    *--p = pair[1];
    *--p = pair[0];
  }
  if (n >= 10) {
    const char* pair = kPairs + 2 * n;
    *--p = pair[1];
    *--p = pair[0];
  } else {
    *--p = static_cast<char>('0' + n);
  }
  return p;
}

// The digits of fixed_digits, the decimals of the system's own fields given
// as constants.
char* digits_of(std::uint64_t n, int d, char* end) {
  if (n > UINT32_MAX) return fixed_digits(n, d, end);
  const std::uint32_t n32 = static_cast<std::uint32_t>(n);
  switch (d) {
    case 1:
      return fixed_digits(n32, 1, end);
    case 2:
      return fixed_digits(n32, 2, end);
    case 4:
      return fixed_digits(n32, 4, end);
    default:
      return fixed_digits(n32, d, end);
  }
}

// Fw.d through the formatted print: values that are not finite or too
// large for the exact conversion, and texts that do not fit as they stand.
[[gnu::noinline]] void fixed_text(double x, int w, int d, char* field) {
  if (!std::isfinite(x)) return not_finite("%#.*f", x, w, field);

  bool sign = x < 0;  // a negative zero is not below zero
  char text[kFixedText + 1];
  char* digits = text + 1;
  int length = std::snprintf(digits, kFixedText, "%#.*f", d, std::fabs(x));
  std::size_t n = static_cast<std::size_t>(length);

  // A small negative value that rounds to zero is written as zero.
  if (sign && std::strpbrk(digits, "123456789") == nullptr) sign = false;

  std::size_t minus = sign ? 1 : 0;
  if (n + minus > width(w)) {
    // Dropping the leading 0 may be just enough to fit.
    if (digits[0] == '0' && n + minus - 1 == width(w)) {
      ++digits;
      --n;
    } else {
      return stars(w, field);
    }
  }
  if (sign) {
    *--digits = '-';
    ++n;
  }
  justify(digits, n, w, field);
}

// Iw for widths of 4 to 15 and magnitudes below the width's limit (see
// ShortTables::integer_limit): the digits as in fixed_short, the text right-
// aligned in one word and its last w characters stored in two pieces.
// Returns false, having written nothing, for any other field or value.
[[gnu::always_inline]] inline bool integer_short(std::int32_t v, int w,
                                                 char* field) {
  if (static_cast<unsigned>(w) >= kShortBelow) return false;
  const bool sign = v < 0;
  // Unsigned, so that the magnitude of the most negative value does not
  // overflow; that one is beyond every limit.
  const std::uint32_t m =
      sign ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
  if (m >= kShort.integer_limit[w]) return false;
  const std::uint64_t digits = digit_places(m);
  // Leading zeros are not shown, but the units digit, byte 7, always is.
  const unsigned hidden =
      bytes::low_zero_bytes(digits | std::uint64_t{1} << 56);
  const std::uint64_t text = digits + kShort.bases[sign][hidden];
  if (w >= 8) {
    bytes::store_word(0x2020202020202020u, field);
    bytes::store_word(text, field + w - 8);
  } else {
    bytes::store_half(static_cast<std::uint32_t>(text >> 8 * (8 - w)), field);
    bytes::store_half(static_cast<std::uint32_t>(text >> 32), field + w - 4);
  }
  return true;
}

// Iw for any field and value.
[[gnu::noinline]] void integer_text(std::int32_t v, int w, char* field) {
  check(w, 0);
  // Wide enough for the magnitude of the most negative value.
  std::int64_t magnitude = v < 0 ? -std::int64_t{v} : std::int64_t{v};
  char text[12];
  char* begin = text + sizeof text;
  do {
    *--begin = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  if (v < 0) *--begin = '-';
  justify(begin, static_cast<std::size_t>(text + sizeof text - begin), w,
          field);
}

}  // namespace

// Fw.d by the exact conversion: any field, and values up to the bound of
// 64-bit digits; beyond that, or for a text that does not fit as it
// stands, the formatted print.
void fields_internal::fixed_exact(double x, int w, int d, char* field) {
  check(w, d);
  const double a = std::fabs(x);
  // Not-a-number and infinity fail the bound and take the formatted print.
  if (d <= kExactDecimals && a < kExactBound[d]) {
    const std::uint64_t scaled_a = scaled(a, d);
    // A small negative value that rounds to zero is written as zero; a
    // negative zero is not below zero.
    const bool sign = x < 0 && scaled_a != 0;
    // The text is its digits, at least one before the point, and the
    // point: it fits as it stands when room is left for d + 1 digits and
    // the value has no more digits than that room. Such text is written
    // straight into the field; a field too narrow is rare and left to the
    // general path.
    const int room = w - 1 - (sign ? 1 : 0);
    if (room >= d + 1 && (room > kExactDecimals || scaled_a < kPowers[room])) {
      char* digits = digits_of(scaled_a, d, field + w);
      if (sign) *--digits = '-';
      bytes::fill_blanks(field, static_cast<std::size_t>(digits - field));
      return;
    }
  }
  fixed_text(x, w, d, field);
}

void integer(std::int32_t v, int w, char* field) {
  if (!integer_short(v, w, field)) integer_text(v, w, field);
}

void exponent(double x, int w, int d, char* field) {
  check(w, d);
  if (!std::isfinite(x)) return not_finite("%#.*E", x, w, field);

  bool sign = x < 0;  // zero of either sign has no sign
  char text[kExponentText];
  std::snprintf(text, sizeof text, "%#.*E", d, std::fabs(x));
  char* e = std::strchr(text, 'E');
  long power = std::strtol(e + 1, nullptr, 10);

  // The mantissa is d + 2 characters; the exponent text makes it d + 6.
  char* end = e;
  long magnitude = power < 0 ? -power : power;
  if (magnitude <= 99) {
    *end++ = 'E';
    *end++ = power < 0 ? '-' : '+';
  } else {
    *end++ = power < 0 ? '-' : '+';
    *end++ = static_cast<char>('0' + magnitude / 100);
  }
  *end++ = static_cast<char>('0' + magnitude / 10 % 10);
  *end++ = static_cast<char>('0' + magnitude % 10);

  std::size_t n = static_cast<std::size_t>(end - text);
  std::size_t minus = sign ? 1 : 0;
  if (n + minus > width(w)) return stars(w, field);
  std::size_t blanks = width(w) - n - minus;
  std::memset(field, ' ', blanks);
  if (sign) field[blanks] = '-';
  std::memcpy(field + blanks + minus, text, n);
}

}  // namespace textio
