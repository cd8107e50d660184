#include "textio/decimal.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace textio {
namespace {

// Up to 15 digits make an integer below 10^15 < 2^53, held exactly; every
// power of ten up to 10^22 is exact as well (its odd part 5^22 < 2^53). The
// product or quotient of two exact doubles is rounded once, correctly, so it
// is the nearest double to the decimal value: what the standard conversion
// gives.
constexpr int kExactDigits = 15;
constexpr int kExactPower = 22;
constexpr double kPowerOfTen[kExactPower + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};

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

double scaled_exactly(bool minus, std::uint64_t m, int exponent) {
  const double exact = static_cast<double>(m);
  const double value = exponent >= 0 ? exact * kPowerOfTen[exponent]
                                     : exact / kPowerOfTen[-exponent];
  return minus ? -value : value;
}

}  // namespace textio
