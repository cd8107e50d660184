// Numbers as zarn-check prints them.
#pragma once

#include <string>

namespace tool {

/// v with `decimals` decimals, trailing zeros dropped unless `keep_zeros`;
/// never "-0"; never fails.  format_number(12.50, 2) -> "12.5";
/// format_number(4, 3, true) -> "4.000"
std::string format_number(double v, int decimals, bool keep_zeros = false);

}  // namespace tool
