#include "measure/departure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "measure/detail/shared_stretches.h"
#include "measure/detail/spline_piece.h"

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

// The distance from q to the straight segment from a to b, and in `t`
// where along it (0 at a, 1 at b) its nearest point lies.
double segment_distance(Point q, Point a, Point b, double& t) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double qx = q.x - a.x, qy = q.y - a.y;
  const double d2 = dx * dx + dy * dy;
  t = d2 > 0.0 ? (qx * dx + qy * dy) / d2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return length(qx - t * dx, qy - t * dy);
}

// A point of the spline near a point of a drawn curve: its physical x and
// its distance, no less than the distance to the data's curve.
struct Foot {
  double x = 0.0, distance = HUGE_VAL;
};

// The data's curve as a measure of distance: the nearest of its polyline
// and its spline to a point, the spline held by chords whose error bound
// is below kChordError.
class Reference {
 public:
  explicit Reference(const DataCurve& d)
      : d_(d),
        placed_(d.placed->data()),
        ax_(std::fabs(d.settings.xmult)),
        ay_(std::fabs(d.settings.ymult)),
        curls_(d.curls) {}

  /// The distance from q to the data's curve (an upper bound within
  /// kChordError of it), and in `foot` a point of the spline near q; where
  /// it is beyond `cap`, only some distance beyond the cap (the curve is
  /// looked at only within the cap of q).
  double distance(Point q, Foot& foot, double cap = HUGE_VAL) const {
    const int last = d_.n - 2;  // the last interval
    // Any point of the data's curve within r of q lies at a physical x
    // within r / |xmult| of q's: the placement scales x by xmult, then
    // turns, which keeps lengths.
    const double u = measure::physical_x(d_, q);
    const bool bounded = ax_ > 0.0 && std::isfinite(u);
    const int k = bounded ? interval(u) : 0;
    Search s;
    visit(k, q, s);
    for (int i = k - 1; i >= 0; --i) {
      if (bounded && d_.x[i + 1] < u - std::fmin(s.r, cap) / ax_) break;
      visit(i, q, s);
    }
    for (int i = k + 1; i <= last; ++i) {
      if (bounded && d_.x[i] > u + std::fmin(s.r, cap) / ax_) break;
      visit(i, q, s);
    }
    const Point p = place(s.foot_x, value(s.foot_interval, s.foot_x));
    foot = {s.foot_x, length(q.x - p.x, q.y - p.y)};
    return s.r;
  }

  /// How far, placed, the spline between physical x = a and b can lie
  /// from the straight line between its points there: (b - a)^2 / 8 times
  /// its largest second derivative there (at a, at b or at a knot between),
  /// times |ymult|.
  double bow(double a, double b) const {
    if (a > b) std::swap(a, b);
    const int i = interval(a), j = interval(b);
    double curl = std::fmax(std::fabs(second_derivative(i, a)),
                            std::fabs(second_derivative(j, b)));
    if (j > i) curl = std::fmax(curl, largest_curl(i + 1, j));
    return ay_ * (b - a) * (b - a) / 8.0 * curl;
  }

 private:
  struct Chord {
    double a, b;  // physical x of its ends
    Point pa, pb;
    int depth;
  };

  // The distance found so far and the point of the spline that comes
  // nearest (the interval and physical x).
  struct Search {
    double r = HUGE_VAL;
    double foot_distance = HUGE_VAL;
    int foot_interval = 0;
    double foot_x = 0.0;
    void take_foot(double d, int i, double x) {
      if (d < foot_distance) {
        foot_distance = d;
        foot_interval = i;
        foot_x = x;
      }
    }
  };

  int interval(double u) const { return detail::interval_of(d_, u); }

  Point place(double x, double y) const {
    const picture::Rotation& r = d_.rotation;
    const double sx = d_.settings.xmult * x, sy = d_.settings.ymult * y;
    return {r.cosa * sx - r.sina * sy + d_.settings.shift,
            r.sina * sx + r.cosa * sy};
  }

  // The spline on interval i at physical x, as zarn's spline evaluates it.
  double value(int i, double x) const {
    return detail::SplinePiece(d_, i).value(x);
  }

  // The largest |M| of the knots i to j (i <= j), from the data curve's
  // table or one made at the first call.
  double largest_curl(int i, int j) const {
    const auto n = static_cast<std::size_t>(d_.n);
    if (curls_ == nullptr) {
      own_curls_ = curl_table(d_.m, d_.n);
      curls_ = &own_curls_;
    }
    const std::vector<double>& curls = *curls_;
    const auto count = static_cast<std::size_t>(j - i + 1);
    std::size_t level = 0;
    while ((std::size_t{2} << level) <= count) ++level;
    const std::size_t row = level * n, run = std::size_t{1} << level;
    return std::fmax(curls[row + static_cast<std::size_t>(i)],
                     curls[row + static_cast<std::size_t>(j) + 1 - run]);
  }

  // The spline's second derivative on interval i at physical x: linear
  // between the knots.
  double second_derivative(int i, double x) const {
    const double xi = d_.x[i], hi = d_.x[i + 1] - xi;
    return d_.m[i] + (d_.m[i + 1] - d_.m[i]) / hi * (x - xi);
  }

  // How far, placed, the spline on [a, b] of interval i can lie from its
  // chord: (b - a)^2 / 8 times its largest second derivative there, times
  // |ymult|.
  double chord_error(int i, double a, double b) const {
    const double curl = std::fmax(std::fabs(second_derivative(i, a)),
                                  std::fabs(second_derivative(i, b)));
    return ay_ * (b - a) * (b - a) / 8.0 * curl;
  }

  // Lowers s.r to the distance from q to interval i's polyline segment
  // and, where that may be nearer, to its spline.
  void visit(int i, Point q, Search& s) const {
    const Point pa = placed_[i], pb = placed_[i + 1];
    double t = 0.0;
    const double chord = segment_distance(q, pa, pb, t);
    const double xi = d_.x[i], xi1 = d_.x[i + 1];
    s.r = std::fmin(s.r, chord);
    const double error = chord_error(i, xi, xi1);
    s.take_foot(chord + error, i, xi + (xi1 - xi) * t);
    if (error <= kChordError || chord - error >= s.r) return;
    std::array<Chord, 2 * kDeepest + 2> stack;
    std::size_t top = 0;
    stack[top++] = {xi, xi1, pa, pb, 0};
    // A chord whose error bound is small enough stands for its spline.
    const auto stand = [&](const Chord& c, double d, double e, double at) {
      s.r = std::fmin(s.r, d + e);
      s.take_foot(d + e, i, c.a + (c.b - c.a) * at);
    };
    while (top > 0) {
      const Chord c = stack[--top];
      const double mid = c.a + (c.b - c.a) / 2;
      if (!(c.a < mid && mid < c.b)) {
        // No double between its ends: the chord with its bound stands.
        const double d = segment_distance(q, c.pa, c.pb, t);
        stand(c, d, chord_error(i, c.a, c.b), t);
        continue;
      }
      const Point pm = place(mid, value(i, mid));
      const double dm = length(q.x - pm.x, q.y - pm.y);
      s.r = std::fmin(s.r, dm);
      s.take_foot(dm, i, mid);
      const Chord halves[2] = {{c.a, mid, c.pa, pm, c.depth + 1},
                               {mid, c.b, pm, c.pb, c.depth + 1}};
      for (const Chord& h : halves) {
        const double d = segment_distance(q, h.pa, h.pb, t);
        const double e = chord_error(i, h.a, h.b);
        if (d - e >= s.r) continue;
        if (e <= kChordError || h.depth >= kDeepest) {
          stand(h, d, e, t);
        } else {
          stack[top++] = h;
        }
      }
    }
  }

  const DataCurve& d_;
  const Point* placed_;
  double ax_, ay_;
  mutable const std::vector<double>* curls_;  // see largest_curl
  mutable std::vector<double> own_curls_;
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
  // How far the curve over a stretch of dt can lie from the chord of that
  // stretch: a quarter of its second difference times dt^2.
  double bow(double dt) const {
    return length(a.x - 2 * b.x + c.x, a.y - 2 * b.y + c.y) * dt * dt / 4;
  }
};

// A point of a drawn curve: its parameter, distance, speed and a point of
// the spline near it.
struct Probe {
  double t, g, v;
  Foot foot;
};

// A stretch of a drawn curve between two probes.
struct Stretch {
  Probe p0, p1;
  // The curve's length over the stretch is at most the trapezoid of its
  // speeds (the speed of a quadratic Bezier is convex in t).
  double length() const { return (p0.v + p1.v) / 2 * (p1.t - p0.t); }
  // The most that the distance can reach inside: the distance changes no
  // faster than the point moves; and the stretch lies within its bow of
  // its chord, as the spline between the feet lies within its own bow of
  // theirs, so that no point is farther than the farther foot plus both
  // bows (the chords' points at one fraction lie no farther apart than
  // their ends).
  double highest(const Reference& ref, const Bezier& z) const {
    const double moving = (p0.g + p1.g + length()) / 2;
    const double flat = std::fmax(p0.foot.distance, p1.foot.distance) +
                        z.bow(p1.t - p0.t) + ref.bow(p0.foot.x, p1.foot.x);
    return std::fmin(moving, flat);
  }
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

// Takes the point at of curve j at distance g as the farthest where it is:
// ties go to the first curve.
void take_farthest(double g, std::size_t j, Point at, Departure& best) {
  if (!best.found || g > best.distance ||
      (g == best.distance && j < best.curve)) {
    best = {true, g, j, at};
  }
}

// Searches the drawn curve z for its farthest point, the point at t being
// of curve curve_at(t): every stretch whose highest possible distance
// exceeds `floor` (the limit, or the largest found so far) is split.
// Returns true when a point beyond `stop` (the limit, where there is one)
// was found.
template <typename CurveAt>
bool search_curve(const Reference& ref, const Bezier& z, CurveAt curve_at,
                  double limit, double stop, Departure& best) {
  const auto probe = [&](double t) {
    Probe p{t, 0.0, z.speed(t), {}};
    const Point at = z.at(t);
    // With a limit a point beyond it ends the search, however far.
    p.g = ref.distance(at, p.foot, limit);
    if (!best.found || p.g >= best.distance) {
      take_farthest(p.g, curve_at(t), at, best);
    }
    return p;
  };
  const Probe start = probe(0.0), end = probe(1.0);
  if (start.g > stop || end.g > stop) return true;
  const bool exact = !std::isfinite(limit);
  // Depth first, each stretch split in two: the stack holds at most one
  // stretch a level more than the levels. A stretch ends at kSearchError of
  // length, and a curve of fields below 10^6 moves less than 10^7 units
  // over t from 0 to 1: within 40 levels.
  std::array<Stretch, 64> stack;
  std::size_t top = 0;
  stack[top++] = {start, end};
  while (top > 0) {
    const Stretch s = stack[--top];
    const double floor = exact ? best.distance + kSearchError : limit;
    const double highest = s.highest(ref, z);
    if (highest <= floor || s.length() <= kSearchError) continue;
    const double tm = s.p0.t + (s.p1.t - s.p0.t) / 2;
    if (!(s.p0.t < tm && tm < s.p1.t)) continue;
    if (top + 2 > stack.size()) {
      // Never met (see above); the highest bound keeps the answer sound.
      if (!best.found || highest > best.distance) {
        best = {true, highest, curve_at(tm), z.at(tm)};
      }
      if (highest > stop) return true;
      continue;
    }
    const Probe mid = probe(tm);
    if (mid.g > stop) return true;
    // The farther half first: it raises the floor of the other soonest.
    const Stretch left{s.p0, mid}, right{mid, s.p1};
    const bool left_first = left.highest(ref, z) > right.highest(ref, z);
    stack[top++] = left_first ? right : left;
    stack[top++] = left_first ? left : right;
  }
  return false;
}

}  // namespace

double physical_x(const DataCurve& d, Point q) {
  const picture::Rotation& r = d.rotation;
  return ((q.x - d.settings.shift) * r.cosa + q.y * r.sina) / d.settings.xmult;
}

std::vector<double> curl_table(const double* m, int n) {
  const auto count = static_cast<std::size_t>(std::max(n, 0));
  std::size_t levels = 1;
  while ((std::size_t{2} << (levels - 1)) <= count) ++levels;
  std::vector<double> curls(levels * count);
  for (std::size_t k = 0; k < count; ++k) curls[k] = std::fabs(m[k]);
  for (std::size_t level = 1, run = 1; level < levels; ++level, run *= 2) {
    const double* from = curls.data() + (level - 1) * count;
    double* to = curls.data() + level * count;
    for (std::size_t k = 0; k < count; ++k) {
      to[k] = k + run < count ? std::fmax(from[k], from[k + run]) : from[k];
    }
  }
  return curls;
}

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

namespace {

// largest_departure with `limit` and `near`, and without a limit ended at
// the first point found beyond `stop`.
Departure search_departure(const tex::Picture& picture, const DataCurve& data,
                           double limit, const Point* near, double stop) {
  Departure best;
  const std::size_t n = picture.curves.size();
  const Reference ref(data);
  std::vector<std::size_t> order;
  for (std::size_t j = 0; j < n; ++j) {
    if (drawable(picture.curves[j])) order.push_back(j);
  }
  if (order.empty()) return best;
  // The curves that pass near `near` (with a limit), then those whose
  // control legs reach farthest beyond their chord: a hook, a spike or a
  // stretch drawn twice strays most, so that a plan that fails most often
  // fails at once, and the largest distance found early spares the search
  // elsewhere.
  const bool limited = std::isfinite(limit);
  std::vector<double> reach(n, 0.0);
  for (std::size_t j : order) {
    const Bezier z = bezier_of(picture.curves[j]);
    reach[j] = length(z.b.x - z.a.x, z.b.y - z.a.y) +
               length(z.c.x - z.b.x, z.c.y - z.b.y) -
               length(z.c.x - z.a.x, z.c.y - z.a.y);
    if (limited && near != nullptr) {
      const double x_lo = std::fmin(z.a.x, std::fmin(z.b.x, z.c.x));
      const double x_hi = std::fmax(z.a.x, std::fmax(z.b.x, z.c.x));
      const double y_lo = std::fmin(z.a.y, std::fmin(z.b.y, z.c.y));
      const double y_hi = std::fmax(z.a.y, std::fmax(z.b.y, z.c.y));
      const bool passes = near->x >= x_lo - limit && near->x <= x_hi + limit &&
                          near->y >= y_lo - limit && near->y <= y_hi + limit;
      if (passes) reach[j] += 1e300;  // before every other, still by reach
    }
  }
  // Only the farthest few are put in order: most plans that fail, fail
  // there, and one that passes is searched whole in any order. The hinted
  // curves come first among them (they are put past every other's reach).
  const auto farther = [&](std::size_t a, std::size_t b) {
    return reach[a] > reach[b] || (reach[a] == reach[b] && a < b);
  };
  const auto few =
      static_cast<std::ptrdiff_t>(std::min<std::size_t>(order.size(), 32));
  std::partial_sort(order.begin(), order.begin() + few, order.end(), farther);
  // Without a limit, the straight curves that share a stretch of one line
  // are searched as that stretch, once: a curve that zarn draws far past
  // its end and back along a straight run covers what its neighbours do.
  std::vector<detail::SharedStretch> shared;
  std::vector<bool> in_shared(n, false);
  if (!limited) {
    shared = detail::shared_stretches(picture, order);
    for (const detail::SharedStretch& s : shared) {
      for (const auto& m : s.members) in_shared[m.curve] = true;
    }
  }
  const auto stretch_bezier = [](const detail::SharedStretch& s) {
    return Bezier{
        s.from, {(s.from.x + s.to.x) / 2, (s.from.y + s.to.y) / 2}, s.to};
  };
  // Without a limit such a curve, farthest near its middle, gives the
  // floor that the search of every curve starts from: the middles first.
  if (!limited) {
    for (const detail::SharedStretch& s : shared) {
      const Point mid = stretch_bezier(s).at(0.5);
      Foot foot;
      take_farthest(ref.distance(mid, foot), s.curve_at(0.5), mid, best);
    }
    for (std::size_t j : order) {
      if (in_shared[j]) continue;
      const Point mid = bezier_of(picture.curves[j]).at(0.5);
      Foot foot;
      take_farthest(ref.distance(mid, foot), j, mid, best);
    }
  }
  if (best.found && best.distance > stop) return best;
  Departure found = best;
  for (const detail::SharedStretch& s : shared) {
    if (search_curve(
            ref, stretch_bezier(s), [&s](double t) { return s.curve_at(t); },
            limit, stop, found)) {
      return found;
    }
  }
  for (std::size_t j : order) {
    if (in_shared[j]) continue;
    if (search_curve(
            ref, bezier_of(picture.curves[j]), [j](double) { return j; }, limit,
            stop, found)) {
      break;
    }
  }
  return found;
}

}  // namespace

Departure largest_departure(const tex::Picture& picture, const DataCurve& data,
                            double limit, const Point* near) {
  return search_departure(picture, data, limit, near, limit);
}

Departure largest_departure_within(const tex::Picture& picture,
                                   const DataCurve& data, double limit) {
  return search_departure(picture, data, HUGE_VAL, nullptr, limit);
}

}  // namespace measure
