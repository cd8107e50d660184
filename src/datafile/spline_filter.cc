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
// No quantity is a difference of two much larger ones, as it would be
// across a spacing far wider than those before it (a logger switched off
// for a year between runs sampled every second): there the slope, known
// to about 1 / (the spacings before) ahead of the row, is known to about
// 1 / (the spacing) after it. So, with C the covariance predicted to the
// row, F = c00 + 1 the innovation's variance and k1 = c01 / F:
//
// - the slope's variance after the row, c11 - c01^2 / F, is (det C +
//   c11) / F, and the filter carries the covariance's determinant, det C
//   = det P + q h (p00 + h p01 + h^2 p11 / 3) + q^2 h^4 / 12 and det P' =
//   det C / F, every term positive (p01 is, from 1 / h at the start);
// - the slope's mean after it, m1 + k1 v, is m1 (1 - h k1) + k1 (u - m0),
//   with 1 - h k1 = (1 + p00 + h p01 - q h^3 / 6) / F (`keep`);
// - the backward pass's sums move across the spacing by the same factor
//   (below).
//
// Their errors are then of the size of the quantities themselves, at any
// ratio of spacings the doubles hold: the curve agrees with an exact solve
// across gaps of 1e15 spacings as on even rows. Where 1 - h k1 is near 1,
// as it is from row to row of a stiff curve, its rounding to a double
// would add up over the many rows that such a curve remembers (at ten
// million even rows to 3e-14 of the range, against 6e-15), so the fit
// takes the sums m1 + k1 v and r1 + h r0 there, and the products where 1 -
// h k1 is below 1/2; the scores, which show no such drift, take the
// products throughout.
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
// quantity's derivative in log q beside it (written D_ below), each by the
// rules of sums, products and quotients from the same forms, so that a
// derivative's error too is of the size of its quantity's.
#include "datafile/spline_filter.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The lanes of the scores run two at a time in SSE2, four where the
// processor has AVX2 and eight where it has AVX-512, whose registers hold
// all the lanes' state: the clones do the same operations in the same order
// (without fused multiply-adds, as -ffp-contract=off keeps them), so the
// scores are the same to the bit on every processor. The choice between
// them is made when the program is loaded, which the GNU C library does.
// ZARN_SCORES_WITHOUT_AVX512, defined for a benchmark's build only, leaves
// the AVX-512 clone out, so that a processor that has it times the scores
// as one without it would.
#if defined(__x86_64__) && defined(__GNUC__) && defined(__GLIBC__) && \
    defined(ZARN_SCORES_WITHOUT_AVX512)
#define ZARN_LANE_CLONES __attribute__((target_clones("avx2", "default")))
#elif defined(__x86_64__) && defined(__GNUC__) && defined(__GLIBC__)
#define ZARN_LANE_CLONES \
  __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define ZARN_LANE_CLONES
#endif

namespace datafile {
namespace {

// The filter's state after a row, for one lambda.
struct State {
  double m0, m1;         // the mean of the value and of the slope
  double p00, p01, p11;  // the covariance
  double det;            // its determinant, p00 p11 - p01^2
};

// The value of row i, scaled.
double value(const FilterRows& rows, std::size_t i) {
  return (rows.y[i] - rows.offset) * rows.scale;
}

// The state after the first two rows of `rows`, h apart.
State start(const FilterRows& rows, double q, double h) {
  const double u0 = value(rows, 0);
  const double u1 = value(rows, rows.stride);
  return {u1,
          (u1 - u0) / h,
          1.0,
          1.0 / h,
          2.0 / (h * h) + q * h / 3.0,
          1.0 / (h * h) + q * h / 3.0};
}

double spacing(const FilterRows& rows, std::size_t i) {
  return (rows.x[i] * 0.5 - rows.x[i - rows.stride] * 0.5) * rows.unit;
}

// q h^4 / 12 times q / F, in an order that stays within the doubles where
// q h^2 is near the largest of them: (q h^2 / 2) / F is at most 3 / (2 h).
double bend_over_f(double qh2, double inv_f) {
  return (qh2 * inv_f) * (qh2 * (1.0 / 3.0));
}

// The scores of K lanes in one pass, inlined into each clone of each
// width, so that every clone compiles it for its own processor.
template <std::size_t K>
inline __attribute__((always_inline)) std::array<double, K> score_lanes(
    const FilterRows& rows, const std::array<double, K>& lambda) {
  using Lanes = std::array<double, K>;
  const std::size_t m = rows.size();
  const std::size_t s = rows.stride;
  const double h0 = spacing(rows, s);
  // The lanes' filters side by side, so that one pass over the rows keeps
  // the processor busy with all of them: the state, its derivatives, and
  // the sums of v^2 / F with its derivative (the squared residuals) and of
  // D_F / F.
  Lanes q, m0, m1, p00, p01, p11, det;
  Lanes dm0, dm1, d00, d01, d11, ddet, squares, df;
  for (std::size_t k = 0; k < K; ++k) {
    q[k] = 1.0 / lambda[k];
    const State first = start(rows, q[k], h0);
    m0[k] = first.m0;
    m1[k] = first.m1;
    p00[k] = first.p00;
    p01[k] = first.p01;
    p11[k] = first.p11;
    det[k] = first.det;
    dm0[k] = dm1[k] = d00[k] = d01[k] = 0.0;
    d11[k] = ddet[k] = q[k] * h0 / 3.0;
    squares[k] = df[k] = 0.0;
  }
  for (std::size_t j = 2; j < m; ++j) {
    const std::size_t i = j * s;
    const double h = spacing(rows, i);
    const double h2 = h * h * 0.5;
    const double h3 = h * h * h * (1.0 / 3.0);
    const double third = h * (1.0 / 3.0);
    const double hh = h * h;
    const double u = value(rows, i);
    for (std::size_t k = 0; k < K; ++k) {
      // The prediction to row i and its derivative (e for D_c): c11, c01
      // and c00 = p00 + 2 h p01 + q h^3 / 3 + h^2 p11, the term of the
      // last row's p11 added last, so that the chain of operations from
      // one row's 1 / F to the next row's is short.
      const double qh = q[k] * h, qh2 = q[k] * h2, qh3 = q[k] * h3;
      const double qh6 = 0.5 * qh3;
      const double hp11 = h * p11[k], hd11 = h * d11[k];
      const double hp01 = h * p01[k], hd01 = h * d01[k];
      const double c11 = p11[k] + qh, e11 = d11[k] + qh;
      const double c01 = (p01[k] + hp11) + qh2;
      const double e01 = (d01[k] + hd11) + qh2;
      const double near = p00[k] + hp01;
      const double dnear = d00[k] + hd01;
      const double keep_f = (1.0 + near) - qh6, dkeep_f = dnear - qh6;
      const double c00 = ((near + hp01) + qh3) + hh * p11[k];
      const double e00 = ((dnear + hd01) + qh3) + hh * d11[k];  // D_F
      const double inv_f = 1.0 / (c00 + 1.0);
      const double spread = near + third * hp11;
      const double dspread = dnear + third * hd11;
      // The innovation v and its derivative -D_a0; the gain k1 and keep,
      // each a quotient by F, whose derivative is (D_top - quotient D_F) /
      // F.
      const double a0 = m0[k] + h * m1[k];
      const double da0 = dm0[k] + h * dm1[k];
      const double v = u - a0;
      const double b = u - m0[k];
      const double w = e00 * inv_f;  // D_F / F
      const double vf = v * inv_f;
      const double t = da0 * inv_f;
      const double k1 = c01 * inv_f;
      const double dk1 = (e01 - k1 * e00) * inv_f;
      const double keep = keep_f * inv_f;
      const double dkeep = (dkeep_f - keep * e00) * inv_f;
      // The corrected mean: the value a0 + (1 - 1 / F) v is u - v / F.
      const double dm0_next = t + vf * w;
      // v^2 / F and its derivative, -v (2 D_a0 / F + v D_F / F^2).
      squares[k] += v * (vf - (t + dm0_next));
      df[k] += w;
      const double dm1_next =
          (dm1[k] * keep + m1[k] * dkeep) + (dk1 * b - k1 * dm0[k]);
      m1[k] = m1[k] * keep + k1 * b;
      dm1[k] = dm1_next;
      m0[k] = u - vf;
      dm0[k] = dm0_next;
      // The corrected covariance: p00 = c00 / F, p01 = k1, det = det C / F
      // and p11 = det + c11 / F, each a sum of quotients by F (taken before
      // the products with q h, which may pass the largest double), p11's
      // last two first, so that the chain from 1 / F to p11 is short.
      const double spread_f = spread * inv_f;
      const double bend_f = bend_over_f(qh2, inv_f);
      const double det_less_bend = det[k] * inv_f + qh * spread_f;
      const double det_next = det_less_bend + bend_f;
      const double ddet_next =
          ((ddet[k] * inv_f + qh * (spread_f + dspread * inv_f)) +
           2.0 * bend_f) -
          det_next * w;
      p00[k] = c00 * inv_f;
      d00[k] = w * inv_f;
      p01[k] = k1;
      d01[k] = dk1;
      p11[k] = det_less_bend + (bend_f + c11 * inv_f);
      d11[k] = ddet_next + (e11 - c11 * w) * inv_f;
      det[k] = det_next;
      ddet[k] = ddet_next;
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

}  // namespace

ZARN_LANE_CLONES Lanes gcv_scores(const FilterRows& rows, const Lanes& lambda) {
  return score_lanes(rows, lambda);
}

ZARN_LANE_CLONES HalfLanes gcv_scores(const FilterRows& rows,
                                      const HalfLanes& lambda) {
  return score_lanes(rows, lambda);
}

FitSums fit_curve(const FilterRows& rows, double lambda,
                  std::vector<double>& fitted) {
  const std::size_t n = rows.n;
  const double q = 1.0 / lambda;
  const double h0 = spacing(rows, 1);
  // The forward pass keeps, for each row from the third, v / F in
  // `fitted`, c00 and the gain k1: all that the backward pass needs, 1 / F
  // = 1 / (c00 + 1) and k0 = c00 / F each to its own last bits.
  fitted.assign(n, 0.0);
  std::vector<std::array<double, 2>> gain(n);
  State f = start(rows, q, h0);
  // 1 - h k1 at row i is keep_f / F, from the state before it (p00 = k0 and
  // p01 = k1), which the backward pass makes again.
  const auto keep_f = [q](double h, double p00, double p01) {
    return (1.0 + (p00 + h * p01)) - 0.5 * (q * (h * h * h * (1.0 / 3.0)));
  };
  for (std::size_t i = 2; i < n; ++i) {
    const double h = spacing(rows, i);
    const double qh = q * h, qh2 = q * (h * h * 0.5);
    const double hp11 = h * f.p11;
    const double c11 = f.p11 + qh;
    const double before = f.p01 + qh2;
    // c00 with the term that comes last, h^2 p11, added last, so that the
    // chain from one row's covariance to the next is short.
    const double c00 =
        (f.p00 + (2.0 * h * f.p01 + q * (h * h * h / 3.0))) + (h * h) * f.p11;
    const double inv_f = 1.0 / (c00 + 1.0);
    const double keep = keep_f(h, f.p00, f.p01) * inv_f;
    const double spread = (f.p00 + h * f.p01) + (h * (1.0 / 3.0)) * hp11;
    const double u = value(rows, i);
    const double v = u - (f.m0 + h * f.m1);
    const double k1 = (before + hp11) * inv_f;
    // The slope's mean, by the product where 1 - h k1 is small (a wide
    // spacing), else by the sum (above).
    f.m1 = keep < 0.5 ? f.m1 * keep + k1 * (u - f.m0) : f.m1 + k1 * v;
    f.m0 = u - v * inv_f;
    const double det_less_bend = f.det * inv_f + qh * (spread * inv_f);
    const double bend_f = bend_over_f(qh2, inv_f);
    f.det = det_less_bend + bend_f;
    f.p00 = c00 * inv_f;
    f.p01 = k1;
    f.p11 = det_less_bend + (bend_f + c11 * inv_f);
    fitted[i] = v * inv_f;
    gain[i] = {c00, k1};
  }
  // The backward pass: r = (r0, r1) sums, over the rows after the current
  // one, their residuals and those times their distance from it. The
  // residual at row i is e = v / F - k0 r0 - k1 r1, and the sum from row i
  // on is r0 + e = (r0 + v) / F - k1 r1, taken so, since across a spacing
  // far wider than those before it k0 is near 1 and that sum far below r0.
  // Moved back across the spacing h, r1 gains h times the sum, which comes
  // to r1 (1 - h k1) + h (r0 + v) / F: there r1 and h r0 are large and
  // their sum small (the product taken where 1 - h k1 is below 1/2, as
  // for the slope's mean).
  FitSums sums;
  const auto take = [&](std::size_t i, double e) {
    fitted[i] = value(rows, i) - e;
    sums.squares += e * e;
    sums.largest = std::max(sums.largest, std::fabs(e));
  };
  // k0 and 1 / F of row i; those of the second row, before any, are 1 and
  // 0 (the start's p00 is 1).
  const auto gains_of = [&](std::size_t i, double& k0, double& inv_f) {
    if (i < 2) {
      k0 = 1.0;
      inv_f = 0.0;
      return;
    }
    inv_f = 1.0 / (gain[i][0] + 1.0);
    k0 = gain[i][0] * inv_f;
  };
  double r0 = 0.0, r1 = 0.0;
  double k0 = 0.0, inv_f = 0.0;
  gains_of(n - 1, k0, inv_f);
  for (std::size_t i = n - 1; i >= 2; --i) {
    const double vf = fitted[i], k1 = gain[i][1];
    take(i, (vf - k0 * r0) - k1 * r1);
    const double sum = vf + inv_f * r0;  // (r0 + v) / F
    const double h = spacing(rows, i);
    double k0_before = 0.0, inv_f_before = 0.0;
    gains_of(i - 1, k0_before, inv_f_before);
    const double k1_before = i > 2 ? gain[i - 1][1] : 1.0 / h0;
    const double keep = keep_f(h, k0_before, k1_before) * inv_f;
    r0 = sum - k1 * r1;
    r1 = keep < 0.5 ? r1 * keep + h * sum : r1 + h * r0;
    k0 = k0_before;
    inv_f = inv_f_before;
  }
  // The first two rows: their residuals are those that leave the whole
  // set's residuals summing to zero, and to zero times x, as the
  // unpenalised line requires: e0 = r1 / h0 and e1 = -(r0 + r1 / h0), r
  // at the second row.
  take(0, r1 / h0);
  take(1, -(r0 + r1 / h0));
  return sums;
}

}  // namespace datafile
