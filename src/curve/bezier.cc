#include "curve/bezier.h"

#include <cmath>

namespace curve {

namespace {

// The tangent at a break point: its slope spg and its intercept with the y
// axis with the sign changed, spg xg - sg.
struct Tangent {
  double sp, a;
};

// The tangent at break point j (0-based). The terms keep this order because
// the picture file is compared byte for byte.
inline Tangent tangent(const Samples& g, int j) {
  return {g.spg[j], g.spg[j] * g.xg[j] - g.sg[j]};
}

// Control point j (0-based) from the tangents t0 and t1 at its two ends.
inline void control_point(const Samples& g, int j, const Tangent& t0,
                          const Tangent& t1, double bx[], double by[]) {
  const double cx = (t0.a - t1.a) / (t0.sp - t1.sp);
  const double cy = t0.sp * cx - t0.a;
  // Equal end slopes (a straight line through two points, or data whose
  // chord slopes are all equal) leave an infinite or not-a-number control
  // point, which LaTeX cannot read in the picture file. Such a segment is
  // straight, so its midpoint draws it exactly. Testing cy alone is enough:
  // when cx is infinite or not a number, so is t0.sp cx (0 times infinity is
  // not a number), and so is cy.
  if (std::isfinite(cy)) {
    bx[j] = cx;
    by[j] = cy;
  } else {
    bx[j] = (g.xg[j] + g.xg[j + 1]) / 2.0;
    by[j] = (g.sg[j] + g.sg[j + 1]) / 2.0;
  }
}

}  // namespace

void control_points(int nseg, const Samples& g, double bx[], double by[]) {
  // The end of segment j is the start of segment j+1, so each tangent is
  // formed once and carried over (the same bits as forming it again); the
  // loop takes two segments a pass, so that the carried tangent needs no
  // copying between registers.
  Tangent t0 = tangent(g, 0);
  int j = 0;
  for (; j + 1 < nseg; j += 2) {
    const Tangent t1 = tangent(g, j + 1);
    control_point(g, j, t0, t1, bx, by);
    t0 = tangent(g, j + 2);
    control_point(g, j + 1, t1, t0, bx, by);
  }
  if (j < nseg) control_point(g, j, t0, tangent(g, j + 1), bx, by);
}

}  // namespace curve
