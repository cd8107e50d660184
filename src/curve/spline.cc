#include "curve/spline.h"

#include <algorithm>
#include <cstddef>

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

// True when x(1) < x(2) < ... < x(n). Four comparisons a pass, each against
// the entry loaded for the one before, then the rest one at a time.
bool ascending(const double x[], int n) {
  double prev = at(x, 1);
  int i = 2;
  for (; i + 3 <= n; i += 4) {
    const double a = at(x, i), b = at(x, i + 1), c = at(x, i + 2),
                 d = at(x, i + 3);
    if (!(prev < a) || !(a < b) || !(b < c) || !(c < d)) return false;
    prev = d;
  }
  for (; i <= n; ++i) {
    const double a = at(x, i);
    if (!(prev < a)) return false;
    prev = a;
  }
  return true;
}

// Row i of the forward elimination below: h(i), d(i), and the reduced
// diagonal w(i) and right-hand side w(n+i).
struct Row {
  double h, d, diag, rhs;
};

// Row i, 3 <= i <= n-1, from row i-1. The picture file is compared byte for
// byte, so every factor and term keeps the order written here.
inline Row next_row(const double x[], const double y[], int i,
                    const Row& prev) {
  Row r;
  r.h = at(x, i + 1) - at(x, i);
  r.d = (at(y, i + 1) - at(y, i)) / r.h;
  r.diag = (at(x, i + 1) - at(x, i - 1)) * two - (prev.h * prev.h) / prev.diag;
  r.rhs = (r.d - prev.d) * six - (prev.h * prev.rhs) / prev.diag;
  return r;
}

// M(i+1) from row i's w(n+i) and w(i) and M(i+2), for the back substitution.
inline double up(const double x[], const double w[], int n, int i,
                 double m_next) {
  return (at(w, n + i) - (at(x, i + 1) - at(x, i)) * m_next) / at(w, i);
}

// Fits the second derivatives M(1) ... M(n) of the natural spline through
// the n >= 2 points, x strictly ascending, into w(1) ... w(n), and the
// reduced right-hand sides into w(n+2) ... w(2n-1).
void fit(const double x[], const double y[], int n, double w[]) {
  // Forward elimination of the tridiagonal system for the second derivatives
  // at the inner knots, rows i = 2 ... n-1, with h(i) = x(i+1) - x(i) and
  // d(i) = (y(i+1) - y(i)) / h(i). Each row is computed from the one before,
  // carried over in locals (which gives the same bits as computing h and d
  // again or reading w back); the loops take two rows a pass, so that the
  // carried values need no copying between registers.
  if (n >= 3) {
    Row r;
    r.h = at(x, 3) - at(x, 2);
    r.d = (at(y, 3) - at(y, 2)) / r.h;
    const double d1 = (at(y, 2) - at(y, 1)) / (at(x, 2) - at(x, 1));
    r.diag = (at(x, 3) - at(x, 1)) * two;
    r.rhs = (r.d - d1) * six;
    at(w, 2) = r.diag;
    at(w, n + 2) = r.rhs;
    int i = 3;
    for (; i + 1 <= n - 1; i += 2) {
      const Row a = next_row(x, y, i, r);
      at(w, i) = a.diag;
      at(w, n + i) = a.rhs;
      r = next_row(x, y, i + 1, a);
      at(w, i + 1) = r.diag;
      at(w, n + i + 1) = r.rhs;
    }
    if (i <= n - 1) {
      r = next_row(x, y, i, r);
      at(w, i) = r.diag;
      at(w, n + i) = r.rhs;
    }
    // Back substitution, i = n-1 down to 2; the natural ends have second
    // derivative zero. r is row n-1.
    double m = r.rhs / r.diag;
    at(w, n - 1) = m;
    i = n - 2;
    for (; i >= 3; i -= 2) {
      m = up(x, w, n, i, m);
      at(w, i) = m;
      m = up(x, w, n, i - 1, m);
      at(w, i - 1) = m;
    }
    if (i == 2) at(w, 2) = up(x, w, n, 2, m);
  }
  at(w, n) = zero;
  at(w, 1) = zero;
}

// The first k in lo ... hi with xx <= x[k+1], by bisection, when x ascends
// and that k lies in the range. The probes read x[lo+1] ... x[hi], and the
// result lies in lo ... max(lo, hi) whatever order x is in.
[[gnu::noinline]] std::ptrdiff_t bisect(const double x[], std::ptrdiff_t lo,
                                        std::ptrdiff_t hi, double xx) {
  while (lo < hi) {
    const std::ptrdiff_t mid = lo + (hi - lo) / 2;
    if (xx <= x[mid + 1]) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return lo;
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

// The value, slope and second derivative at xx of the spline fitted in w.
// Inlined into both of its callers, so that an evaluating call makes no
// call of its own.
[[gnu::always_inline]] inline void evaluate(const double x[], const double y[],
                                            int n, double xx, double& s,
                                            double& sp, double& spp,
                                            const double w[]) {
  // Interval i = k + 1: from (x(i), y(i)), second derivative M(i) = w(i),
  // to (x(i+1), y(i+1)), M(i+1) = w(i+1).
  const std::ptrdiff_t k = interval(x, n, xx);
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

// A fitting call after the domain test: the order test, the fit, then the
// evaluation; returns the error code. Kept out of line, so that an
// evaluating call needs no registers saved for it.
[[gnu::noinline]] int fit_and_evaluate(const double x[], const double y[],
                                       int n, double xx, double& s, double& sp,
                                       double& spp, double w[]) {
  if (!ascending(x, n)) return 2;
  fit(x, y, n, w);
  evaluate(x, y, n, xx, s, sp, spp, w);
  return 0;
}

}  // namespace

void spline(const double x[], const double y[], const int& n, const int& iflag,
            const double& xx, double& s, double& sp, double& spp, int& ierr,
            double w[]) {
  // Every way out sets ierr, the successful ones last, so that its pointer
  // need not be held while the spline is evaluated.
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
  ierr = 0;
}

}  // namespace curve
