// Conversion of the decimal digits of a free-form value to a double.
#pragma once

#include <cstdint>

namespace textio {

/// The double nearest to ±d1d2...dn × 10^exponent, for the `count` decimal
/// digits at `digits` (no sign, point or exponent among them), exactly as
/// the standard conversion rounds it; overflow gives infinity and underflow
/// zero, never a failure.
///   decimal_value(false, "15", 2, -3) -> 0.015
///   decimal_value(true, "25", 2, 0) -> -25.0;  decimal_value(false, "", 0, 7)
///   -> 0.0 decimal_value(false, "1", 1, 400) -> infinity
double decimal_value(bool minus, const char* digits, int count,
                     long long exponent);

// Every power of ten up to 10^22 is exact as a double (its odd part
// 5^22 < 2^53).
inline constexpr int kExactPower = 22;
inline constexpr double kExactPowerOfTen[kExactPower + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};

/// ±m × 10^exponent for an m below 10^15 and an exponent within ±22 (the
/// caller makes sure of both): one exact product or quotient, so the same
/// double as decimal_value gives.  scaled_exactly(false, 15, -3) -> 0.015
inline double scaled_exactly(bool minus, std::uint64_t m, int exponent) {
  const double exact = static_cast<double>(m);
  const double value = exponent >= 0 ? exact * kExactPowerOfTen[exponent]
                                     : exact / kExactPowerOfTen[-exponent];
  return minus ? -value : value;
}

}  // namespace textio
