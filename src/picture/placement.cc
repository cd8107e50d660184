#include "picture/placement.h"

#include <cmath>

namespace picture {
namespace {

constexpr double pi = 3.141592653589793;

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
  double start_x, start_y, control_x, control_y, end_x, end_y;
  scale_and_turn(xg[a], sg[a], settings, rotation, start_x, start_y);
  scale_and_turn(bx[a], by[a], settings, rotation, control_x, control_y);
  scale_and_turn(xg[c], sg[c], settings, rotation, end_x, end_y);
  pxy[0] = start_x + settings.shift;
  pxy[1] = start_y;
  pxy[2] = control_x + settings.shift;
  pxy[3] = control_y;
  pxy[4] = end_x + settings.shift;
  pxy[5] = end_y;
}

}  // namespace picture
