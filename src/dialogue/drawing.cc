#include "dialogue/drawing.h"

#include <cstring>

#include "curve/bezier.h"

namespace dialogue {

int sample(const double x[], const double y[], std::int32_t npts,
           Sampling& sampling) {
  return curve::sample(x, y, npts, sampling.grid, sampling.iflag, sampling.ierr,
                       sampling.w);
}

void cut(std::int32_t iopt, const Sampling& sampling, Drawing& drawing) {
  // The selection reduces its grid in place: it works on a copy, so that
  // one sampling serves every option.
  std::memcpy(&drawing.breaks, &sampling.grid, sizeof drawing.breaks);
  drawing.nseg = curve::select(iopt, drawing.breaks);
  curve::control_points(drawing.nseg, drawing.breaks, drawing.bx, drawing.by);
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
