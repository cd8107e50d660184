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
// bands a (first) and b (second); z is the forward solution, then gamma.
struct Factor {
  double d, inv_d, a, b, z;
};

// One fit's values and score, and the work rows that every fit reuses.
struct Fit {
  std::vector<double> g;
  double rss = 0.0;
  double gcv = 0.0;
  std::vector<Factor> f;
};

// The fit for one lambda on [0, 1], with its GCV score: a forward pass
// factors and solves, a backward pass substitutes back, forms the curve and
// the central bands of the inverse.
void fit(const System& s, const std::vector<double>& y, double lambda,
         Fit& fit) {
  const std::size_t m = s.rows.size();
  const std::size_t n = m + 2;
  fit.f.resize(m);
  fit.g.resize(n);
  Factor* f = fit.f.data();
  for (std::size_t j = 0; j < m; ++j) {
    const Row& r = s.rows[j];
    Factor& e = f[j];
    double d = r.r0 + lambda * r.q0;
    double off = r.r1 + lambda * r.q1;
    double z = r.qty;
    if (j >= 1) {
      const Factor& p = f[j - 1];
      d -= p.a * p.a * p.d;
      off -= p.a * p.b * p.d;
      z -= p.a * p.z;
    }
    if (j >= 2) {
      const Factor& p = f[j - 2];
      d -= p.b * p.b * p.d;
      z -= p.b * p.z;
    }
    e.d = d;
    e.inv_d = 1.0 / d;
    e.a = j + 1 < m ? off * e.inv_d : 0.0;
    e.b = j + 2 < m ? lambda * r.q2 * e.inv_d : 0.0;
    e.z = z;
  }
  // gamma[k] for any k, zero beyond the inner knots.
  auto gamma = [f, m](std::size_t k) { return k < m ? f[k].z : 0.0; };
  // The curve at row i: y - lambda (Q gamma)[i], from the columns i-2, i-1
  // and i of Q that reach row i.
  auto curve = [&](std::size_t i) {
    double qg = 0.0;
    if (i >= 2) qg += gamma(i - 2) * s.inv_h[i - 1];
    if (i >= 1 && i - 1 < m)
      qg += gamma(i - 1) * (-s.inv_h[i - 1] - s.inv_h[i]);
    if (i < m) qg += gamma(i) * s.inv_h[i];
    fit.g[i] = y[i] - lambda * qg;
    const double e = y[i] - fit.g[i];
    fit.rss += e * e;
  };
  fit.rss = 0.0;
  // The inverse S = B^-1 from the last row up: S = D^-1 L^-1 + (I - L') S,
  // kept in its three central bands.
  double s11 = 0.0, s22 = 0.0,
         s12 = 0.0;  // S[j+1][j+1], [j+2][j+2], [j+1][j+2]
  double sum = 0.0;  // trace of Q'Q S
  for (std::size_t j = m; j-- > 0;) {
    Factor& e = f[j];
    e.z = e.z * e.inv_d - e.a * gamma(j + 1) - e.b * gamma(j + 2);
    curve(j + 2);
    const double s02 = -e.a * s12 - e.b * s22;
    const double s01 = -e.a * s11 - e.b * s12;
    const double s00 = e.inv_d - e.a * s01 - e.b * s02;
    const Row& r = s.rows[j];
    sum += r.q0 * s00 + 2.0 * r.q1 * s01 + 2.0 * r.q2 * s02;
    s22 = s11;
    s11 = s00;
    s12 = s01;
  }
  curve(1);
  curve(0);
  // n - trace(A) = lambda trace(Q'Q S).
  const double free = lambda * sum;
  fit.gcv = static_cast<double>(n) * fit.rss / (free * free);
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
    fit(s, y, std::pow(10.0, log_lambda), f);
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
  Fit f;
  // Beyond 1e60 on [0, 1] the curve is the least-squares line already.
  const double unit_lambda =
      lambda > 0.0 ? std::min(lambda / cube, 1e60) : chosen_lambda(s, u, f);
  fit(s, u, unit_lambda, f);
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
