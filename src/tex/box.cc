#include "tex/box.h"

#include <cmath>

namespace tex {
namespace {

// Exact positions in 1/20000 unit: a coordinate of one decimal and the
// radius of a disc whose diameter has four are both whole numbers there.
constexpr std::int64_t kSteps = 20000;
// Data points farther out than this are held at it: no box of the picture
// environment can be that large anyway. In steps, and as the difference of
// two such positions, it stays within 64 bits.
constexpr double kFarthest = 1e14;
static_assert(kFarthest * kSteps * 2 < 9.2e18, "positions in steps overflow");

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  return a / b - (a % b != 0 && a < 0 ? 1 : 0);
}
std::int64_t ceil_div(std::int64_t a, std::int64_t b) {
  return a / b + (a % b != 0 && a > 0 ? 1 : 0);
}

// Widens to hold [lo, hi] x [bottom, top], given in steps.
void add_steps(Box& box, std::int64_t lo, std::int64_t hi, std::int64_t bottom,
               std::int64_t top) {
  box.x.add(floor_div(lo, kSteps));
  box.x.add(ceil_div(hi, kSteps));
  box.y.add(floor_div(bottom, kSteps));
  box.y.add(ceil_div(top, kSteps));
}

std::int64_t steps(const Coordinate& c) { return c.tenths * (kSteps / 10); }

}  // namespace

void Box::add(double px, double py) {
  if (!std::isfinite(px) || !std::isfinite(py)) return;
  px = std::fmax(-kFarthest, std::fmin(kFarthest, px));
  py = std::fmax(-kFarthest, std::fmin(kFarthest, py));
  const auto lo = static_cast<std::int64_t>(std::floor(px));
  const auto hi = static_cast<std::int64_t>(std::ceil(px));
  const auto bottom = static_cast<std::int64_t>(std::floor(py));
  const auto top = static_cast<std::int64_t>(std::ceil(py));
  add_steps(*this, lo * kSteps, hi * kSteps, bottom * kSteps, top * kSteps);
}

std::string Box::line() const {
  return "\\begin{picture}(" + std::to_string(x.size()) + "," +
         std::to_string(y.size()) + ")(" + std::to_string(empty() ? 0 : x.lo) +
         "," + std::to_string(empty() ? 0 : y.lo) + ")";
}

Box picture_box(const Picture& picture) {
  Box box;
  for (const Curve& c : picture.curves) {
    if (!c.drawn) continue;
    for (int i = 0; i < 6; i += 2) {
      const Coordinate& x = c.v[i];
      const Coordinate& y = c.v[i + 1];
      if (!x.finite() || !y.finite()) continue;
      add_steps(box, steps(x), steps(x), steps(y), steps(y));
    }
  }
  for (const Marker& m : picture.markers) {
    if (!m.drawn || !m.v[0].finite() || !m.v[1].finite()) continue;
    // The diameter in ten-thousandths is the radius in steps.
    const std::int64_t r = m.diameter;
    add_steps(box, steps(m.v[0]) - r, steps(m.v[0]) + r, steps(m.v[1]) - r,
              steps(m.v[1]) + r);
  }
  return box;
}

}  // namespace tex
