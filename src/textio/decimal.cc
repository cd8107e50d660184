#include "textio/decimal.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace textio {
namespace {

// Up to 15 digits make an integer below 10^15 < 2^53, held exactly, and the
// powers of ten up to 10^22 are exact as well. The product or quotient of
// two exact doubles is rounded once, correctly, so it is the nearest double
// to the decimal value: what the standard conversion gives.
constexpr int kExactDigits = 15;

// The standard conversion of the text "-d1d2...dne<exponent>".
double converted_text(bool minus, const char* digits, int count,
                      long long exponent) {
  std::string text;
  text.reserve(static_cast<std::size_t>(count) + 24);
  if (minus) text += '-';
  text.append(digits, static_cast<std::size_t>(count));
  text += 'e';
  text += std::to_string(exponent);
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace

double decimal_value(bool minus, const char* digits, int count,
                     long long exponent) {
  if (count == 0) return minus ? -0.0 : 0.0;
  if (count > kExactDigits || exponent < -kExactPower ||
      exponent > kExactPower) {
    return converted_text(minus, digits, count, exponent);
  }
  std::uint64_t m = 0;
  for (int i = 0; i < count; ++i) {
    m = m * 10 + static_cast<std::uint64_t>(digits[i] - '0');
  }
  return scaled_exactly(minus, m, static_cast<int>(exponent));
}

}  // namespace textio
