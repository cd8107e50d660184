// The smoothing spline's own equations, solved in a floating-point type of
// the caller's choice: in quadruple precision (Quad), or twice that
// (QuadPair) where the system's condition number passes 1e34, the
// reference that the smoothing's tests and benchmark hold it to.
#pragma once

#include <cstddef>
#include <vector>

#include "quad_pair.h"

namespace testing_support {

template <class T>
struct BandedSmoothing {
  std::vector<T> fitted;  // the curve at each x
  T squares = 0;          // the sum of (y - fitted)^2
  T free = 0;             // n - the trace of the influence matrix
  // n squares / free^2, the generalised cross-validation score.
  T score() const { return T(fitted.size()) * squares / (free * free); }
};

/// The natural cubic spline g through the rows (3 or more, x strictly
/// ascending) that minimises the sum of (y - g(x))^2 plus lambda (in the
/// data's units) times the integral of g''^2, in T from the doubles as they
/// are: its second derivatives at the inner knots, gamma, solve (R + lambda
/// Q'Q) gamma = Q'y (Q takes second divided differences, R is the
/// tridiagonal matrix of a natural spline), by an LDL' factorisation of the
/// five bands, and g = y - lambda Q gamma; the trace comes from the central
/// bands of the inverse. The condition number grows as lambda n^3, so the
/// rounding error of a solve in T grows with it.
template <class T>
BandedSmoothing<T> banded_smoothing(const std::vector<double>& x,
                                    const std::vector<double>& y,
                                    double lambda) {
  const std::size_t n = x.size(), m = n - 2;
  const T lam = lambda;
  std::vector<T> h(n - 1), ih(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    h[i] = T(x[i + 1]) - T(x[i]);
    ih[i] = T(1) / h[i];
  }
  // Row j of B = R + lambda Q'Q (diagonal, two superdiagonals) and Q'y.
  std::vector<T> b0(m), b1(m), b2(m), qty(m), q0(m), q1(m), q2(m);
  for (std::size_t j = 0; j < m; ++j) {
    const T a = ih[j], c = ih[j + 1], mid = -a - c;
    q0[j] = a * a + mid * mid + c * c;
    q1[j] = j + 1 < m ? mid * c + c * (-c - ih[j + 2]) : T(0);
    q2[j] = j + 2 < m ? c * ih[j + 2] : T(0);
    b0[j] = (h[j] + h[j + 1]) / 3 + lam * q0[j];
    b1[j] = j + 1 < m ? h[j + 1] / 6 + lam * q1[j] : T(0);
    b2[j] = lam * q2[j];
    qty[j] = (T(y[j + 2]) - T(y[j + 1])) * c - (T(y[j + 1]) - T(y[j])) * a;
  }
  // B = L D L', L unit lower with bands la, lb; z solves L z = Q'y.
  std::vector<T> d(m), inv_d(m), la(m), lb(m), z(m);
  for (std::size_t j = 0; j < m; ++j) {
    T dj = b0[j], off = b1[j], v = qty[j];
    if (j >= 1) {
      dj -= la[j - 1] * la[j - 1] * d[j - 1];
      off -= la[j - 1] * lb[j - 1] * d[j - 1];
      v -= la[j - 1] * z[j - 1];
    }
    if (j >= 2) {
      dj -= lb[j - 2] * lb[j - 2] * d[j - 2];
      v -= lb[j - 2] * z[j - 2];
    }
    d[j] = dj;
    inv_d[j] = T(1) / dj;
    la[j] = off * inv_d[j];
    lb[j] = b2[j] * inv_d[j];
    z[j] = v;
  }
  const auto gamma = [&](std::size_t i) { return i < m ? z[i] : T(0); };
  // Back substitution, and the inverse S = B^-1 in its three central bands
  // from the last row up: S = D^-1 L^-1 + (I - L') S.
  T s11 = 0, s22 = 0, s12 = 0, sum = 0;  // sum: trace of Q'Q S
  for (std::size_t j = m; j-- > 0;) {
    z[j] = z[j] * inv_d[j] - la[j] * gamma(j + 1) - lb[j] * gamma(j + 2);
    const T s02 = -la[j] * s12 - lb[j] * s22;
    const T s01 = -la[j] * s11 - lb[j] * s12;
    const T s00 = inv_d[j] - la[j] * s01 - lb[j] * s02;
    sum += q0[j] * s00 + 2 * q1[j] * s01 + 2 * q2[j] * s02;
    s22 = s11;
    s11 = s00;
    s12 = s01;
  }
  BandedSmoothing<T> out;
  out.fitted.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    T qg = 0;
    if (i >= 2) qg += gamma(i - 2) * ih[i - 1];
    if (i >= 1 && i - 1 < m) qg += gamma(i - 1) * (-ih[i - 1] - ih[i]);
    if (i < m) qg += gamma(i) * ih[i];
    const T e = lam * qg;
    out.fitted[i] = T(y[i]) - e;
    out.squares += e * e;
  }
  // n - trace(A) = lambda trace(Q'Q S).
  out.free = lam * sum;
  return out;
}

}  // namespace testing_support
