// The sampling grid over the data range and its reduction to the break
// points that bound the curve's segments.
#pragma once

#include "curve/spline.h"

namespace curve {

/// Grid point i (1-based) in entry i-1 during sampling; break point j in
/// entry j-1 after selection.
struct Samples {
  double xg[nmax], sg[nmax], spg[nmax], sppg[nmax];
};

/// Fills the grid of 2001 abscissae from x(1) to x(npts) (npts >= 2) and
/// the spline's value, slope and second derivative at each, fitting on the
/// first call (iflag 0, then 1). Stops at the first failing spline call and
/// returns its ierr, or 0.
/// Points (0,0), (1,1), (2,0) -> xg(1) 0, xg(2001) 2, sg(1001) about 1
int sample(const double x[], const double y[], int npts, Samples& g, int& iflag,
           int& ierr, double w[]);

/// Reduces the sampled grid in place to the break points of option iopt
/// (0 <= iopt <= 2000; other values are not served) and returns nseg.
/// 0: sign changes of slope or second derivative; 1: also of value;
/// n >= 2: n runs of 2000 div n steps, the last taking the remainder.
/// Points (0,0), (1,1), (2,0), option 3 -> break points at grid points
/// 1, 667, 1333, 2001; nseg 3
int select(int iopt, Samples& g);

}  // namespace curve
