#include "measure/spikes.h"

#include <cmath>
#include <cstdint>

namespace measure {
namespace {

double length(std::int64_t x, std::int64_t y) {
  return std::sqrt(static_cast<double>(x * x + y * y)) / 10.0;
}

}  // namespace

Spike spike(const tex::Curve& c) {
  Spike s;
  for (const tex::Coordinate& v : c.v) {
    if (!v.finite()) return s;
  }
  // In tenths of a unit every product is exact: fields of seven digits.
  const std::int64_t dx = c.v[4].tenths - c.v[0].tenths;
  const std::int64_t dy = c.v[5].tenths - c.v[1].tenths;
  const std::int64_t ex = c.v[2].tenths - c.v[0].tenths;
  const std::int64_t ey = c.v[3].tenths - c.v[1].tenths;
  const std::int64_t apart2 = dx * dx + dy * dy;
  s.apart = std::sqrt(static_cast<double>(apart2)) / 10.0;
  // Where the control point falls along the chord: before its start, past
  // its end, or beside it.
  const std::int64_t along = dx * ex + dy * ey;
  if (apart2 == 0 || along <= 0) {
    // Nearest to the start (the ends, where they coincide).
    s.off = length(ex, ey);
    s.spike = ex * ex + ey * ey > apart2;
    return s;
  }
  if (along >= apart2) {
    const std::int64_t fx = c.v[2].tenths - c.v[4].tenths;
    const std::int64_t fy = c.v[3].tenths - c.v[5].tenths;
    s.off = length(fx, fy);
    s.spike = fx * fx + fy * fy > apart2;
    return s;
  }
  // Beside the chord: distance = |cross| / apart, farther than apart when
  // |cross| > apart^2.
  std::int64_t cross = dx * ey - dy * ex;
  if (cross < 0) cross = -cross;
  s.off = static_cast<double>(cross) / std::sqrt(static_cast<double>(apart2)) /
          10.0;
  s.spike = cross > apart2;
  return s;
}

}  // namespace measure
