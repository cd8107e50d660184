// Inside the measures: the interval of the data's curve at an x, and zarn's
// natural cubic spline on it, its value and slope as zarn's spline
// evaluates them.
#pragma once

#include <algorithm>

#include "measure/departure.h"

namespace measure {
namespace detail {

/// The interval i (x[i] to x[i+1]) of the data's curve that holds u: the
/// first where u lies before the data, the last where it lies beyond them.
inline int interval_of(const DataCurve& d, double u) {
  const double* at = std::upper_bound(d.x + 1, d.x + d.n - 1, u);
  return static_cast<int>(at - (d.x + 1));
}

/// The cubic on interval i (x[i] to x[i+1]) of the data's curve:
/// y(i) + p t + (M(i)/2) t^2 + (q/6) t^3 at t = x - x(i).
struct SplinePiece {
  double xi, yi, mi, p, q;

  SplinePiece(const DataCurve& d, int i) : xi(d.x[i]), yi(d.y[i]), mi(d.m[i]) {
    const double hi = d.x[i + 1] - xi;
    const double mi1 = d.m[i + 1];
    const double di = (d.y[i + 1] - yi) / hi;
    q = (mi1 - mi) / hi;
    p = (di - hi * mi1 / 6.0) - hi * mi / 3.0;
  }
  // Each term in zarn's order (products and quotients left to right).
  double value(double x) const {
    const double t = x - xi, qt = q * t;
    return yi + t * ((p + t * mi / 2.0) + qt * t / 6.0);
  }
  double slope(double x) const {
    const double t = x - xi, qt = q * t;
    return (p + t * mi) + qt * t / 2.0;
  }
};

}  // namespace detail
}  // namespace measure
