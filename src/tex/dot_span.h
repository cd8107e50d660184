// Where the dots of the kernel's \qbezier leave TeX's range, found without
// placing every dot.
#pragma once

#include "tex/arith.h"

namespace tex {

/// The first dot k (0 to n) of one axis whose place TeX cannot compute:
/// k s, checked as a scan ("Dimension too large"), then (k s + d) / n
/// times k, checked as a multiplication ("Arithmetic overflow").
struct DotFailure {
  Scaled k = -1;            // -1: every dot of the axis is placed
  bool arithmetic = false;  // the multiplication, else the scan
};

/// The first failure of the dots k = 0..n (n >= 1, |d| < 2^30, as the
/// kernel has checked them) on one axis, as its loop meets it; never fails.
/// first_dot_failure(500, 0, 0) -> -1
DotFailure first_dot_failure(Scaled n, Scaled d, Scaled s);

}  // namespace tex
