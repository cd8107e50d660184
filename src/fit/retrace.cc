#include "fit/retrace.h"

#include <algorithm>

namespace fit {

Retraces find_retraces(const tex::Picture& picture,
                       const picture::Rotation& rotation, double limit) {
  Retraces r;
  for (const tex::Curve& c : picture.curves) {
    if (!c.drawn || !std::all_of(c.v, c.v + 6, [](const tex::Coordinate& v) {
          return v.finite();
        })) {
      continue;
    }
    // The start, control point and end along the data's x as placed.
    double u[3];
    for (int k = 0; k < 3; ++k) {
      u[k] = c.v[2 * k].value() * rotation.cosa +
             c.v[2 * k + 1].value() * rotation.sina;
    }
    const double lo = std::min(u[0], u[2]), hi = std::max(u[0], u[2]);
    // The quadratic's one extreme along u, where its derivative
    // 2 (1 - t)(u1 - u0) + 2 t (u2 - u1) is 0, if within the curve.
    const double bend = u[0] - 2 * u[1] + u[2];
    if (bend == 0) continue;
    const double t = (u[0] - u[1]) / bend;
    if (!(t > 0 && t < 1)) continue;
    const double at =
        (1 - t) * (1 - t) * u[0] + 2 * t * (1 - t) * u[1] + t * t * u[2];
    const double back = std::max(lo - at, at - hi);
    if (!(back > limit)) continue;
    if (r.count++ == 0) {
      r.line = c.line;
      r.length = back;
    }
  }
  return r;
}

}  // namespace fit
