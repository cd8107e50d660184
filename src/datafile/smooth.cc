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
#include <cmath>
#include <cstddef>

namespace datafile {
namespace {

// The inner knots j = 1 to n-2 are stored at j-1.
struct System {
  std::vector<double> h;           // h[i] = t[i+1] - t[i]
  std::vector<double> inv_h;       // 1 / h[i]
  std::vector<double> r0, r1;      // R: diagonal, first superdiagonal
  std::vector<double> q0, q1, q2;  // Q'Q: diagonal and two superdiagonals
  std::vector<double> qty;         // Q'y
};

System build(const std::vector<double>& t, const std::vector<double>& y) {
  const std::size_t n = t.size();
  const std::size_t m = n - 2;
  System s;
  s.h.resize(n - 1);
  s.inv_h.resize(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    s.h[i] = t[i + 1] - t[i];
    s.inv_h[i] = 1.0 / s.h[i];
  }
  s.r0.assign(m, 0.0);
  s.r1.assign(m, 0.0);
  s.q0.assign(m, 0.0);
  s.q1.assign(m, 0.0);
  s.q2.assign(m, 0.0);
  s.qty.assign(m, 0.0);
  for (std::size_t j = 0; j < m; ++j) {
    // Column j of Q has 1/h[j], -1/h[j] - 1/h[j+1], 1/h[j+1] at rows j to
    // j+2.
    const double a = s.inv_h[j];
    const double c = s.inv_h[j + 1];
    const double b = -a - c;
    s.r0[j] = (s.h[j] + s.h[j + 1]) / 3.0;
    if (j + 1 < m) s.r1[j] = s.h[j + 1] / 6.0;
    s.q0[j] = a * a + b * b + c * c;
    if (j + 1 < m) {
      const double b_next = -c - s.inv_h[j + 2];
      s.q1[j] = b * c + c * b_next;
    }
    if (j + 2 < m) s.q2[j] = c * s.inv_h[j + 2];
    s.qty[j] = (y[j + 2] - y[j + 1]) * c - (y[j + 1] - y[j]) * a;
  }
  return s;
}

// One fit's values and score, and the work arrays that every fit reuses.
struct Fit {
  std::vector<double> g;
  double rss = 0.0;
  double gcv = 0.0;
  std::vector<double> d, inv_d, a, b, gamma;
};

// The fit for one lambda on [0, 1]; with `trace`, its GCV score too.
void fit(const System& s, const std::vector<double>& y, double lambda,
         bool trace, Fit& f) {
  const std::size_t m = s.qty.size();
  const std::size_t n = m + 2;
  // B = R + lambda Q'Q = L D L', L unit lower with bands a (first) and b
  // (second).
  f.d.resize(m);
  f.inv_d.resize(m);
  f.a.assign(m, 0.0);
  f.b.assign(m, 0.0);
  f.gamma.resize(m);
  f.g.resize(n);
  std::vector<double>& d = f.d;
  std::vector<double>& inv_d = f.inv_d;
  std::vector<double>& a = f.a;
  std::vector<double>& b = f.b;
  std::vector<double>& gamma = f.gamma;
  for (std::size_t j = 0; j < m; ++j) {
    double dj = s.r0[j] + lambda * s.q0[j];
    if (j >= 1) dj -= a[j - 1] * a[j - 1] * d[j - 1];
    if (j >= 2) dj -= b[j - 2] * b[j - 2] * d[j - 2];
    d[j] = dj;
    inv_d[j] = 1.0 / dj;
    if (j + 1 < m) {
      double e = s.r1[j] + lambda * s.q1[j];
      if (j >= 1) e -= a[j - 1] * b[j - 1] * d[j - 1];
      a[j] = e * inv_d[j];
    }
    if (j + 2 < m) b[j] = lambda * s.q2[j] * inv_d[j];
  }
  for (std::size_t j = 0; j < m; ++j) {
    double z = s.qty[j];
    if (j >= 1) z -= a[j - 1] * gamma[j - 1];
    if (j >= 2) z -= b[j - 2] * gamma[j - 2];
    gamma[j] = z;
  }
  for (std::size_t j = m; j-- > 0;) {
    double w = gamma[j] * inv_d[j];
    if (j + 1 < m) w -= a[j] * gamma[j + 1];
    if (j + 2 < m) w -= b[j] * gamma[j + 2];
    gamma[j] = w;
  }
  f.rss = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    // (Q gamma)[i] from the columns i-2, i-1 and i that reach row i.
    double qg = 0.0;
    if (i >= 2) qg += gamma[i - 2] * s.inv_h[i - 1];
    if (i >= 1 && i - 1 < m)
      qg += gamma[i - 1] * (-s.inv_h[i - 1] - s.inv_h[i]);
    if (i < m) qg += gamma[i] * s.inv_h[i];
    f.g[i] = y[i] - lambda * qg;
    const double e = y[i] - f.g[i];
    f.rss += e * e;
  }
  if (!trace) return;
  // The inverse S = B^-1 from the last row up: S = D^-1 L^-1 + (I - L') S,
  // kept in its three central bands s0, s1, s2.
  double s0_1 = 0.0, s0_2 = 0.0, s1_1 = 0.0;  // S[j+1][j+1], S[j+2][j+2],
                                              // S[j+1][j+2]
  double sum = 0.0;                           // trace of Q'Q S
  for (std::size_t j = m; j-- > 0;) {
    const double s2 = -a[j] * s1_1 - b[j] * s0_2;
    const double s1 = -a[j] * s0_1 - b[j] * s1_1;
    const double s0 = inv_d[j] - a[j] * s1 - b[j] * s2;
    sum += s.q0[j] * s0 + 2.0 * s.q1[j] * s1 + 2.0 * s.q2[j] * s2;
    s0_2 = s0_1;
    s0_1 = s0;
    s1_1 = s1;
  }
  // n - trace(A) = lambda trace(Q'Q S).
  const double free = lambda * sum;
  f.gcv = static_cast<double>(n) * f.rss / (free * free);
}

// The lambda on [0, 1] with the least GCV score: a scan in steps of a
// decade across every width of the curve's bends from one spacing (lambda
// near n^-3) to the whole range (near n), then a golden-section search
// around the best step.
double chosen_lambda(const System& s, const std::vector<double>& y, Fit& f) {
  const double n = static_cast<double>(y.size());
  const double low = -3.0 * std::log10(n) - 1.0;
  const double high = std::log10(n) + 1.0;
  auto score = [&](double log_lambda) {
    fit(s, y, std::pow(10.0, log_lambda), true, f);
    return f.gcv;
  };
  double best = low, best_score = score(low);
  constexpr double kStep = 1.0;
  for (double l = low + kStep; l <= high; l += kStep) {
    const double v = score(l);
    if (v < best_score) {
      best = l;
      best_score = v;
    }
  }
  double lo = best - kStep, hi = best + kStep;
  const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
  double c = hi - ratio * (hi - lo), e = lo + ratio * (hi - lo);
  double fc = score(c), fe = score(e);
  // To a hundredth of a decade.
  for (int k = 0; k < 12; ++k) {
    if (fc < fe) {
      hi = e;
      e = c;
      fe = fc;
      c = hi - ratio * (hi - lo);
      fc = score(c);
    } else {
      lo = c;
      c = e;
      fc = fe;
      e = lo + ratio * (hi - lo);
      fe = score(e);
    }
  }
  const double mid = (lo + hi) / 2.0;
  return std::pow(10.0, score(mid) <= best_score ? mid : best);
}

}  // namespace

Smoothed smooth(const std::vector<double>& x, const std::vector<double>& y,
                double lambda) {
  Smoothed out;
  const std::size_t n = x.size();
  if (n < 3) {
    out.fitted = y;
    out.lambda = lambda;
    return out;
  }
  const double range = x[n - 1] - x[0];
  double scale = 0.0;
  for (double v : y) scale = std::max(scale, std::fabs(v));
  if (scale == 0.0) scale = 1.0;
  std::vector<double> t(n), u(n);
  for (std::size_t i = 0; i < n; ++i) {
    t[i] = (x[i] - x[0]) / range;
    u[i] = y[i] / scale;
  }
  const System s = build(t, u);
  const double cube = range * range * range;
  Fit f;
  const double unit_lambda =
      lambda > 0.0 ? lambda / cube : chosen_lambda(s, u, f);
  fit(s, u, unit_lambda, false, f);
  out.lambda = lambda > 0.0 ? lambda : unit_lambda * cube;
  out.fitted.resize(n);
  double rss = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    out.fitted[i] = f.g[i] * scale;
    const double e = y[i] - out.fitted[i];
    rss += e * e;
    out.largest = std::max(out.largest, std::fabs(e));
  }
  out.rms = std::sqrt(rss / static_cast<double>(n));
  return out;
}

}  // namespace datafile
