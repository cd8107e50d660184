// TeX's integer arithmetic on scaled points, step for step as TeX does it,
// so that a check decides exactly where TeX stops.
#pragma once

#include <cstdint>

namespace tex {

/// A dimension in scaled points (65536 to the point). TeX keeps its values
/// in 32-bit integers; the wider type only holds the sums that TeX leaves
/// unchecked.
using Scaled = std::int64_t;

constexpr Scaled kUnity = 65536;             // 1pt
constexpr Scaled kMaxDimen = (1 << 30) - 1;  // 16383.99998pt
constexpr Scaled kMaxInteger = 2147483647;   // 2^31 - 1

/// TeX's arithmetic: each operation sets `error` where TeX sets its
/// arith_error, and returns what TeX returns then.
struct Arith {
  bool error = false;
  Scaled remainder = 0;  // of the last xn_over_d or x_over_n

  /// x * n / d truncated towards zero, d > 0; error when the quotient
  /// reaches 2^30.  xn_over_d(65536, 6554, 65536) -> 6554
  Scaled xn_over_d(Scaled x, Scaled n, Scaled d);
  /// n * x + y within +-(2^30 - 1), else error and 0.
  /// nx_plus_y(3, 65536, 5) -> 196613
  Scaled nx_plus_y(Scaled n, Scaled x, Scaled y);
  /// x / n truncated towards zero, n >= 0 (every divisor of the kernel's
  /// picture code is a length or a count); error and 0 when n is 0.
  /// x_over_n(-7, 2) -> -3, remainder -1
  Scaled x_over_n(Scaled x, Scaled n);
};

/// The fraction .d1d2...dk (k <= 17 digits, each 0 to 9) in units of
/// 2^-16, rounded as TeX rounds a decimal fraction; never fails.
/// round_decimals("1", 1) -> 6554; round_decimals("5", 1) -> 32768
Scaled round_decimals(const char* digits, int k);

}  // namespace tex
