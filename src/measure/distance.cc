#include "measure/distance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace measure {
namespace {

// The value of k3 t^3 + k2 t^2 + k1 t + k0.
double cubic(const double k[4], double t) {
  return ((k[3] * t + k[2]) * t + k[1]) * t + k[0];
}

// A root of the cubic in [lo, hi], where its signs at the ends differ.
double bisect(const double k[4], double lo, double hi) {
  const bool rising = cubic(k, lo) < 0;
  for (int i = 0; i < 200; ++i) {
    const double mid = lo + (hi - lo) / 2;
    if (mid <= lo || mid >= hi) break;
    if ((cubic(k, mid) < 0) == rising) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return lo + (hi - lo) / 2;
}

struct Segment {
  Point a, b, c;
  double x_lo, x_hi, y_lo, y_hi;  // the hull of the three points
  std::size_t curve;
};

// No point of the segment is nearer to p than its hull's box.
double lower_bound(const Segment& s, Point p) {
  const double dx = std::fmax(0.0, std::fmax(s.x_lo - p.x, p.x - s.x_hi));
  const double dy = std::fmax(0.0, std::fmax(s.y_lo - p.y, p.y - s.y_hi));
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

double bezier_distance(Point p, Point a, Point b, Point c) {
  // B(t) - p = m + 2t e + t^2 q, with m = a - p, e = b - a, q = a - 2b + c.
  const double mx = a.x - p.x, my = a.y - p.y;
  const double ex = b.x - a.x, ey = b.y - a.y;
  const double qx = a.x - 2 * b.x + c.x, qy = a.y - 2 * b.y + c.y;
  const auto squared = [&](double t) {
    const double x = mx + t * (2 * ex + t * qx);
    const double y = my + t * (2 * ey + t * qy);
    return x * x + y * y;
  };
  // Half the derivative of the squared distance, over 2: a cubic in t.
  const double k[4] = {mx * ex + my * ey,
                       2 * (ex * ex + ey * ey) + mx * qx + my * qy,
                       3 * (ex * qx + ey * qy), qx * qx + qy * qy};
  // Its turning points split [0, 1] into runs where it is monotone.
  double cuts[4] = {0.0, 0.0, 0.0, 1.0};
  int n = 1;
  const double a2 = 3 * k[3], a1 = 2 * k[2], a0 = k[1];
  const auto cut = [&](double t) {
    if (t > 0.0 && t < 1.0) cuts[n++] = t;
  };
  if (a2 != 0.0) {
    const double disc = a1 * a1 - 4 * a2 * a0;
    if (disc >= 0.0) {
      const double root = std::sqrt(disc);
      cut((-a1 - root) / (2 * a2));
      cut((-a1 + root) / (2 * a2));
    }
  } else if (a1 != 0.0) {
    cut(-a0 / a1);
  }
  if (n == 3 && cuts[1] > cuts[2]) std::swap(cuts[1], cuts[2]);
  cuts[n++] = 1.0;

  double best = std::fmin(squared(0.0), squared(1.0));
  for (int i = 0; i + 1 < n; ++i) {
    const double lo = cuts[i], hi = cuts[i + 1];
    best = std::fmin(best, squared(lo));
    const double glo = cubic(k, lo), ghi = cubic(k, hi);
    if ((glo < 0 && ghi > 0) || (glo > 0 && ghi < 0)) {
      best = std::fmin(best, squared(bisect(k, lo, hi)));
    }
  }
  if (std::isnan(mx + my + ex + ey + qx + qy)) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  return std::sqrt(best);
}

Largest largest_distance(const std::vector<Point>& placed,
                         const tex::Picture& picture) {
  std::vector<Segment> segments;
  for (std::size_t j = 0; j < picture.curves.size(); ++j) {
    const tex::Curve& c = picture.curves[j];
    if (!c.drawn || !std::all_of(c.v, c.v + 6, [](const tex::Coordinate& v) {
          return v.finite();
        })) {
      continue;
    }
    Segment s;
    s.a = {c.v[0].value(), c.v[1].value()};
    s.b = {c.v[2].value(), c.v[3].value()};
    s.c = {c.v[4].value(), c.v[5].value()};
    s.x_lo = std::fmin(s.a.x, std::fmin(s.b.x, s.c.x));
    s.x_hi = std::fmax(s.a.x, std::fmax(s.b.x, s.c.x));
    s.y_lo = std::fmin(s.a.y, std::fmin(s.b.y, s.c.y));
    s.y_hi = std::fmax(s.a.y, std::fmax(s.b.y, s.c.y));
    s.curve = j;
    segments.push_back(s);
  }

  Largest largest;
  if (segments.empty()) return largest;
  std::vector<double> bound(segments.size());
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Point p = placed[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    // The segment whose box is nearest first: it leaves most of the others
    // farther than the distance found.
    std::size_t first = 0;
    for (std::size_t j = 0; j < segments.size(); ++j) {
      bound[j] = lower_bound(segments[j], p);
      if (bound[j] < bound[first]) first = j;
    }
    const Segment& f = segments[first];
    double nearest = bezier_distance(p, f.a, f.b, f.c);
    std::size_t at = first;
    for (std::size_t j = 0; j < segments.size(); ++j) {
      if (j == first || bound[j] > nearest) continue;
      const Segment& s = segments[j];
      const double d = bezier_distance(p, s.a, s.b, s.c);
      if (d < nearest || (d == nearest && j < at)) {
        nearest = d;
        at = j;
      }
    }
    if (!largest.found || nearest > largest.distance) {
      largest = {true, nearest, i, segments[at].curve};
    }
  }
  return largest;
}

}  // namespace measure
