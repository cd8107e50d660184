#include "dialogue/drawing.h"

#include <cstring>

#include "curve/bezier.h"

namespace dialogue {

int sample(const double x[], const double y[], std::int32_t npts,
           Sampling& sampling) {
  return curve::sample(x, y, npts, sampling.grid, sampling.iflag, sampling.ierr,
                       sampling.w);
}

namespace {

// Reduces the grid in drawing.breaks in place to the break points of option
// iopt and works out their control points.
void cut_breaks(std::int32_t iopt, Drawing& drawing) {
  drawing.nseg = curve::select(iopt, drawing.breaks);
  curve::control_points(drawing.nseg, drawing.breaks, drawing.bx, drawing.by);
}

}  // namespace

void cut(std::int32_t iopt, const Sampling& sampling, Drawing& drawing) {
  // The selection reduces its grid in place: it works on a copy, so that
  // one sampling serves every option.
  std::memcpy(&drawing.breaks, &sampling.grid, sizeof drawing.breaks);
  cut_breaks(iopt, drawing);
}

int draw_once(const double x[], const double y[], std::int32_t npts,
              std::int32_t iopt, Sampling& sampling, Drawing& drawing) {
  const int ierr = curve::sample(x, y, npts, drawing.breaks, sampling.iflag,
                                 sampling.ierr, sampling.w);
  if (ierr > 0) return ierr;
  cut_breaks(iopt, drawing);
  return 0;
}

void write_picture(const Drawing& drawing,
                   const char inpfil[picture::kNameLength],
                   const StartStamp& stamp, const picture::Settings& settings,
                   const picture::Rotation& rotation) {
  picture::wrpic(drawing.nseg, drawing.breaks.xg, drawing.breaks.sg, drawing.bx,
                 drawing.by, inpfil, stamp.cdate, stamp.ctime, settings,
                 rotation);
}

}  // namespace dialogue
