// A cubic smoothing spline through noisy rows.
#pragma once

#include <vector>

namespace datafile {

struct FilterRows;

enum class SmoothStatus {
  kFitted,
  kCrowded,           // two x's lie closer than 1e-100 of the x range
  kWideX,             // the x range exceeds the largest double
  kLambdaOutOfRange,  // the chosen lambda, in the data's units, lies
                      // beyond the doubles
  kOverflow,          // the curve leaves the doubles
};

struct Smoothed {
  std::vector<double> fitted;  // the curve at each x
  double lambda = 0.0;         // the parameter, in the data's units
  double rms = 0.0;            // of the residuals y - fitted
  double largest = 0.0;        // the largest |y - fitted|
  SmoothStatus status = SmoothStatus::kCrowded;
};

/// The rows of a smoothing, kept for fits at one lambda after another: x
/// strictly ascending and finite, as many y, finite.
class Smoother {
 public:
  Smoother(std::vector<double> x, std::vector<double> y);

  /// The natural cubic spline g that minimises the sum of (y - g(x))^2 plus
  /// lambda times the integral of g''^2, at the x's: `lambda` > 0 in the
  /// data's units, or 0 for cross_validated_lambda(). Time linear in the
  /// rows, memory of three doubles a row. Fewer than 3 rows are their own
  /// curve. Fails (`status`) as the comments of SmoothStatus say.
  ///   x = {0, 1, 2, 3}, y = {1, 3, 5, 7}, any lambda -> fitted = y
  Smoothed fit(double lambda);

  /// The lambda that generalised cross-validation chooses, in the data's
  /// units: found on the first call, in about two passes over the rows,
  /// and kept. 0 where there is none (fewer than 3 rows; fit(0) fails).
  double cross_validated_lambda();

  const std::vector<double>& x() const { return x_; }

 private:
  FilterRows rows() const;

  std::vector<double> x_, y_;
  SmoothStatus rows_status_ = SmoothStatus::kFitted;
  int cube_exponent_ = 0;  // lambda in the data's units is 2^this times
                           // lambda on the scaled x
  double unit_ = 1.0, scale_ = 1.0, unscale_ = 1.0, offset_ = 0.0;
  double chosen_ = 0.0;  // on the scaled x; 0 until found
  double narrow_ = 1.0;  // a spacing few are narrower than, scaled
};

/// One fit of the rows: Smoother(x, y).fit(lambda).
Smoothed smooth(const std::vector<double>& x, const std::vector<double>& y,
                double lambda);

}  // namespace datafile
