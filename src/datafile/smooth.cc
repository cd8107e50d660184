// The rows are scaled by powers of two, which round nothing: x so that the
// spacings sum to between 0.5 and 1, y, less the middle of its range, so
// that its values lie within 2.
// On that scale lambda is lambda in the data's units over the x unit
// cubed. The curve itself comes from spline_filter, the choice of lambda
// from gcv_search.
#include "datafile/smooth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "datafile/gcv_search.h"
#include "datafile/spline_filter.h"

namespace datafile {
namespace {

// Lambda on the scaled x. Below the least the curve is the interpolating
// spline at every spacing the rows allow (1e-100: h^3 is 1e-300), and the
// filter's covariances stay within 1e201; above the largest the curve is
// the least-squares line already.
constexpr double kLeastLambda = 1e-200;
constexpr double kLargestLambda = 1e60;

// The biased binary exponents of the doubles.
constexpr std::size_t kExponents = 2048;

// The biased exponent of a positive finite double.
std::size_t exponent_of(double h) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &h, sizeof bits);
  return static_cast<std::size_t>(bits >> 52);
}

// A power of two that a hundredth of the spacings, counted by their
// exponents, lie below: the top of the lowest binade that holds them. On
// even rows it is above every spacing; where the rows cluster, it is the
// clusters' spacing, however wide the gaps between them.
double narrow_spacing(const std::array<std::size_t, kExponents>& exponents,
                      std::size_t spacings) {
  std::size_t below = 0;
  for (std::size_t e = 0; e < kExponents; ++e) {
    below += exponents[e];
    if (below * 100 >= spacings) {
      return std::ldexp(1.0, static_cast<int>(e) - 1022);
    }
  }
  return 1.0;
}

}  // namespace

Smoother::Smoother(std::vector<double> x, std::vector<double> y)
    : x_(std::move(x)), y_(std::move(y)) {
  const std::size_t n = x_.size();
  if (n < 2) return;
  if (!std::isfinite(x_[n - 1] - x_[0])) {
    rows_status_ = SmoothStatus::kWideX;
    return;
  }
  // Halves first, so that no difference of two doubles overflows.
  int e = 0;
  std::frexp(x_[n - 1] * 0.5 - x_[0] * 0.5, &e);
  unit_ = std::ldexp(1.0, -e);
  // Differences of x are twice the halves' differences: 2^(e + 1) x units.
  cube_exponent_ = 3 * (e + 1);
  // Below this spacing the squares of 1/h in the filter's covariance leave
  // the doubles.
  constexpr double kNarrowest = 1e-100;
  // The spacings counted by their binary exponents, for the narrow
  // spacing of the search (gcv_search.h).
  std::array<std::size_t, kExponents> exponents{};
  for (std::size_t i = 1; i < n; ++i) {
    const double h = (x_[i] * 0.5 - x_[i - 1] * 0.5) * unit_;
    if (!(h >= kNarrowest)) {
      rows_status_ = SmoothStatus::kCrowded;
      return;
    }
    ++exponents[exponent_of(h)];
  }
  narrow_ = narrow_spacing(exponents, n - 1);
  // The middle of the y range, taken off the values so that the filter
  // rounds them as the size of their spread says, not of their size: y
  // near 1e12 with noise of 0.1 chose lambda from scores blurred by the
  // rounding of 1e12. |y - offset| is at most the larger |y|.
  const auto [low, high] = std::minmax_element(y_.begin(), y_.end());
  offset_ = *low * 0.5 + *high * 0.5;
  double largest = 0.0;
  for (double v : y_) largest = std::max(largest, std::fabs(v - offset_));
  if (largest > 0.0) {
    int f = 0;
    std::frexp(largest, &f);
    f = std::min(std::max(f, -1021), 1023);
    scale_ = std::ldexp(1.0, -f);
    unscale_ = std::ldexp(1.0, f);
  }
}

FilterRows Smoother::rows() const {
  FilterRows rows;
  rows.x = x_.data();
  rows.y = y_.data();
  rows.n = x_.size();
  rows.unit = unit_;
  rows.scale = scale_;
  rows.offset = offset_;
  return rows;
}

double Smoother::cross_validated_lambda() {
  if (x_.size() < 3 || rows_status_ != SmoothStatus::kFitted) return 0.0;
  if (chosen_ == 0.0) chosen_ = cross_validated(rows(), narrow_);
  const double lambda = std::ldexp(chosen_, cube_exponent_);
  return std::isnormal(lambda) ? lambda : 0.0;
}

Smoothed Smoother::fit(double lambda) {
  Smoothed out;
  out.lambda = lambda;
  out.status = rows_status_;
  if (rows_status_ != SmoothStatus::kFitted) return out;
  const std::size_t n = x_.size();
  if (n < 3) {
    out.fitted = y_;
    return out;
  }
  double unit_lambda = 0.0;
  if (lambda > 0.0) {
    unit_lambda = std::ldexp(lambda, -cube_exponent_);
  } else {
    out.lambda = cross_validated_lambda();
    if (out.lambda == 0.0) {
      out.status = SmoothStatus::kLambdaOutOfRange;
      return out;
    }
    unit_lambda = chosen_;
  }
  unit_lambda = std::min(std::max(unit_lambda, kLeastLambda), kLargestLambda);
  const FitSums sums = fit_curve(rows(), unit_lambda, out.fitted);
  for (double& v : out.fitted) {
    v = v * unscale_ + offset_;
    if (!std::isfinite(v)) {
      out.fitted.clear();
      out.status = SmoothStatus::kOverflow;
      return out;
    }
  }
  out.rms = std::sqrt(sums.squares / static_cast<double>(n)) * unscale_;
  out.largest = sums.largest * unscale_;
  return out;
}

Smoothed smooth(const std::vector<double>& x, const std::vector<double>& y,
                double lambda) {
  return Smoother(x, y).fit(lambda);
}

}  // namespace datafile
