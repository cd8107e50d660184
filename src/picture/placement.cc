#include "picture/placement.h"

#include <cmath>

namespace picture {
namespace {

constexpr double pi = 3.141592653589793;

// Turns the scaled pair at p[0], p[1] about the origin; both new values come
// from the scaled pair before either is stored.
void rotate(const Rotation& rotation, double* p) {
  double x = p[0];
  double y = p[1];
  p[0] = rotation.cosa * x - rotation.sina * y;
  p[1] = rotation.sina * x + rotation.cosa * y;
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
  pxy[0] = settings.xmult * xg[a];
  pxy[1] = settings.ymult * sg[a];
  pxy[2] = settings.xmult * bx[a];
  pxy[3] = settings.ymult * by[a];
  pxy[4] = settings.xmult * xg[c];
  pxy[5] = settings.ymult * sg[c];
  rotate(rotation, pxy);
  rotate(rotation, pxy + 2);
  rotate(rotation, pxy + 4);
  pxy[0] += settings.shift;
  pxy[2] += settings.shift;
  pxy[4] += settings.shift;
}

}  // namespace picture
