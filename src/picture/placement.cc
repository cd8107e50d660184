#include "picture/placement.h"

#include <cmath>

namespace picture {
namespace {

constexpr double pi = 3.141592653589793;

// A point in picture units.
struct Point {
  double x, y;
};

// The scaled pair (x, y) turned about the origin; both new values come from
// the scaled pair.
Point rotate(const Rotation& rotation, double x, double y) {
  return {rotation.cosa * x - rotation.sina * y,
          rotation.sina * x + rotation.cosa * y};
}

}  // namespace

Rotation setrot(double angle) {
  Rotation r;
  // The product with pi first, the division second: the rounding of rad
  // depends on it.
  r.rad = (angle * pi) / 180.0;
  r.cosa = std::cos(r.rad);
  r.sina = std::sin(r.rad);
  return r;
}

void place(int j, const double xg[], const double sg[], const double bx[],
           const double by[], const Settings& settings,
           const Rotation& rotation, double pxy[6]) {
  const int a = j - 1;  // start point and control point of segment j
  const int c = j;      // end point: the start point of segment j + 1
  // Scale, rotate, shift, each step on the values of the step before. They
  // are held in locals and pxy is written once at the end: pxy might alias
  // the settings or the rotation as far as the compiler knows, so storing
  // each step there would make it read them all again.
  const Point start =
      rotate(rotation, settings.xmult * xg[a], settings.ymult * sg[a]);
  const Point control =
      rotate(rotation, settings.xmult * bx[a], settings.ymult * by[a]);
  const Point end =
      rotate(rotation, settings.xmult * xg[c], settings.ymult * sg[c]);
  pxy[0] = start.x + settings.shift;
  pxy[1] = start.y;
  pxy[2] = control.x + settings.shift;
  pxy[3] = control.y;
  pxy[4] = end.x + settings.shift;
  pxy[5] = end.y;
}

}  // namespace picture
