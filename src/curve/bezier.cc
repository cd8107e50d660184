#include "curve/bezier.h"

#include <cmath>

namespace curve {

void control_points(int nseg, const Samples& g, double bx[], double by[]) {
  // Segment j runs from break point j to break point j+1 (entries j-1 and
  // j). The tangent at a break point with abscissa xg, value sg and slope
  // spg is the line y = spg x - (spg xg - sg); a and b are the intercepts
  // with the y axis, signs changed, of the tangents at the segment's start
  // and end, and the control point lies on both lines. A segment's end is
  // the next one's start, so its b is the next one's a. The picture file is
  // compared byte for byte, so every factor and term keeps the order
  // written here.
  double a = g.spg[0] * g.xg[0] - g.sg[0];
  for (int j = 1; j <= nseg; ++j) {
    const double b = g.spg[j] * g.xg[j] - g.sg[j];
    const double cx = (a - b) / (g.spg[j - 1] - g.spg[j]);
    const double cy = g.spg[j - 1] * cx - a;
    // Equal end slopes (a straight line through two points, or data whose
    // chord slopes are all equal) leave an infinite or not-a-number control
    // point, which LaTeX cannot read in the picture file. Such a segment is
    // straight, so its midpoint draws it exactly. Testing cy alone is
    // enough: when cx is infinite or not a number, so is spg cx (0 times
    // infinity is not a number), and so is cy.
    if (std::isfinite(cy)) {
      bx[j - 1] = cx;
      by[j - 1] = cy;
    } else {
      bx[j - 1] = (g.xg[j - 1] + g.xg[j]) / 2.0;
      by[j - 1] = (g.sg[j - 1] + g.sg[j]) / 2.0;
    }
    a = b;
  }
}

}  // namespace curve
