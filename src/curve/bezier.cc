#include "curve/bezier.h"

#include <cmath>

namespace curve {

void control_points(int nseg, const Samples& g, double bx[], double by[]) {
  const double* xg = g.xg;
  const double* sg = g.sg;
  const double* spg = g.spg;
  for (int j = 1; j <= nseg; ++j) {
    // a and b are the negated intercepts of the two tangents; the terms keep
    // this order because the picture file is compared byte for byte.
    const double a = spg[j - 1] * xg[j - 1] - sg[j - 1];
    const double b = spg[j] * xg[j] - sg[j];
    bx[j - 1] = (a - b) / (spg[j - 1] - spg[j]);
    by[j - 1] = spg[j - 1] * bx[j - 1] - a;
    // Equal end slopes (a straight line through two points, or data whose
    // chord slopes are all equal) leave an infinite or not-a-number control
    // point, which LaTeX cannot read in the picture file. Such a segment is
    // straight, so its midpoint draws it exactly.
    if (!std::isfinite(bx[j - 1]) || !std::isfinite(by[j - 1])) {
      bx[j - 1] = (xg[j - 1] + xg[j]) / 2.0;
      by[j - 1] = (sg[j - 1] + sg[j]) / 2.0;
    }
  }
}

}  // namespace curve
