#include "curve/spline.h"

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

  // Width and chord slope of interval i.
  auto h = [x](int i) { return at(x, i + 1) - at(x, i); };
  auto d = [y, &h](int i) { return (at(y, i + 1) - at(y, i)) / h(i); };

  if (iflag <= 0) {
    for (int i = 1; i <= n - 1; ++i) {
      if (!(at(x, i) < at(x, i + 1))) {
        ierr = 2;
        return;
      }
    }
    // Forward elimination of the tridiagonal system for the second
    // derivatives at the inner knots: reduced diagonal in w(i), reduced
    // right-hand side in w(n+i). The picture file is compared byte for byte,
    // so every factor and term keeps the order written here.
    if (n >= 3) {
      at(w, 2) = (at(x, 3) - at(x, 1)) * two;
      at(w, n + 2) = (d(2) - d(1)) * six;
      for (int i = 3; i <= n - 1; ++i) {
        at(w, i) = (at(x, i + 1) - at(x, i - 1)) * two -
                   (h(i - 1) * h(i - 1)) / at(w, i - 1);
        at(w, n + i) = (d(i) - d(i - 1)) * six -
                       (h(i - 1) * at(w, n + i - 1)) / at(w, i - 1);
      }
    }
    // Back substitution; the natural ends have second derivative zero.
    at(w, n) = zero;
    if (n >= 3) {
      at(w, n - 1) = at(w, 2 * n - 1) / at(w, n - 1);
      for (int i = n - 2; i >= 2; --i) {
        at(w, i) = (at(w, n + i) - h(i) * at(w, i + 1)) / at(w, i);
      }
    }
    at(w, 1) = zero;
  }

  // The first interval whose right end is not below xx: at an inner knot
  // that is the interval on its left. The domain test guarantees one. With
  // ascending x the test xx <= x(i+1) holds from that interval on, so a
  // bisection over [1, n-1] finds the same one as a scan upward from 1; every
  // probe stays inside x(2) ... x(n-1), whatever order x is in.
  int i = 1;
  int last = n - 1;
  while (i < last) {
    const int mid = i + (last - i) / 2;
    if (xx <= at(x, mid + 1)) {
      last = mid;
    } else {
      i = mid + 1;
    }
  }

  const double hi = h(i);
  const double di = d(i);
  const double t = xx - at(x, i);
  const double q = (at(w, i + 1) - at(w, i)) / hi;
  const double p = (di - hi * at(w, i + 1) / six) - hi * at(w, i) / three;
  // The cubic y(i) + p t + (M(i)/2) t^2 + (q/6) t^3 and its derivatives.
  // q t is formed once and shared, and each term keeps its written order
  // (products and quotients left to right): regrouping changes the last bit.
  const double qt = q * t;
  const double spp_i = at(w, i) + qt;
  const double sp_i = (p + t * at(w, i)) + qt * t / two;
  const double s_i = at(y, i) + t * ((p + t * at(w, i) / two) + qt * t / six);
  spp = spp_i;
  sp = sp_i;
  s = s_i;
}

}  // namespace curve
