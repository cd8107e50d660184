// The natural cubic spline through a point set: fitted once into a work
// array that the caller owns, then evaluated at any abscissa in the data.
#pragma once

namespace curve {

constexpr int nmax = 2001;
constexpr int ngrid = 2001;

/// The texts of the error codes 1 to 3, each exactly 40 characters,
/// blank-padded; errmsg[0] is 40 blanks.
/// errmsg[3] -> "n<2" followed by 37 blanks
extern const char* const errmsg[4];

/// Evaluates at xx the spline through the n points x, y (x strictly
/// ascending), fitting it into w (2n doubles) first when iflag <= 0, and
/// returns value s, slope sp and second derivative spp. On failure only ierr
/// is set (1: xx outside [x(1), x(n)], 2: x not strictly ascending on a
/// fitting call, 3: n < 2); s, sp, spp and w keep their contents.
/// Points (0,0), (1,1), (2,0): at xx 0.5 -> s 0.6875, sp 1.125, spp -1.5
void spline(const double x[], const double y[], const int& n, const int& iflag,
            const double& xx, double& s, double& sp, double& spp, int& ierr,
            double w[]);

/// A fitting call of spline at xx(1) and its evaluating calls at xx(2) ...
/// xx(m) in one (m >= 1), bit for bit as those calls: fits the spline into
/// w and sets s(i), sp(i) and spp(i) for the m abscissae, which do not
/// descend. Returns the fitting call's error code, with done 0 and nothing
/// set; else 0 with done = m, or 1 with done the number of abscissae set
/// before the first outside [x(1), x(n)], where an evaluating call would
/// fail (that entry and the rest left as they are).
int spline_fit_along(const double x[], const double y[], int n,
                     const double xx[], int m, double s[], double sp[],
                     double spp[], double w[], int& done);

}  // namespace curve
