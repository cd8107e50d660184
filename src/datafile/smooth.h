// A cubic smoothing spline through noisy rows.
#pragma once

#include <vector>

namespace datafile {

struct Smoothed {
  std::vector<double> fitted;  // the curve at each x
  double lambda = 0.0;         // the parameter, in the data's units
  double rms = 0.0;            // of the residuals y - fitted
  double largest = 0.0;        // the largest |y - fitted|
  bool done = false;           // false: no fit (see smooth)
};

/// The natural cubic spline g that minimises the sum of (y - g(x))^2 plus
/// lambda times the integral of g''^2, at the x's (strictly ascending,
/// finite, as many as y). `lambda` > 0 is taken as given; 0 lets
/// generalised cross-validation choose it. Time linear in the rows. Fewer
/// than 3 rows are their own curve. Fails (`done` false) where two x's lie
/// closer than 1e-100 of the x range, or the fit leaves the doubles.
///   x = {0, 1, 2, 3}, y = {1, 3, 5, 7}, any lambda -> fitted = y
Smoothed smooth(const std::vector<double>& x, const std::vector<double>& y,
                double lambda);

}  // namespace datafile
