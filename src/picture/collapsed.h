// Curves that the picture file shows as one point.
#pragma once

#include <cstring>

namespace picture {

/// True when the curve record of the placed values pxy (start x, y, control
/// x, y, end x, y) would show one point: the three x fields the same text,
/// the three y fields the same text, and none of them asterisks. Never
/// fails. {0.04, 1.01, -0.04, 0.96, 0, 1.049} -> true (all print as 0.0 and
/// 1.0); {0.049, 0, 0.05, 0, 0.05, 0} -> false (0.0 and 0.1)
bool collapsed(const double pxy[6]);

/// The same rule on the text of the six F8.1 fields as the curve record
/// shows them, one after the other from `fields`.
inline bool collapsed_fields(const char* fields) {
  constexpr int kWidth = 8;
  if (fields[0] == '*' || fields[kWidth] == '*') return false;
  for (int k = 2; k < 6; ++k) {
    if (std::memcmp(fields + k * kWidth, fields + k % 2 * kWidth, kWidth) !=
        0) {
      return false;
    }
  }
  return true;
}

}  // namespace picture
