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

/// ±m × 10^exponent for an m below 10^15 and an exponent within ±22 (the
/// caller makes sure of both): one exact product or quotient, so the same
/// double as decimal_value gives.  scaled_exactly(false, 15, -3) -> 0.015
double scaled_exactly(bool minus, std::uint64_t m, int exponent);

}  // namespace textio
