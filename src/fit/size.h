// The size of the figure, "WxH" with a TeX unit, and its room in whole
// picture units.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tex/length.h"

namespace fit {

struct Size {
  tex::Length width, height;
  std::string text;  // as given: "100x62mm"
};

/// Reads "100x62mm", "4x2.5in", "300x180pt" (the unit after the height is
/// the width's too, or each has its own: "10cmx62mm"); on failure returns
/// what is wrong with the text ("the height: zero: give a positive
/// length"), else the empty string.
///   parse_size("100x62mm") -> width 100mm, height 62mm
std::string parse_size(std::string_view text, Size& out);

/// The whole units of `unitlength` that fit in `length`: floor(length /
/// unitlength), in scaled points.  units_in(100mm, 1mm) -> 100
std::int64_t units_in(const tex::Length& length, const tex::Length& unitlength);

}  // namespace fit
