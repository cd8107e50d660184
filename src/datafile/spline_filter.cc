// The curve g that minimises the sum of (u_i - g(t_i))^2 plus lambda times
// the integral of g''^2 is the mean, given the rows, of a random curve
// whose second derivative is white noise of intensity q = 1 / lambda, whose
// value and slope at the first row are unknown (a flat prior: the straight
// lines go unpenalised), seen at each row with noise of variance 1. A
// Kalman filter carries that curve's state s = (g, g') and the 2 x 2
// covariance of its error from row to row: over a spacing h the state moves
// by T = [[1, h], [0, 1]] and gains the covariance q [[h^3/3, h^2/2],
// [h^2/2, h]]; each row's value then corrects it. A backward pass turns
// the filter's innovations into the smoothed residuals, and the curve is
// the rows less those.
//
// Every quantity carried is of the size of the values, of the state's own
// uncertainty, or a gain between 0 and 1, and the only divisor is an
// innovation's variance, which is at least 1: the rounding errors stay near
// those of one row whatever the number of rows. The banded system of the
// second derivatives, solved for the same curve, has a condition number
// that grows as lambda times the rows cubed.
//
// The first two rows fix the line through them exactly, so the filter
// starts at the second row from that line's value and slope with their
// covariance: [[1, 1/h], [1/h, 2/h^2 + q h/3]] (h their spacing; the
// second row's noise, both rows' noise in the slope, and the curve's own
// bend between them), and the smoothed residuals of the first two rows
// follow from the backward pass's sums at the third.
//
// The cross-validation score needs the sum of squared residuals and the
// trace of the influence matrix A. Both come from the forward pass alone:
// with v_i the innovations and F_i their variances, y'(I - A)y is the sum
// of v_i^2 / F_i, and the derivative of the sum of log F_i in log q is
// (rows - 2) - trace(I - A); the derivative of the first in log q, added
// to it, is y'(I - A)^2 y, the squared residuals. The filter carries each
// quantity's derivative in log q beside it (written D_ below).
#include "datafile/spline_filter.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The lanes of the scores run two at a time in SSE2, four where the
// processor has AVX2: the clones do the same operations in the same order
// (without fused multiply-adds, as -ffp-contract=off keeps them), so the
// scores are the same to the bit on every processor. The choice between
// them is made when the program is loaded, which the GNU C library does.
#if defined(__x86_64__) && defined(__GNUC__) && defined(__GLIBC__)
#define ZARN_LANE_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define ZARN_LANE_CLONES
#endif

namespace datafile {
namespace {

// The filter's state after a row, for one lambda.
struct State {
  double m0, m1;         // the mean of the value and of the slope
  double p00, p01, p11;  // the covariance
};

// The value of row i, scaled.
double value(const FilterRows& rows, std::size_t i) {
  return (rows.y[i] - rows.offset) * rows.scale;
}

// The state after the first two rows of `rows`, h apart.
State start(const FilterRows& rows, double q, double h) {
  const double u0 = value(rows, 0);
  const double u1 = value(rows, rows.stride);
  return {u1, (u1 - u0) / h, 1.0, 1.0 / h, 2.0 / (h * h) + q * h / 3.0};
}

double spacing(const FilterRows& rows, std::size_t i) {
  return (rows.x[i] * 0.5 - rows.x[i - rows.stride] * 0.5) * rows.unit;
}

}  // namespace

ZARN_LANE_CLONES Lanes gcv_scores(const FilterRows& rows, const Lanes& lambda) {
  constexpr std::size_t K = kScoreLanes;
  const std::size_t m = rows.size();
  const std::size_t s = rows.stride;
  const double h0 = spacing(rows, s);
  // The lanes' filters side by side, so that one pass over the rows keeps
  // the processor busy with all of them: the state, its derivatives, and
  // the sums of v^2 / F with its derivative (the squared residuals) and of
  // D_F / F.
  Lanes q, m0, m1, p00, p01, p11, dm0, dm1, d00, d01, d11, squares, df;
  for (std::size_t k = 0; k < K; ++k) {
    q[k] = 1.0 / lambda[k];
    const State first = start(rows, q[k], h0);
    m0[k] = first.m0;
    m1[k] = first.m1;
    p00[k] = first.p00;
    p01[k] = first.p01;
    p11[k] = first.p11;
    dm0[k] = dm1[k] = d00[k] = d01[k] = 0.0;
    d11[k] = q[k] * h0 / 3.0;
    squares[k] = df[k] = 0.0;
  }
  for (std::size_t j = 2; j < m; ++j) {
    const std::size_t i = j * s;
    const double h = spacing(rows, i);
    const double h2 = h * h * 0.5;
    const double h3 = h * h * h / 3.0;
    const double u = value(rows, i);
    for (std::size_t k = 0; k < K; ++k) {
      // The prediction to row i, and its derivative.
      const double qh = q[k] * h, qh2 = q[k] * h2, qh3 = q[k] * h3;
      const double c11 = p11[k] + qh;
      const double c01 = p01[k] + h * p11[k] + qh2;
      const double c00 = p00[k] + h * (2.0 * p01[k] + h * p11[k]) + qh3;
      const double e11 = d11[k] + qh;
      const double e01 = d01[k] + h * d11[k] + qh2;
      const double e00 = d00[k] + h * (2.0 * d01[k] + h * d11[k]) + qh3;
      const double a0 = m0[k] + h * m1[k];
      const double da0 = dm0[k] + h * dm1[k];
      // The innovation v, 1 / F with F = c00 + 1, and the gains k0 = c00 /
      // F = 1 - 1 / F and k1 = c01 / F, whose derivatives are D_F / F^2
      // and (D_c01 - k1 D_F) / F.
      const double v = u - a0;
      const double inv_f = 1.0 / (c00 + 1.0);
      const double w = e00 * inv_f;  // D_F / F
      const double k1 = c01 * inv_f;
      const double dk0 = w * inv_f;
      const double dk1 = (e01 - k1 * e00) * inv_f;
      // The corrected state: the value a0 + k0 v is u - v / F.
      const double t = da0 * inv_f;
      m0[k] = u - v * inv_f;
      m1[k] += k1 * v;
      dm0[k] = t + dk0 * v;
      dm1[k] += dk1 * v - k1 * da0;
      // The corrected covariance: c00 - c00^2 / F is c00 / F, and c01 -
      // c00 c01 / F is c01 / F.
      p00[k] = c00 * inv_f;
      p01[k] = k1;
      p11[k] = c11 - k1 * c01;
      d00[k] = dk0;
      d01[k] = dk1;
      d11[k] = e11 - dk1 * c01 - k1 * e01;
      // v^2 / F and its derivative, -v (2 D_a0 / F + v D_F / F^2).
      squares[k] += v * v * inv_f - v * (2.0 * t + v * dk0);
      df[k] += w;
    }
  }
  Lanes score;
  for (std::size_t k = 0; k < K; ++k) {
    const double free = static_cast<double>(m - 2) - df[k];
    score[k] = static_cast<double>(m) * squares[k] / (free * free);
    if (!(score[k] >= 0.0 && score[k] <= std::numeric_limits<double>::max())) {
      score[k] = std::numeric_limits<double>::infinity();
    }
  }
  return score;
}

FitSums fit_curve(const FilterRows& rows, double lambda,
                  std::vector<double>& fitted) {
  const std::size_t n = rows.n;
  const double q = 1.0 / lambda;
  const double h0 = spacing(rows, 1);
  // The forward pass keeps, for each row from the third, v / F in
  // `fitted` and the gains: all that the backward pass needs.
  fitted.assign(n, 0.0);
  std::vector<std::array<double, 2>> gain(n);
  State f = start(rows, q, h0);
  for (std::size_t i = 2; i < n; ++i) {
    const double h = spacing(rows, i);
    const double c11 = f.p11 + q * h;
    const double c01 = f.p01 + h * f.p11 + q * (h * h * 0.5);
    // c00 and F = c00 + 1 each with the term that comes last, h^2 p11,
    // added last, so that the chain from one row's covariance to the next
    // is short.
    const double early = 2.0 * h * f.p01 + q * (h * h * h / 3.0);
    const double late = h * h * f.p11;
    const double c00 = (f.p00 + early) + late;
    const double inv_f = 1.0 / (((f.p00 + 1.0) + early) + late);
    const double a0 = f.m0 + h * f.m1;
    const double v = value(rows, i) - a0;
    const double k0 = c00 * inv_f, k1 = c01 * inv_f;
    f.m0 = a0 + k0 * v;
    f.m1 += k1 * v;
    f.p00 = k0;
    f.p01 = k1;
    f.p11 = c11 - k1 * c01;
    fitted[i] = v * inv_f;
    gain[i] = {k0, k1};
  }
  // The backward pass: r = (r0, r1) sums, over the rows after the current
  // one, their residuals and those times their distance from it; the
  // residual at row i is v / F less the gains times r moved to row i.
  FitSums sums;
  const auto take = [&](std::size_t i, double e) {
    fitted[i] = value(rows, i) - e;
    sums.squares += e * e;
    sums.largest = std::max(sums.largest, std::fabs(e));
  };
  double r0 = 0.0, r1 = 0.0;
  for (std::size_t i = n - 1; i >= 2; --i) {
    if (i + 1 < n) r1 += spacing(rows, i + 1) * r0;
    const double e = fitted[i] - gain[i][0] * r0 - gain[i][1] * r1;
    take(i, e);
    r0 += e;
  }
  // The first two rows: their residuals are those that leave the whole
  // set's residuals summing to zero, and to zero times x, as the
  // unpenalised line requires: e0 = r1 / h0 and e1 = -(r0 + r1 / h0), r
  // moved to the second row.
  r1 += spacing(rows, 2) * r0;
  take(0, r1 / h0);
  take(1, -(r0 + r1 / h0));
  return sums;
}

}  // namespace datafile
