#include "measure/corners.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "measure/detail/spline_piece.h"

namespace measure {
namespace {

// The angle between the placed directions of slopes a and b: both are
// (xmult, ymult * slope) before the turn, which keeps angles.
double turn_between(const DataCurve& d, double a, double b) {
  const double xm = d.settings.xmult, ym = d.settings.ymult;
  return std::atan2(std::fabs(xm * ym * (b - a)), xm * xm + ym * ym * a * b);
}

// The spline's slope on interval i at physical x, as zarn's spline takes
// it.
double slope(const DataCurve& d, int i, double x) {
  return detail::SplinePiece(d, i).slope(x);
}

bool drawable(const tex::Curve& c) {
  return c.drawn && std::all_of(c.v, c.v + 6, [](const tex::Coordinate& v) {
           return v.finite();
         });
}

// A leg from field pair `from` to field pair `to` of a record, in tenths.
struct Leg {
  std::int64_t x, y;
  double length() const {
    return std::sqrt(static_cast<double>(x * x + y * y)) / 10.0;
  }
};

Leg leg(const tex::Curve& c, int from, int to) {
  return {c.v[to].tenths - c.v[from].tenths,
          c.v[to + 1].tenths - c.v[from + 1].tenths};
}

}  // namespace

double data_turning(const DataCurve& d, double a, double b) {
  if (!(a < b)) return 0.0;
  double turning = 0.0;
  const int last = d.n - 2;
  // The intervals that [a, b] meets; on each the slope is a quadratic,
  // monotone on either side of where the second derivative is zero.
  for (int i = detail::interval_of(d, a); i <= last; ++i) {
    const double lo = std::max(a, d.x[i]), hi = std::min(b, d.x[i + 1]);
    if (lo >= hi) {
      if (d.x[i] >= b) break;
      continue;
    }
    const double mi = d.m[i], mi1 = d.m[i + 1];
    double s = slope(d, i, lo);
    if ((mi < 0) != (mi1 < 0) && mi != mi1) {
      const double flat = d.x[i] - mi * (d.x[i + 1] - d.x[i]) / (mi1 - mi);
      if (lo < flat && flat < hi) {
        const double sf = slope(d, i, flat);
        turning += turn_between(d, s, sf);
        s = sf;
      }
    }
    turning += turn_between(d, s, slope(d, i, hi));
  }
  return turning;
}

Corners find_corners(const tex::Picture& picture, const DataCurve& data,
                     double shortest_leg, double allowance, bool first_only) {
  Corners corners;
  const std::size_t n = picture.curves.size();
  std::size_t j = 0;
  while (j < n && !drawable(picture.curves[j])) ++j;
  for (std::size_t k = j + 1; k < n; ++k) {
    const tex::Curve& next = picture.curves[k];
    if (!drawable(next)) continue;
    const tex::Curve& c = picture.curves[j];
    const std::size_t first = j;
    j = k;
    if (c.v[4].tenths != next.v[0].tenths ||
        c.v[5].tenths != next.v[1].tenths) {
      continue;  // not joined
    }
    const Leg in = leg(c, 2, 4), out = leg(next, 0, 2);
    if (in.length() < shortest_leg || out.length() < shortest_leg) continue;
    // Whole tenths: the cross and dot products are exact. Legs that point
    // back along each other draw a stretch twice, not a corner: the turn
    // is the angle between the lines of the legs.
    const std::int64_t cross = in.x * out.y - in.y * out.x;
    const std::int64_t dot = in.x * out.x + in.y * out.y;
    const double turn = std::atan2(std::fabs(static_cast<double>(cross)),
                                   std::fabs(static_cast<double>(dot)));
    if (turn <= allowance) continue;
    const double u0 = physical_x(data, {c.v[0].value(), c.v[1].value()});
    const double u1 = physical_x(data, {next.v[4].value(), next.v[5].value()});
    const double data_turn =
        data_turning(data, std::min(u0, u1), std::max(u0, u1));
    if (!(turn > data_turn + allowance)) continue;
    if (corners.count++ == 0) corners.first = {first, turn, data_turn};
    if (first_only) break;
  }
  return corners;
}

}  // namespace measure
