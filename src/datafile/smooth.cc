// The spline's second derivatives at the inner knots, gamma, solve the
// banded system (R + lambda Q'Q) gamma = Q'y, and the curve's values are
// g = y - lambda Q gamma. Q (n x n-2) takes second divided differences, R
// (n-2 x n-2) is the tridiagonal matrix of a natural spline's second
// derivatives, so the matrix is symmetric, pentadiagonal and positive
// definite: an LDL' factorisation solves it in O(n). The trace of the
// influence matrix comes from the central five bands of the inverse, which
// the same factors give in O(n) as well.
//
// x is mapped onto [0, 1] and y divided by its largest magnitude first, so
// that no power of a spacing or a value overflows; the parameter in the
// data's units is lambda on [0, 1] times the x range cubed.
#include "datafile/smooth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace datafile {
namespace {

// The inner knots j = 1 to n-2 are stored at j-1: row j of R, of Q'Q and
// of Q'y, side by side so that a pass over them reads memory in order.
struct Row {
  double r0, r1;      // R: diagonal, first superdiagonal
  double q0, q1, q2;  // Q'Q: diagonal and two superdiagonals
  double qty;         // Q'y
};

struct System {
  std::vector<Row> rows;
  std::vector<double> inv_h;  // 1 / (t[i+1] - t[i])
};

System build(const std::vector<double>& t, const std::vector<double>& y) {
  const std::size_t n = t.size();
  const std::size_t m = n - 2;
  System s;
  s.inv_h.resize(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) s.inv_h[i] = 1.0 / (t[i + 1] - t[i]);
  s.rows.assign(m, Row{0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
  for (std::size_t j = 0; j < m; ++j) {
    // Column j of Q has 1/h[j], -1/h[j] - 1/h[j+1], 1/h[j+1] at rows j to
    // j+2.
    const double a = s.inv_h[j];
    const double c = s.inv_h[j + 1];
    const double b = -a - c;
    Row& r = s.rows[j];
    r.r0 = ((t[j + 1] - t[j]) + (t[j + 2] - t[j + 1])) / 3.0;
    if (j + 1 < m) {
      r.r1 = (t[j + 2] - t[j + 1]) / 6.0;
      r.q1 = b * c + c * (-c - s.inv_h[j + 2]);
    }
    r.q0 = a * a + b * b + c * c;
    if (j + 2 < m) r.q2 = c * s.inv_h[j + 2];
    r.qty = (y[j + 2] - y[j + 1]) * c - (y[j + 1] - y[j]) * a;
  }
  return s;
}

// The factors of row j: B = R + lambda Q'Q = L D L', L unit lower with
// bands a (first) and b (second), and 1 / D; z is the forward solution,
// then gamma.
struct Factor {
  double inv_d, a, b, z;
};

// The fits of K lambdas at once, and the work rows that every pass reuses:
// the recurrences of different lambdas do not wait for each other, so one
// pass over the rows keeps the processor busy with all of them.
template <std::size_t K>
struct Fits {
  std::vector<std::array<Factor, K>> f;
  std::vector<double> g;  // the curve of the first lambda
  std::array<double, K> rss{}, gcv{};
};

// The forward pass for each lambda: factors B = L D L' row by row and
// solves L z = Q'y.
template <std::size_t K>
void factor(const System& s, const std::array<double, K>& lambda,
            std::array<Factor, K>* f) {
  const std::size_t m = s.rows.size();
  // D of the two rows before, which only this pass needs.
  std::array<double, K> d1{}, d2{};
  for (std::size_t j = 0; j < m; ++j) {
    const Row& r = s.rows[j];
    for (std::size_t k = 0; k < K; ++k) {
      Factor& e = f[j][k];
      double d = r.r0 + lambda[k] * r.q0;
      double off = r.r1 + lambda[k] * r.q1;
      double z = r.qty;
      if (j >= 1) {
        const Factor& p = f[j - 1][k];
        d -= p.a * p.a * d1[k];
        off -= p.a * p.b * d1[k];
        z -= p.a * p.z;
      }
      if (j >= 2) {
        const Factor& p = f[j - 2][k];
        d -= p.b * p.b * d2[k];
        z -= p.b * p.z;
      }
      d2[k] = d1[k];
      d1[k] = d;
      e.inv_d = 1.0 / d;
      e.a = j + 1 < m ? off * e.inv_d : 0.0;
      e.b = j + 2 < m ? lambda[k] * r.q2 * e.inv_d : 0.0;
      e.z = z;
    }
  }
}

// gamma[i] of fit k for any i, zero beyond the m inner knots.
template <std::size_t K>
double gamma(const std::array<Factor, K>* f, std::size_t m, std::size_t i,
             std::size_t k) {
  return i < m ? f[i][k].z : 0.0;
}

// The curves at row i: y - lambda (Q gamma)[i], from the columns i-2, i-1
// and i of Q that reach row i; their squared residuals added to rss.
template <std::size_t K>
void curve(const System& s, const std::vector<double>& y,
           const std::array<double, K>& lambda, std::size_t i, Fits<K>& fits) {
  const std::size_t m = s.rows.size();
  const std::array<Factor, K>* f = fits.f.data();
  for (std::size_t k = 0; k < K; ++k) {
    double qg = 0.0;
    if (i >= 2) qg += gamma(f, m, i - 2, k) * s.inv_h[i - 1];
    if (i >= 1 && i - 1 < m)
      qg += gamma(f, m, i - 1, k) * (-s.inv_h[i - 1] - s.inv_h[i]);
    if (i < m) qg += gamma(f, m, i, k) * s.inv_h[i];
    const double g = y[i] - lambda[k] * qg;
    if (k == 0) fits.g[i] = g;
    const double e = y[i] - g;
    fits.rss[k] += e * e;
  }
}

// The fits for `lambda` (on [0, 1]), with their GCV scores: a forward pass
// factors and solves, a backward pass substitutes back, forms the curves
// and the central bands of the inverses.
template <std::size_t K>
void fit(const System& s, const std::vector<double>& y,
         const std::array<double, K>& lambda, Fits<K>& fits) {
  const std::size_t m = s.rows.size();
  const std::size_t n = m + 2;
  fits.f.resize(m);
  fits.g.resize(n);
  std::array<Factor, K>* f = fits.f.data();
  factor(s, lambda, f);
  fits.rss.fill(0.0);
  // The inverse S = B^-1 from the last row up: S = D^-1 L^-1 + (I - L') S,
  // kept in its three central bands: S[j+1][j+1], S[j+2][j+2], S[j+1][j+2].
  std::array<double, K> s11{}, s22{}, s12{};
  std::array<double, K> sum{};  // trace of Q'Q S
  for (std::size_t j = m; j-- > 0;) {
    const Row& r = s.rows[j];
    for (std::size_t k = 0; k < K; ++k) {
      Factor& e = f[j][k];
      e.z = e.z * e.inv_d - e.a * gamma(f, m, j + 1, k) -
            e.b * gamma(f, m, j + 2, k);
      const double s02 = -e.a * s12[k] - e.b * s22[k];
      const double s01 = -e.a * s11[k] - e.b * s12[k];
      const double s00 = e.inv_d - e.a * s01 - e.b * s02;
      sum[k] += r.q0 * s00 + 2.0 * r.q1 * s01 + 2.0 * r.q2 * s02;
      s22[k] = s11[k];
      s11[k] = s00;
      s12[k] = s01;
    }
    curve(s, y, lambda, j + 2, fits);
  }
  curve(s, y, lambda, 1, fits);
  curve(s, y, lambda, 0, fits);
  for (std::size_t k = 0; k < K; ++k) {
    // n - trace(A) = lambda trace(Q'Q S).
    const double free = lambda[k] * sum[k];
    fits.gcv[k] = static_cast<double>(n) * fits.rss[k] / (free * free);
  }
}

constexpr std::size_t kLanes = 4;

// The lambda on [0, 1] with the least GCV score: a scan in steps of a
// decade across every width of the curve's bends from one spacing (lambda
// near n^-3) to the whole range (near n), then passes that each try four
// points evenly inside the interval around the best so far and keep the
// two fifths around the best, to a hundredth of a decade.
double chosen_lambda(const System& s, const std::vector<double>& y) {
  const double n = static_cast<double>(y.size());
  const double low = -3.0 * std::log10(n) - 1.0;
  const double high = std::log10(n) + 1.0;
  Fits<kLanes> fits;
  double best = low;
  double best_score = std::numeric_limits<double>::infinity();
  // Scores the logarithms in `at`, keeping the best.
  auto try_points = [&](const std::array<double, kLanes>& at) {
    std::array<double, kLanes> lambda;
    for (std::size_t k = 0; k < kLanes; ++k) lambda[k] = std::pow(10.0, at[k]);
    fit(s, y, lambda, fits);
    for (std::size_t k = 0; k < kLanes; ++k) {
      if (fits.gcv[k] < best_score) {
        best = at[k];
        best_score = fits.gcv[k];
      }
    }
  };
  const std::size_t steps = static_cast<std::size_t>(high - low) + 1;
  for (std::size_t first = 0; first < steps; first += kLanes) {
    std::array<double, kLanes> at;
    for (std::size_t k = 0; k < kLanes; ++k)
      at[k] = low + static_cast<double>(std::min(first + k, steps - 1));
    try_points(at);
  }
  for (double width = 2.0; width > 0.01; width *= 0.4) {
    const double from = best - width / 2.0;
    std::array<double, kLanes> at;
    for (std::size_t k = 0; k < kLanes; ++k)
      at[k] = from + width * static_cast<double>(k + 1) / (kLanes + 1);
    try_points(at);
  }
  return std::pow(10.0, best);
}

}  // namespace

Smoothed smooth(const std::vector<double>& x, const std::vector<double>& y,
                double lambda) {
  Smoothed out;
  const std::size_t n = x.size();
  out.lambda = lambda;
  if (n < 3) {
    out.fitted = y;
    out.done = true;
    return out;
  }
  // Halves first, so that no difference of two doubles overflows.
  const double half_range = x[n - 1] * 0.5 - x[0] * 0.5;
  double scale = 0.0;
  for (double v : y) scale = std::max(scale, std::fabs(v));
  if (scale == 0.0) scale = 1.0;
  std::vector<double> t(n), u(n);
  for (std::size_t i = 0; i < n; ++i) {
    t[i] = (x[i] * 0.5 - x[0] * 0.5) / half_range;
    u[i] = y[i] / scale;
    // Below this spacing the squares of 1/h in Q'Q leave the doubles.
    constexpr double kNarrowest = 1e-100;
    if (i > 0 && !(t[i] - t[i - 1] >= kNarrowest)) return out;
  }
  const System s = build(t, u);
  const double range = 2.0 * half_range;
  const double cube = range * range * range;
  // Beyond 1e60 on [0, 1] the curve is the least-squares line already.
  const double unit_lambda =
      lambda > 0.0 ? std::min(lambda / cube, 1e60) : chosen_lambda(s, u);
  Fits<1> f;
  fit<1>(s, u, {unit_lambda}, f);
  if (!(lambda > 0.0)) out.lambda = unit_lambda * cube;
  out.fitted.resize(n);
  double rss = 0.0, largest = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double e = u[i] - f.g[i];
    if (!std::isfinite(f.g[i])) return Smoothed();
    out.fitted[i] = f.g[i] * scale;
    rss += e * e;
    largest = std::max(largest, std::fabs(e));
  }
  out.rms = std::sqrt(rss / static_cast<double>(n)) * scale;
  out.largest = largest * scale;
  out.done = true;
  return out;
}

}  // namespace datafile
