// Conversion of a decimal number, as a free-form value writes it, to the
// nearest double.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

namespace textio {

/// The significant digits of a free-form number that count for its value.
inline constexpr std::size_t kSignificantDigits = 40;

/// A decimal number as the free-form scan found it: ±whole.fraction ×
/// 10^exponent, of which the first 40 significant digits count; further
/// digits before the point count as zeros, further digits after it are
/// dropped.
struct DecimalNumber {
  bool minus = false;
  std::string_view whole;     // the digits before the point
  std::string_view fraction;  // the digits after it
  long long exponent = 0;     // the exponent written after them
  /// The digits of whole and fraction as one integer; only read when they
  /// are 19 or fewer.
  std::uint64_t digits = 0;
  /// The number's own text where the standard conversion reads it as it
  /// stands, "[-]digits[.digits][(e|E)[+|-]digits]" with at most 40 digits;
  /// empty otherwise (a plus sign before it, an exponent with D or a sign
  /// alone).
  std::string_view standard_text;
};

namespace decimal_internal {
// Every integer up to 2^53 and every power of ten up to 10^22 (its odd part
// 5^22 < 2^53) is exact as a double.
inline constexpr std::uint64_t kExactInteger = std::uint64_t{1} << 53;
inline constexpr long long kExactPower = 22;
inline constexpr double kExactPowerOfTen[kExactPower + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};
// The digits over 10^n, n up to 22: one quotient of two exact doubles,
// rounded once, correctly.
inline double exact_quotient(std::uint64_t digits, std::size_t n) {
  return static_cast<double>(digits) / kExactPowerOfTen[n];
}
// Where long double is the x87 format, with a significand of 64 bits in
// the first eight bytes of its storage, every integer below 2^64 and every
// power of ten up to 10^27 (its odd part 5^27 < 2^63) is exact in it: their
// product or quotient is rounded once, to 64 bits, and that rounded to a
// double is the double nearest to the exact value unless the 64 bits lie
// within one unit of their last place of a halfway point between two
// doubles, 1 and ten 0s in their 11 lowest bits.
#if defined(__x86_64__) || defined(__i386__)
inline constexpr bool kWideExact =
    std::numeric_limits<long double>::digits == 64;
#else
inline constexpr bool kWideExact = false;
#endif
inline constexpr long long kWidePower = 27;
inline constexpr long double kWidePowerOfTen[kWidePower + 1] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
    1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L,
};
// The digits times 10^power, the power from -27 to 27, as the double
// nearest to it: false, with the value unset, where the rounding cannot be
// told so (see kWideExact).
inline bool wide_value(std::uint64_t digits, long long power, double& value) {
  if (!kWideExact) return false;
  const long double wide =
      power >= 0 ? static_cast<long double>(digits) * kWidePowerOfTen[power]
                 : static_cast<long double>(digits) / kWidePowerOfTen[-power];
  std::uint64_t significand;
  std::memcpy(&significand, &wide, sizeof significand);
  if ((significand & 0x7FF) - 0x3FF <= 2) return false;
  value = static_cast<double>(wide);
  return true;
}
// decimal_value of a number that is not the exact product or quotient.
double general_value(const DecimalNumber& n);
// The standard conversion of the number in the standard form that starts at
// `begin`: where it ends, or null when there is none or its value is beyond
// the range of a double.
const char* standard_number(const char* begin, const char* end, double& value);
}  // namespace decimal_internal

/// The double nearest to the number, exactly as the standard conversion
/// rounds it; overflow gives infinity and underflow zero, of the number's
/// sign, never a failure.
///   {minus, whole, fraction, exponent, digits}:
///   {false, "1", "5", -2, 15} -> 0.015;  {true, "25", "", 0, 25} -> -25.0;
///   {false, "", "", 7, 0} -> 0.0;  {false, "1", "", 400, 1} -> infinity
inline double decimal_value(const DecimalNumber& n) {
  using namespace decimal_internal;
  // Digits up to 2^53 times or over a power of ten up to 10^22: one exact
  // product or quotient of two exact doubles, rounded once, correctly.
  const long long power =
      n.exponent - static_cast<long long>(n.fraction.size());
  if (n.whole.size() + n.fraction.size() <= 19) {
    double value;
    if (n.digits <= kExactInteger && power >= -kExactPower &&
        power <= kExactPower) {
      value = power >= 0
                  ? static_cast<double>(n.digits) * kExactPowerOfTen[power]
                  : exact_quotient(n.digits, static_cast<std::size_t>(-power));
      return n.minus ? -value : value;
    }
    // Up to 19 digits, in the wider type.
    if (power >= -kWidePower && power <= kWidePower &&
        wide_value(n.digits, power, value)) {
      return n.minus ? -value : value;
    }
  }
  return general_value(n);
}

}  // namespace textio
