// The curve of a run from its points to its picture file: the steps that
// follow the replies, shared by the dialogue and by zarn-fit.
#pragma once

#include <cstdint>

#include "curve/breaks.h"
#include "dialogue/start_stamp.h"
#include "picture/placement.h"
#include "picture/wrpic.h"

namespace dialogue {

/// The spline of a point set sampled on the grid, with the spline's state.
struct Sampling {
  curve::Samples grid;
  int iflag = 0;
  int ierr = 0;
  double w[2 * curve::nmax];
};

/// The segments of one option: break points, their count, control points.
struct Drawing {
  curve::Samples breaks;
  std::int32_t nseg = 0;
  double bx[curve::nmax];
  double by[curve::nmax];
};

/// Samples the spline through the npts points (2 to nmax) on the grid;
/// returns 0, or the spline's ierr (an index into curve::errmsg) at the
/// first call that fails.
int sample(const double x[], const double y[], std::int32_t npts,
           Sampling& sampling);

/// Cuts the sampled grid at the break points of option iopt (0 to 2000)
/// and works out the control points, on a copy of the grid, so that one
/// sampling serves every option; never fails.
void cut(std::int32_t iopt, const Sampling& sampling, Drawing& drawing);

/// The drawing of one option straight from the points, as a run that draws
/// one option makes it: samples the spline into drawing.breaks and cuts that
/// grid in place, with no copy of it (sampling keeps the spline's state, not
/// the grid). Returns 0, or the spline's ierr as sample does, the drawing
/// then unfinished.
int draw_once(const double x[], const double y[], std::int32_t npts,
              std::int32_t iopt, Sampling& sampling, Drawing& drawing);

/// Writes the picture file of the drawing on unit 2, with the marker file
/// on unit 3 (see picture::wrpic); write failures end the run through the
/// failure report.
void write_picture(const Drawing& drawing,
                   const char inpfil[picture::kNameLength],
                   const StartStamp& stamp, const picture::Settings& settings,
                   const picture::Rotation& rotation);

}  // namespace dialogue
