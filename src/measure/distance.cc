#include "measure/distance.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace measure {
namespace {

// The value of k3 t^3 + k2 t^2 + k1 t + k0.
double cubic(const double k[4], double t) {
  return ((k[3] * t + k[2]) * t + k[1]) * t + k[0];
}

// A root of the cubic in [lo, hi], where its signs at the ends differ:
// Newton's steps from the middle, each kept inside the bracket that still
// holds the change of sign (a step that would leave it bisects instead),
// until a step moves t by less than 1e-15. The squared distance is flat at
// its least, so t to that precision gives it to the last bit.
double root(const double k[4], double lo, double hi) {
  const bool rising = cubic(k, lo) < 0;
  double t = lo + (hi - lo) / 2;
  for (int i = 0; i < 100; ++i) {
    const double f = cubic(k, t);
    if (f == 0.0) break;
    if ((f < 0) == rising) {
      lo = t;
    } else {
      hi = t;
    }
    const double slope = (3 * k[3] * t + 2 * k[2]) * t + k[1];
    double next = t - f / slope;
    if (!(next > lo && next < hi)) next = lo + (hi - lo) / 2;
    const bool settled = std::fabs(next - t) < 1e-15 || !(lo < next);
    t = next;
    if (settled) break;
  }
  return t;
}

// No point of the hull from lo to hi is nearer to p than its box.
double box_distance(double x_lo, double x_hi, double y_lo, double y_hi,
                    Point p) {
  const double dx = std::fmax(0.0, std::fmax(x_lo - p.x, p.x - x_hi));
  const double dy = std::fmax(0.0, std::fmax(y_lo - p.y, p.y - y_hi));
  return std::sqrt(dx * dx + dy * dy);
}

// The distance from q to the straight stretch from a to b.
double stretch_distance(Point q, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double qx = q.x - a.x, qy = q.y - a.y;
  const double d2 = dx * dx + dy * dy;
  const double t =
      d2 > 0.0 ? std::fmin(1.0, std::fmax(0.0, (qx * dx + qy * dy) / d2)) : 0.0;
  const double ex = qx - t * dx, ey = qy - t * dy;
  return std::sqrt(ex * ex + ey * ey);
}

// A hull across more buckets than this is met by every point instead.
constexpr std::size_t kWidest = 64;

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
      best = std::fmin(best, squared(root(k, lo, hi)));
    }
  }
  if (std::isnan(mx + my + ex + ey + qx + qy)) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  return std::sqrt(best);
}

bool straight_stretch(const tex::Curve& c, Point& from, Point& to) {
  const std::int64_t ex = c.v[2].tenths - c.v[0].tenths;
  const std::int64_t ey = c.v[3].tenths - c.v[1].tenths;
  const std::int64_t fx = c.v[4].tenths - c.v[0].tenths;
  const std::int64_t fy = c.v[5].tenths - c.v[1].tenths;
  if (ex * fy - ey * fx != 0) return false;
  // The curve goes 2t(1 - t) sigma + t^2 of the way from a to c along
  // their line, sigma being b's way (from a towards b where a and c meet:
  // 2t(1 - t) of it).
  const Point a{c.v[0].value(), c.v[1].value()};
  const Point b{c.v[2].value(), c.v[3].value()};
  const Point e{c.v[4].value(), c.v[5].value()};
  const bool ends_apart = fx != 0 || fy != 0;
  const Point u =
      ends_apart ? Point{e.x - a.x, e.y - a.y} : Point{b.x - a.x, b.y - a.y};
  const double uu = u.x * u.x + u.y * u.y;
  const double sigma =
      ends_apart ? ((b.x - a.x) * u.x + (b.y - a.y) * u.y) / uu : 1.0;
  const double end = ends_apart ? 1.0 : 0.0;
  double lo = std::fmin(0.0, end), hi = std::fmax(0.0, end);
  // s'(t) = 2 sigma + 2t (end - 2 sigma): its zero, where it turns.
  const double turn = 2 * sigma - end;
  if (turn != 0.0) {
    const double t = sigma / turn;
    if (t > 0.0 && t < 1.0) {
      const double at = 2 * t * (1 - t) * sigma + t * t * end;
      lo = std::fmin(lo, at);
      hi = std::fmax(hi, at);
    }
  }
  if (!(uu > 0.0)) lo = hi = 0.0;  // all three at one point
  from = {a.x + lo * u.x, a.y + lo * u.y};
  to = {a.x + hi * u.x, a.y + hi * u.y};
  return true;
}

double retrace(const tex::Curve& c) {
  const Point a{c.v[0].value(), c.v[1].value()};
  const Point b{c.v[2].value(), c.v[3].value()};
  const Point e{c.v[4].value(), c.v[5].value()};
  const double ux = e.x - a.x, uy = e.y - a.y;
  const double chord = std::sqrt(ux * ux + uy * uy);
  if (!(chord > 0.0)) return 0.0;
  // The projection goes 2t(1 - t) sigma + t^2 of the chord from a: it
  // turns at t = sigma / (2 sigma - 1) where that lies in (0, 1).
  const double sigma = ((b.x - a.x) * ux + (b.y - a.y) * uy) / (chord * chord);
  const double turn = 2 * sigma - 1;
  if (turn == 0.0) return 0.0;
  const double t = sigma / turn;
  if (!(t > 0.0 && t < 1.0)) return 0.0;
  const double at = 2 * t * (1 - t) * sigma + t * t;
  const double back = (at > 1.0 ? at - 1.0 : at < 0.0 ? -at : 0.0) * chord;
  // Half the control point's offset from the line: the curve's farthest.
  const double off = std::fabs((b.x - a.x) * uy - (b.y - a.y) * ux) / chord / 2;
  return off <= 0.1 || off <= back / 20 ? back : 0.0;
}

double record_distance(Point p, const tex::Curve& c) {
  Point from, to;
  if (straight_stretch(c, from, to)) return stretch_distance(p, from, to);
  return bezier_distance(p, {c.v[0].value(), c.v[1].value()},
                         {c.v[2].value(), c.v[3].value()},
                         {c.v[4].value(), c.v[5].value()});
}

DrawnCurves::DrawnCurves(const tex::Picture& picture) {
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
    s.straight = straight_stretch(c, s.from, s.to);
    segments_.push_back(s);
  }
  if (segments_.empty()) return;
  // As many buckets as curves, over the x the hulls span.
  double lo = segments_[0].x_lo, hi = segments_[0].x_hi;
  for (const Segment& s : segments_) {
    lo = std::fmin(lo, s.x_lo);
    hi = std::fmax(hi, s.x_hi);
  }
  const std::size_t buckets = segments_.size();
  lo_ = lo;
  width_ = (hi - lo) / static_cast<double>(buckets);
  const auto bucket = [&](double x) {
    if (!(width_ > 0.0)) return std::size_t{0};
    const double k = std::floor((x - lo_) / width_);
    return static_cast<std::size_t>(
        std::fmin(static_cast<double>(buckets - 1), std::fmax(0.0, k)));
  };
  start_.assign(buckets + 1, 0);
  for (std::size_t i = 0; i < segments_.size(); ++i) {
    const std::size_t a = bucket(segments_[i].x_lo);
    const std::size_t b = bucket(segments_[i].x_hi);
    if (b - a >= kWidest) continue;
    for (std::size_t k = a; k <= b; ++k) ++start_[k + 1];
  }
  for (std::size_t k = 0; k < buckets; ++k) start_[k + 1] += start_[k];
  in_.resize(start_[buckets]);
  std::vector<std::size_t> fill(start_.begin(), start_.end() - 1);
  for (std::size_t i = 0; i < segments_.size(); ++i) {
    const std::size_t a = bucket(segments_[i].x_lo);
    const std::size_t b = bucket(segments_[i].x_hi);
    if (b - a >= kWidest) {
      wide_.push_back(i);
      continue;
    }
    for (std::size_t k = a; k <= b; ++k) in_[fill[k]++] = i;
  }
  seen_.assign(segments_.size(), 0);
}

DrawnCurves::Nearest DrawnCurves::nearest(Point p) const {
  ++query_;
  double best = HUGE_VAL;
  std::size_t at = segments_.size();  // the index of the nearest segment
  const auto meet = [&](std::size_t i) {
    if (seen_[i] == query_) return;
    seen_[i] = query_;
    const Segment& s = segments_[i];
    if (box_distance(s.x_lo, s.x_hi, s.y_lo, s.y_hi, p) > best) return;
    const double d = distance_to(i, p);
    if (d < best || (d == best && i < at)) {
      best = d;
      at = i;
    }
  };
  const auto meet_bucket = [&](std::size_t k) {
    for (std::size_t e = start_[k]; e < start_[k + 1]; ++e) meet(in_[e]);
  };
  const std::size_t buckets = start_.size() - 1;
  // p's bucket, then outward while a bucket may hold a nearer curve.
  double place = width_ > 0.0 ? std::floor((p.x - lo_) / width_) : 0.0;
  place = std::fmin(static_cast<double>(buckets - 1), std::fmax(0.0, place));
  const auto k = static_cast<std::size_t>(place);
  meet_bucket(k);
  for (std::size_t r = 1; r < buckets; ++r) {
    const bool left =
        r <= k && p.x - (lo_ + static_cast<double>(k - r + 1) * width_) <= best;
    const bool right =
        k + r < buckets &&
        (lo_ + static_cast<double>(k + r) * width_) - p.x <= best;
    if (!left && !right) break;
    if (left) meet_bucket(k - r);
    if (right) meet_bucket(k + r);
  }
  for (std::size_t i : wide_) meet(i);
  return {best, segments_[at].curve, at};
}

double DrawnCurves::distance_to(std::size_t drawn, Point p) const {
  const Segment& s = segments_[drawn];
  return s.straight ? stretch_distance(p, s.from, s.to)
                    : bezier_distance(p, s.a, s.b, s.c);
}

Largest largest_distance(const std::vector<Point>& placed,
                         const tex::Picture& picture) {
  Largest largest;
  const DrawnCurves curves(picture);
  if (curves.empty()) return largest;
  std::size_t last = 0;  // the curve nearest to the point measured last
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Point p = placed[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    // A point no farther than the largest from some curve (most often the
    // one nearest to the point before) is no farther from the nearest:
    // it changes nothing, and the search for its nearest is spared.
    if (largest.found && curves.distance_to(last, p) <= largest.distance) {
      continue;
    }
    const DrawnCurves::Nearest n = curves.nearest(p);
    last = n.drawn;
    if (!largest.found || n.distance > largest.distance) {
      largest = {true, n.distance, i, n.curve};
    }
  }
  return largest;
}

}  // namespace measure
