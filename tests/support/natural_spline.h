// The tests' own natural cubic spline, apart from zarn's: the second
// derivatives by elimination on the tridiagonal system, the value and the
// slope in the symmetric form. Points of any type with members x and y, x
// ascending.
#pragma once

#include <cstddef>
#include <vector>

namespace testing_support {

/// The second derivatives at the points, 0 at both ends.
template <class Point>
std::vector<double> natural_second_derivatives(const std::vector<Point>& p) {
  const std::size_t n = p.size();
  std::vector<double> m(n, 0.0), diag(n), rhs(n);
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double h0 = p[i].x - p[i - 1].x, h1 = p[i + 1].x - p[i].x;
    diag[i] = 2 * (h0 + h1);
    rhs[i] = 6 * ((p[i + 1].y - p[i].y) / h1 - (p[i].y - p[i - 1].y) / h0);
    if (i > 1) {
      const double f = h0 / diag[i - 1];
      diag[i] -= f * h0;
      rhs[i] -= f * rhs[i - 1];
    }
  }
  for (std::size_t i = n - 2; i >= 1 && i + 1 < n; --i) {
    m[i] = (rhs[i] - (p[i + 1].x - p[i].x) * m[i + 1]) / diag[i];
  }
  return m;
}

/// The spline's value on interval i (p[i].x to p[i + 1].x) at x.
template <class Point>
double natural_value(const std::vector<Point>& p, const std::vector<double>& m,
                     std::size_t i, double x) {
  const double h = p[i + 1].x - p[i].x;
  const double a = (p[i + 1].x - x) / h, b = (x - p[i].x) / h;
  return a * p[i].y + b * p[i + 1].y +
         ((a * a * a - a) * m[i] + (b * b * b - b) * m[i + 1]) * h * h / 6;
}

/// The spline's slope on interval i at x.
template <class Point>
double natural_slope(const std::vector<Point>& p, const std::vector<double>& m,
                     std::size_t i, double x) {
  const double h = p[i + 1].x - p[i].x;
  const double a = (p[i + 1].x - x) / h, b = (x - p[i].x) / h;
  return (p[i + 1].y - p[i].y) / h - (3 * a * a - 1) / 6 * h * m[i] +
         (3 * b * b - 1) / 6 * h * m[i + 1];
}

}  // namespace testing_support
