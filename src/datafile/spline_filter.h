// The smoothing spline as the mean of a random curve: the filter behind
// smooth.h. Internal to the smoothing.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace datafile {

// Every stride-th row of the rows x, y (x strictly ascending), scaled: the
// spacing of rows i - 1 and i is (x[i] * 0.5 - x[i - 1] * 0.5) * unit,
// (y[i] - offset) * scale the value. `unit` and `scale` are powers of two,
// so that the scaling rounds nothing, chosen to put the spacings' sum near
// 1 and the values within 2; `offset`, the middle of the y range, keeps the
// filter's rounding to the size of the values' spread, not of the values.
struct FilterRows {
  const double* x = nullptr;
  const double* y = nullptr;
  std::size_t n = 0;  // rows in x and y, 3 or more
  double unit = 1.0, scale = 1.0, offset = 0.0;
  std::size_t stride = 1;
  std::size_t size() const { return (n - 1) / stride + 1; }
};

// The lanes of one pass of gcv_scores.
constexpr std::size_t kScoreLanes = 8;
using Lanes = std::array<double, kScoreLanes>;

/// The generalised cross-validation scores of the curves through the rows
/// (3 or more) for each lambda (on the scaled x, positive and at most
/// 1e200): size * RSS / (size - trace of the influence matrix)^2, +inf where
/// that is no number. One pass over the rows for all lanes, no memory a
/// row.
Lanes gcv_scores(const FilterRows& rows, const Lanes& lambda);

/// The same for half the lanes, each lane's score the same to the bit: half
/// the time of a whole pass where the processor's registers hold no more
/// than half the lanes' state.
constexpr std::size_t kHalfLanes = kScoreLanes / 2;
using HalfLanes = std::array<double, kHalfLanes>;
HalfLanes gcv_scores(const FilterRows& rows, const HalfLanes& lambda);

/// The curve through the rows (stride 1) for one lambda, scaled, into
/// `fitted` (resized to the rows), with the sum of the squared residuals
/// and the largest residual, scaled.
struct FitSums {
  double squares = 0.0, largest = 0.0;
};
FitSums fit_curve(const FilterRows& rows, double lambda,
                  std::vector<double>& fitted);

}  // namespace datafile
