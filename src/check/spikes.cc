#include "check/spikes.h"

#include <cmath>
#include <cstdint>

namespace check {

Spike spike(const Curve& c) {
  Spike s;
  for (const Coordinate& v : c.v) {
    if (!v.finite()) return s;
  }
  // In tenths of a unit every product is exact: fields of seven digits.
  const std::int64_t dx = c.v[4].tenths - c.v[0].tenths;
  const std::int64_t dy = c.v[5].tenths - c.v[1].tenths;
  const std::int64_t ex = c.v[2].tenths - c.v[0].tenths;
  const std::int64_t ey = c.v[3].tenths - c.v[1].tenths;
  const std::int64_t apart2 = dx * dx + dy * dy;
  s.apart = std::sqrt(static_cast<double>(apart2)) / 10.0;
  if (apart2 == 0) {
    s.off = std::sqrt(static_cast<double>(ex * ex + ey * ey)) / 10.0;
    s.spike = ex != 0 || ey != 0;
    return s;
  }
  // Distance to the line = |cross| / apart; farther than apart when
  // |cross| > apart^2.
  std::int64_t cross = dx * ey - dy * ex;
  if (cross < 0) cross = -cross;
  s.off = static_cast<double>(cross) / std::sqrt(static_cast<double>(apart2)) /
          10.0;
  s.spike = cross > apart2;
  return s;
}

}  // namespace check
