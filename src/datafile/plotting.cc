/*
 * Maps one row in place, returning as soon as it drops out, so a dropped row may come back with x
 * already its log10.
 */
#include "datafile/plotting.h"

#include <cmath>

namespace datafile {

PlotFate plot_row(const Plotting& p, double& x, double& y) {
  if (p.xlog) {
    if (!(x > 0.0)) return PlotFate::kXAtOrBelowZero;
    x = std::log10(x);
  }
  // Tested before x_offset comes off, as the limits include it.
  if (x < p.xmin || x > p.xmax) return PlotFate::kOutside;
  if (p.ylog) {
    if (!(y > 0.0)) return PlotFate::kYAtOrBelowZero;
    y = std::log10(y);
  }
  x -= p.x_offset;
  y -= p.y_offset;
  return PlotFate::kPlotted;
}

}  // namespace datafile
