#include "textio/fields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace textio {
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

}  // namespace

void integer(std::int32_t v, int w, char* field) {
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

void fixed(double x, int w, int d, char* field) {
  check(w, d);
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
