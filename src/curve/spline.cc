#include "curve/spline.h"

#include <algorithm>
#include <cstddef>

#include "curve/bisection.h"

namespace curve {

const char* const errmsg[4] = {
    "                                        ",
    "x outside domain of data                ",
    "x values not in strictly ascending order",
    "n<2                                     ",
};

namespace {

constexpr double zero = 0.0;
constexpr double two = 2.0;
constexpr double three = 3.0;
constexpr double six = 6.0;

// Entry i (1-based) of an array.
inline double at(const double a[], int i) { return a[i - 1]; }
inline double& at(double a[], int i) { return a[i - 1]; }

// True when x(i) < x(i+1) for i = 1 ... n-1. A not-a-number fails the test.
bool ascending(const double x[], int n) {
  for (int i = 1; i <= n - 1; ++i) {
    if (!(at(x, i) < at(x, i + 1))) return false;
  }
  return true;
}

// h(i) = x(i+1) - x(i), the width of interval i.
inline double h(const double x[], int i) { return at(x, i + 1) - at(x, i); }

// d(i) = (y(i+1) - y(i)) / h(i), the chord slope of interval i.
inline double d(const double x[], const double y[], int i) {
  return (at(y, i + 1) - at(y, i)) / h(x, i);
}

// Fits the second derivatives M(1) ... M(n) of the natural spline through
// the n >= 2 points, x strictly ascending, into w(1) ... w(n), and the
// reduced right-hand sides into w(n+2) ... w(2n-1). The picture file is
// compared byte for byte, so every factor and term keeps the order written
// here. M(n) is set first and M(1) last; solved(i) is called as soon as
// M(i) is, for i = n-1 down to 2, so that work that waits on them can go
// alongside the steps after.
template <typename Solved>
void fit(const double x[], const double y[], int n, double w[], Solved solved) {
  // M(2) ... M(n-1) solve, for i = 2 ... n-1,
  //   h(i-1) M(i-1) + 2 (x(i+1) - x(i-1)) M(i) + h(i) M(i+1)
  //     = 6 (d(i) - d(i-1)),
  // with M(1) = M(n) = 0. The forward elimination (no pivoting: the system
  // is strictly diagonally dominant for ascending x) leaves row i's reduced
  // diagonal in w(i) and its reduced right-hand side in w(n+i).
  //
  // Each row's results are carried to the next in locals as well as
  // stored: each step waits on a division by the row before, and reading
  // that row back from w would add a store and a load to every step.
  if (n >= 3) {
    // h(i-1), d(i-1) and row i-1's reduced diagonal and right-hand side.
    double h_prev = h(x, 2), d_prev = d(x, y, 2);
    double diag_prev = (at(x, 3) - at(x, 1)) * two;
    double rhs_prev = (d_prev - d(x, y, 1)) * six;
    at(w, 2) = diag_prev;
    at(w, n + 2) = rhs_prev;
    for (int i = 3; i <= n - 1; ++i) {
      const double h_i = h(x, i), d_i = d(x, y, i);
      const double diag =
          (at(x, i + 1) - at(x, i - 1)) * two - (h_prev * h_prev) / diag_prev;
      const double rhs = (d_i - d_prev) * six - (h_prev * rhs_prev) / diag_prev;
      at(w, i) = diag;
      at(w, n + i) = rhs;
      h_prev = h_i;
      d_prev = d_i;
      diag_prev = diag;
      rhs_prev = rhs;
    }
  }
  // Back substitution from the natural end M(n) = 0; row n-1 has no
  // M(n) term left. M(i+1) is carried from each row to the next.
  at(w, n) = zero;
  if (n >= 3) {
    double m_next = at(w, 2 * n - 1) / at(w, n - 1);
    at(w, n - 1) = m_next;
    solved(n - 1);
    for (int i = n - 2; i >= 2; --i) {
      const double m = (at(w, n + i) - h(x, i) * m_next) / at(w, i);
      at(w, i) = m;
      m_next = m;
      solved(i);
    }
  }
  at(w, 1) = zero;
}

// The first k in lo ... hi with xx <= x[k+1], by bisection, when x ascends
// and that k lies in the range. The probes read x[lo+1] ... x[hi], and the
// result lies in lo ... max(lo, hi) whatever order x is in.
[[gnu::noinline]] std::ptrdiff_t bisect(const double x[], std::ptrdiff_t lo,
                                        std::ptrdiff_t hi, double xx) {
  return first_where(lo, hi, [&](std::ptrdiff_t k) { return xx <= x[k + 1]; });
}

// The interval that xx lies in, counted from 0 (interval i, from x(i) to
// x(i+1), is k = i - 1): the first k, 0 <= k <= n-2, with xx <= x[k+1], for
// n >= 2 and x[0] <= xx <= x[n-1]. At an inner knot that is the interval on
// its left. With x ascending the test xx <= x[k+1] fails below that interval
// and holds from it on, so a search that narrows a range known to hold it
// finds the same interval as a scan upward from the first.
//
// The search starts from xx's place between x[0] and x[n-1], which for
// nearly even knots is the interval or a neighbour of it; it checks that
// guess and the neighbour on the side the test points to, and bisects the
// rest of that side otherwise. Whatever order x is in, every probe reads
// only x[0] ... x[n-1], the search ends, and the result lies in 0 ... n-2.
inline std::ptrdiff_t interval(const double x[], std::ptrdiff_t n, double xx) {
  // The guess is xx's fraction of the way from x[0] to x[n-1] times the
  // n - 1 intervals, cut to the last interval. With x[0] <= xx <= x[n-1]
  // the product is 0 to n - 1, as rounding keeps the order of the two
  // differences, or, for x[0] = x[n-1] on a call without a fit or for
  // infinite ends, not a number. The cut is written as min(top, place),
  // which yields top for a not-a-number; either way the value converted is
  // in range.
  const double intervals = static_cast<double>(n - 1);
  const double place = (xx - x[0]) / (x[n - 1] - x[0]) * intervals;
  const double top = intervals - 1.0;
  const std::ptrdiff_t k = static_cast<std::ptrdiff_t>(std::min(top, place));
  if (xx <= x[k + 1]) {
    // At k = 0 the test below fails only for xx = x[0], and the empty range
    // 0 ... -1 then gives 0.
    if (!(xx <= x[k])) return k;
    return bisect(x, 0, k - 1, xx);
  }
  // Here x[k+1] < xx <= x[n-1], so k + 2 <= n - 1; the last interval always
  // passes.
  if (xx <= x[k + 2]) return k + 1;
  return bisect(x, k + 2, n - 2, xx);
}

// The value, slope and second derivative at xx of the spline fitted in w,
// on interval i = k + 1: from (x(i), y(i)), second derivative M(i) = w(i),
// to (x(i+1), y(i+1)), M(i+1) = w(i+1).
inline void evaluate_on(const double x[], const double y[], std::ptrdiff_t k,
                        double xx, double& s, double& sp, double& spp,
                        const double w[]) {
  const double xi = x[k], xi1 = x[k + 1];
  const double yi = y[k], yi1 = y[k + 1];
  const double mi = w[k], mi1 = w[k + 1];
  const double hi = xi1 - xi;
  const double di = (yi1 - yi) / hi;
  const double t = xx - xi;
  const double q = (mi1 - mi) / hi;
  const double p = (di - hi * mi1 / six) - hi * mi / three;
  // The cubic y(i) + p t + (M(i)/2) t^2 + (q/6) t^3 and its derivatives.
  // q t is formed once and shared, and each term keeps its written order
  // (products and quotients left to right): regrouping changes the last bit.
  const double qt = q * t;
  spp = mi + qt;
  sp = (p + t * mi) + qt * t / two;
  s = yi + t * ((p + t * mi / two) + qt * t / six);
}

// The value, slope and second derivative at xx of the spline fitted in w.
inline void evaluate(const double x[], const double y[], int n, double xx,
                     double& s, double& sp, double& spp, const double w[]) {
  evaluate_on(x, y, interval(x, n, xx), xx, s, sp, spp, w);
}

// A fitting call, once its abscissa has passed the domain test: the order
// test, the fit, then the evaluation. Returns the error code. Kept out of
// line: it comes once a point set, the evaluating calls once a grid point.
[[gnu::noinline]] int fit_and_evaluate(const double x[], const double y[],
                                       int n, double xx, double& s, double& sp,
                                       double& spp, double w[]) {
  if (!ascending(x, n)) return 2;
  fit(x, y, n, w, [](int) {});
  evaluate(x, y, n, xx, s, sp, spp, w);
  return 0;
}

}  // namespace

void spline(const double x[], const double y[], const int& n, const int& iflag,
            const double& xx, double& s, double& sp, double& spp, int& ierr,
            double w[]) {
  ierr = 0;
  if (n < 2) {
    ierr = 3;
    return;
  }
  // Written as a negated conjunction so that a not-a-number fails it.
  if (!(at(x, 1) <= xx && xx <= at(x, n))) {
    ierr = 1;
    return;
  }
  if (iflag <= 0) {
    ierr = fit_and_evaluate(x, y, n, xx, s, sp, spp, w);
    return;
  }
  evaluate(x, y, n, xx, s, sp, spp, w);
}

int spline_fit_along(const double x[], const double y[], int n,
                     const double xx[], int m, double s[], double sp[],
                     double spp[], double w[], int& done) {
  done = 0;
  if (n < 2) return 3;
  const double first = at(x, 1), last = at(x, n);
  // As spline's domain test: a not-a-number fails it.
  const auto inside = [first, last](double a) {
    return first <= a && a <= last;
  };
  if (!inside(xx[0])) return 1;
  if (!ascending(x, n)) return 2;
  int count = 1;
  while (count < m && inside(xx[count])) ++count;

  // The abscissae are evaluated from the last down, each as soon as the
  // fit has solved the M of both ends of its interval: the evaluations then
  // go alongside the back substitution, whose every step waits on a
  // division by the one before. The interval of an abscissa is the first k
  // with xx <= x[k+1]; for a smaller abscissa the test holds from the same
  // k or a lower one on, so each is found by stepping down from the last
  // one's, and one above the last is searched for afresh.
  int j = count - 1;
  std::ptrdiff_t k = n - 2;  // the interval of xx[j]
  double above = last;       // the abscissa located before it
  const auto locate = [&](double a) {
    if (a > above) {
      k = interval(x, n, a);
    } else {
      while (k > 0 && a <= x[k]) --k;
    }
    above = a;
  };
  // Interval k needs M(k+1) and M(k+2): the intervals from `lowest` up
  // have theirs.
  const auto evaluate_ready = [&](std::ptrdiff_t lowest) {
    while (j >= 0 && k >= lowest) {
      evaluate_on(x, y, k, xx[j], s[j], sp[j], spp[j], w);
      if (--j >= 0) locate(xx[j]);
    }
  };
  locate(xx[j]);
  fit(x, y, n, w, [&](int i) { evaluate_ready(i - 1); });
  evaluate_ready(0);
  done = count;
  return count < m ? 1 : 0;
}

}  // namespace curve
