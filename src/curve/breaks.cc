#include "curve/breaks.h"

namespace curve {

namespace {

constexpr int nsteps = ngrid - 1;

// Copies grid point i into break-point entry k (both 1-based, k <= i).
void copy_entry(Samples& g, int k, int i) {
  g.xg[k - 1] = g.xg[i - 1];
  g.sg[k - 1] = g.sg[i - 1];
  g.spg[k - 1] = g.spg[i - 1];
  g.sppg[k - 1] = g.sppg[i - 1];
}

}  // namespace

int sample(const double x[], const double y[], int npts, Samples& g, int& iflag,
           int& ierr, double w[]) {
  // Each abscissa is the previous stored one plus h, not x(1) + (i-1) h:
  // the accumulated rounding is part of the output.
  const double h = (x[npts - 1] - x[0]) / static_cast<double>(nsteps);
  g.xg[0] = x[0];
  for (int i = 2; i <= ngrid; ++i) g.xg[i - 1] = g.xg[i - 2] + h;
  g.xg[ngrid - 1] = x[npts - 1];

  // The first call fits and the others evaluate, made in one; iflag is 1
  // from the first one's success on.
  iflag = 0;
  int done = 0;
  ierr =
      spline_fit_along(x, y, npts, g.xg, ngrid, g.sg, g.spg, g.sppg, w, done);
  if (done > 0) iflag = 1;
  return ierr;
}

int select(int iopt, Samples& g) {
  // k <= i throughout, so grid points i-1 and i are still as sampled when
  // they are tested.
  int k = 1;
  if (iopt <= 1) {
    const bool values = iopt == 1;
    for (int i = 2; i <= ngrid; ++i) {
      // Strict products: a quantity exactly zero at either point cuts nothing.
      if (g.spg[i - 1] * g.spg[i - 2] < 0.0 ||
          g.sppg[i - 1] * g.sppg[i - 2] < 0.0 ||
          (values && g.sg[i - 1] * g.sg[i - 2] < 0.0) || i == ngrid) {
        copy_entry(g, ++k, i);
      }
    }
    return k - 1;
  }
  // Grid point i, 2 <= i <= 2001, is selected when i mod step = 1: those
  // are 1 + step, 1 + 2 step, ..., visited in order without testing the
  // others. A step of 1 selects none.
  const int step = nsteps / iopt;
  if (step > 1) {
    for (int i = 1 + step; i <= ngrid; i += step) copy_entry(g, ++k, i);
  }
  // The last run ends at the grid's end whatever k has reached.
  copy_entry(g, iopt + 1, ngrid);
  return iopt;
}

}  // namespace curve
