#include "measure/departure.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace measure {
namespace {

// Half the error allowed goes to the spline's stand-in (chords), half to
// the search along the drawn curve.
constexpr double kChordError = kDepartureError / 2;
constexpr double kSearchError = kDepartureError / 2;
// Deeper than this a spline's chord is taken with its error bound as it
// stands, whatever that is: the distance stays an upper bound.
constexpr int kDeepest = 48;

double length(double x, double y) { return std::sqrt(x * x + y * y); }

// The distance from q to the straight segment from a to b.
double segment_distance(Point q, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double qx = q.x - a.x, qy = q.y - a.y;
  const double d2 = dx * dx + dy * dy;
  double t = d2 > 0.0 ? (qx * dx + qy * dy) / d2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return length(qx - t * dx, qy - t * dy);
}

// The data's curve as a measure of distance: the nearest of its polyline
// and its spline to a point, the spline held by chords whose error bound
// is below kChordError.
class Reference {
 public:
  explicit Reference(const DataCurve& d)
      : d_(d),
        placed_(d.placed->data()),
        ax_(std::fabs(d.settings.xmult)),
        ay_(std::fabs(d.settings.ymult)) {}

  double distance(Point q) const {
    const int last = d_.n - 2;  // the last interval
    // Any point of the data's curve within r of q lies at a physical x
    // within r / |xmult| of q's: the placement scales x by xmult, then
    // turns, which keeps lengths.
    const double u = physical_x(q);
    const bool bounded = ax_ > 0.0 && std::isfinite(u);
    const int k = bounded ? interval(u) : 0;
    double r = HUGE_VAL;
    visit(k, q, r);
    for (int i = k - 1; i >= 0; --i) {
      if (bounded && d_.x[i + 1] < u - r / ax_) break;
      visit(i, q, r);
    }
    for (int i = k + 1; i <= last; ++i) {
      if (bounded && d_.x[i] > u + r / ax_) break;
      visit(i, q, r);
    }
    return r;
  }

 private:
  struct Chord {
    double a, b;  // physical x of its ends
    Point pa, pb;
    int depth;
  };

  double physical_x(Point q) const {
    const picture::Rotation& r = d_.rotation;
    return ((q.x - d_.settings.shift) * r.cosa + q.y * r.sina) /
           d_.settings.xmult;
  }

  // The interval i (x[i] to x[i+1]) that holds u, the first or the last
  // where u lies outside the data.
  int interval(double u) const {
    const double* end = d_.x + d_.n - 1;
    const double* at = std::upper_bound(d_.x + 1, end, u);
    return static_cast<int>(at - (d_.x + 1));
  }

  Point place(double x, double y) const {
    const picture::Rotation& r = d_.rotation;
    const double sx = d_.settings.xmult * x, sy = d_.settings.ymult * y;
    return {r.cosa * sx - r.sina * sy + d_.settings.shift,
            r.sina * sx + r.cosa * sy};
  }

  // The spline on interval i at physical x, as zarn's spline evaluates it.
  double value(int i, double x) const {
    const double xi = d_.x[i], hi = d_.x[i + 1] - xi;
    const double mi = d_.m[i], mi1 = d_.m[i + 1];
    const double di = (d_.y[i + 1] - d_.y[i]) / hi;
    const double t = x - xi;
    const double q = (mi1 - mi) / hi;
    const double p = (di - hi * mi1 / 6.0) - hi * mi / 3.0;
    const double qt = q * t;
    return d_.y[i] + t * ((p + t * mi / 2.0) + qt * t / 6.0);
  }

  // How far, placed, the spline on [a, b] of interval i can lie from its
  // chord: (b - a)^2 / 8 times its largest second derivative there, which
  // is linear on the interval, times |ymult|.
  double chord_error(int i, double a, double b) const {
    const double xi = d_.x[i], hi = d_.x[i + 1] - xi;
    const double mi = d_.m[i], step = (d_.m[i + 1] - mi) / hi;
    const double curl = std::fmax(std::fabs(mi + step * (a - xi)),
                                  std::fabs(mi + step * (b - xi)));
    return ay_ * (b - a) * (b - a) / 8.0 * curl;
  }

  // Lowers r to the distance from q to interval i's polyline segment and,
  // where that may be nearer, to its spline.
  void visit(int i, Point q, double& r) const {
    const Point pa = placed_[i], pb = placed_[i + 1];
    const double chord = segment_distance(q, pa, pb);
    r = std::fmin(r, chord);
    const double error = chord_error(i, d_.x[i], d_.x[i + 1]);
    if (error <= kChordError || chord - error >= r) return;
    std::array<Chord, 2 * kDeepest + 2> stack;
    std::size_t top = 0;
    stack[top++] = {d_.x[i], d_.x[i + 1], pa, pb, 0};
    while (top > 0) {
      const Chord c = stack[--top];
      const double mid = c.a + (c.b - c.a) / 2;
      if (!(c.a < mid && mid < c.b)) {
        // No double between its ends: the chord with its bound stands.
        r = std::fmin(
            r, segment_distance(q, c.pa, c.pb) + chord_error(i, c.a, c.b));
        continue;
      }
      const Point pm = place(mid, value(i, mid));
      r = std::fmin(r, length(q.x - pm.x, q.y - pm.y));
      const Chord halves[2] = {{c.a, mid, c.pa, pm, c.depth + 1},
                               {mid, c.b, pm, c.pb, c.depth + 1}};
      for (const Chord& h : halves) {
        const double d = segment_distance(q, h.pa, h.pb);
        const double e = chord_error(i, h.a, h.b);
        if (d - e >= r) continue;
        if (e <= kChordError || h.depth >= kDeepest) {
          r = std::fmin(r, d + e);
        } else {
          stack[top++] = h;
        }
      }
    }
  }

  const DataCurve& d_;
  const Point* placed_;
  double ax_, ay_;
};

// One drawn curve, its point and speed at t.
struct Bezier {
  Point a, b, c;
  Point at(double t) const {
    const double u = 1 - t;
    return {u * u * a.x + 2 * u * t * b.x + t * t * c.x,
            u * u * a.y + 2 * u * t * b.y + t * t * c.y};
  }
  double speed(double t) const {
    const double u = 1 - t;
    return 2 * length((b.x - a.x) * u + (c.x - b.x) * t,
                      (b.y - a.y) * u + (c.y - b.y) * t);
  }
};

// A stretch of a drawn curve: its ends' parameters, distances and speeds.
struct Stretch {
  double t0, t1, g0, g1, v0, v1;
  // The curve's length over the stretch is at most the trapezoid of its
  // speeds (the speed of a quadratic Bezier is convex in t), and the
  // distance changes no faster than the point moves.
  double length() const { return (v0 + v1) / 2 * (t1 - t0); }
  double highest() const { return (g0 + g1 + length()) / 2; }
};

bool drawable(const tex::Curve& c) {
  return c.drawn && std::all_of(c.v, c.v + 6, [](const tex::Coordinate& v) {
           return v.finite();
         });
}

Bezier bezier_of(const tex::Curve& c) {
  return {{c.v[0].value(), c.v[1].value()},
          {c.v[2].value(), c.v[3].value()},
          {c.v[4].value(), c.v[5].value()}};
}

// Searches curve j for its farthest point: every stretch whose highest
// possible distance exceeds `floor` (the limit, or the largest found so
// far) is split. Returns true when a point beyond `limit` was found.
bool search_curve(const Reference& ref, const tex::Picture& picture,
                  std::size_t j, double limit, Departure& best) {
  const Bezier z = bezier_of(picture.curves[j]);
  const auto note = [&](double t, double g) {
    if (!best.found || g > best.distance) best = {true, g, j, z.at(t)};
    return g > limit;
  };
  const double g0 = ref.distance(z.a), g1 = ref.distance(z.c);
  if (note(0.0, g0) || note(1.0, g1)) return true;
  const bool exact = !std::isfinite(limit);
  // Depth first, each stretch split in two: the stack holds at most one
  // stretch a level more than the levels. A stretch ends at kSearchError of
  // length, and a curve of fields below 10^6 moves less than 10^7 units
  // over t from 0 to 1: within 40 levels.
  std::array<Stretch, 64> stack;
  std::size_t top = 0;
  stack[top++] = {0.0, 1.0, g0, g1, z.speed(0.0), z.speed(1.0)};
  while (top > 0) {
    const Stretch s = stack[--top];
    const double floor = exact ? best.distance + kSearchError : limit;
    if (s.highest() <= floor || s.length() <= kSearchError) continue;
    const double tm = s.t0 + (s.t1 - s.t0) / 2;
    if (!(s.t0 < tm && tm < s.t1)) continue;
    const double gm = ref.distance(z.at(tm));
    if (note(tm, gm)) return true;
    const double vm = z.speed(tm);
    // The farther half first: it raises the floor of the other soonest.
    const Stretch left{s.t0, tm, s.g0, gm, s.v0, vm};
    const Stretch right{tm, s.t1, gm, s.g1, vm, s.v1};
    const bool left_first = left.highest() > right.highest();
    if (top + 2 > stack.size()) {
      // Never met (see above); the highest bound keeps the answer sound.
      if (note(tm, s.highest())) return true;
      continue;
    }
    stack[top++] = left_first ? right : left;
    stack[top++] = left_first ? left : right;
  }
  return false;
}

}  // namespace

const char* const kNotAscending =
    "the points' x do not ascend, and zarn fits no spline to them";

const char* data_curve_fault(const DataCurve& d) {
  if (d.n < 2 || !d.placed ||
      d.placed->size() != static_cast<std::size_t>(d.n)) {
    return "fewer than two points";
  }
  for (int i = 0; i < d.n; ++i) {
    if (!std::isfinite(d.x[i]) || !std::isfinite(d.y[i]) ||
        !std::isfinite(d.m[i])) {
      return "a point, or zarn's spline through the points, is not finite";
    }
    const Point p = (*d.placed)[static_cast<std::size_t>(i)];
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      return "a point is not finite once placed";
    }
    if (i > 0 && !(d.x[i - 1] < d.x[i])) return kNotAscending;
  }
  return "";
}

Departure largest_departure(const tex::Picture& picture, const DataCurve& data,
                            double limit, std::size_t first) {
  Departure best;
  const std::size_t n = picture.curves.size();
  if (n == 0) return best;
  const Reference ref(data);
  if (first >= n) first = 0;
  const auto each = [&](auto&& f) {
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t j = (first + k) % n;
      if (drawable(picture.curves[j]) && f(j)) return true;
    }
    return false;
  };
  if (std::isfinite(limit)) {
    // A spike or a hook is farthest near the middle of its curve: the
    // middles first, so that a plan that fails most often fails at once.
    if (each([&](std::size_t j) {
          const Point mid = bezier_of(picture.curves[j]).at(0.5);
          const double g = ref.distance(mid);
          if (g <= limit) return false;
          best = {true, g, j, mid};
          return true;
        })) {
      return best;
    }
  }
  Departure found;
  each([&](std::size_t j) {
    return search_curve(ref, picture, j, limit, found);
  });
  return found;
}

}  // namespace measure
