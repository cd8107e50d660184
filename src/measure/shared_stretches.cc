#include "measure/detail/shared_stretches.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <tuple>

namespace measure {
namespace detail {
namespace {

// Tenths of at most this size keep the line's integer arithmetic exact.
constexpr std::int64_t kLargestTenths = std::int64_t{1} << 30;

// A straight curve on its line: the line as integers (its direction in
// lowest terms, pointing to larger x or, upright, to larger y, and the
// offset dx * y - dy * x of its points, in tenths) and its stretch along
// the direction.
struct OnLine {
  std::int64_t dx, dy, offset;
  double lo, hi;  // along the direction's unit vector
  Point from, to;
  std::size_t curve;
};

bool on_line(const tex::Curve& c, std::size_t j, OnLine& e) {
  if (!straight_stretch(c, e.from, e.to)) return false;
  for (const tex::Coordinate& v : c.v) {
    if (std::llabs(v.tenths) > kLargestTenths) return false;
  }
  std::int64_t dx = c.v[4].tenths - c.v[0].tenths;
  std::int64_t dy = c.v[5].tenths - c.v[1].tenths;
  if (dx == 0 && dy == 0) {
    dx = c.v[2].tenths - c.v[0].tenths;
    dy = c.v[3].tenths - c.v[1].tenths;
  }
  if (dx == 0 && dy == 0) return false;  // all three at one point
  const std::int64_t g = std::gcd(dx, dy);
  dx /= g;
  dy /= g;
  if (dx < 0 || (dx == 0 && dy < 0)) {
    dx = -dx;
    dy = -dy;
  }
  e.dx = dx;
  e.dy = dy;
  e.offset = dx * c.v[1].tenths - dy * c.v[0].tenths;
  const double norm =
      std::hypot(static_cast<double>(dx), static_cast<double>(dy));
  const double ux = static_cast<double>(dx) / norm;
  const double uy = static_cast<double>(dy) / norm;
  e.lo = e.from.x * ux + e.from.y * uy;
  e.hi = e.to.x * ux + e.to.y * uy;
  if (e.lo > e.hi) {
    std::swap(e.lo, e.hi);
    std::swap(e.from, e.to);
  }
  e.curve = j;
  return true;
}

bool same_line(const OnLine& a, const OnLine& b) {
  return a.dx == b.dx && a.dy == b.dy && a.offset == b.offset;
}

}  // namespace

std::size_t SharedStretch::curve_at(double t) const {
  constexpr double kSlack = 1e-9;
  std::size_t nearest = members.front().curve;
  double off = HUGE_VAL;
  for (const Member& m : members) {
    const double d = std::fmax(0.0, std::fmax(m.lo - t, t - m.hi));
    if (d <= kSlack) return m.curve;
    if (d < off) {
      off = d;
      nearest = m.curve;
    }
  }
  return nearest;
}

std::vector<SharedStretch> shared_stretches(
    const tex::Picture& picture, const std::vector<std::size_t>& drawable) {
  std::vector<OnLine> lines;
  for (std::size_t j : drawable) {
    OnLine e;
    if (on_line(picture.curves[j], j, e)) lines.push_back(e);
  }
  std::sort(lines.begin(), lines.end(), [](const OnLine& a, const OnLine& b) {
    return std::tie(a.dx, a.dy, a.offset, a.lo, a.curve) <
           std::tie(b.dx, b.dy, b.offset, b.lo, b.curve);
  });
  std::vector<SharedStretch> shared;
  for (std::size_t i = 0; i < lines.size();) {
    // The run of stretches from i that overlap or touch, in order of lo.
    std::size_t last = i;
    double hi = lines[i].hi;
    Point to = lines[i].to;
    while (last + 1 < lines.size() && same_line(lines[i], lines[last + 1]) &&
           lines[last + 1].lo <= hi) {
      ++last;
      if (lines[last].hi > hi) {
        hi = lines[last].hi;
        to = lines[last].to;
      }
    }
    const double lo = lines[i].lo, span = hi - lo;
    if (last > i && span > 0.0) {
      SharedStretch s{lines[i].from, to, {}};
      for (std::size_t k = i; k <= last; ++k) {
        s.members.push_back({lines[k].curve, (lines[k].lo - lo) / span,
                             (lines[k].hi - lo) / span});
      }
      std::sort(
          s.members.begin(), s.members.end(),
          [](const SharedStretch::Member& a, const SharedStretch::Member& b) {
            return a.curve < b.curve;
          });
      shared.push_back(std::move(s));
    }
    i = last + 1;
  }
  return shared;
}

}  // namespace detail
}  // namespace measure
