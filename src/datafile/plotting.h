// The rows as a plotting tool's figure takes them, as they are read: the
// log10 of a value on a log axis, only the x within the figure's range, and
// x less an offset where their digits would be lost otherwise.
// Taken before --max and --smooth, so that the point file, the smoothing and
// its residuals are all in the figure's values.
#pragma once

#include <limits>

namespace datafile {

struct Plotting {
  bool xlog = false, ylog = false;  // zarn-fit's --xlog, --ylog
  // --xmin, --xmax in the figure's values (on a log axis the log10 of the
  // value given): rows whose plotted x lies outside are dropped.
  double xmin = -std::numeric_limits<double>::infinity();
  double xmax = std::numeric_limits<double>::infinity();
  // Taken off every x kept, so that x near a large value (1e15 + i) keep
  // their digits in the point file: the figure's x is x_offset + its x.
  double x_offset = 0.0;
  // Taken off every y kept, so that y far from zero beside their span
  // (1000 + sin x / 2) place near the frame's origin: the figure's y is
  // y_offset + its y.
  double y_offset = 0.0;
};

enum class PlotFate { kPlotted, kXAtOrBelowZero, kYAtOrBelowZero, kOutside };

/// Takes a row's x and y to the figure's values: their log10 on a log axis.
/// kXAtOrBelowZero for an x at or below 0 on a log axis, which it cannot
/// show; kOutside for an x outside xmin..xmax once taken; kYAtOrBelowZero
/// for a y at or below 0 on a log axis, of a row within the range. x and y
/// are the figure's values, less x_offset and y_offset, only for
/// kPlotted. Never fails.
///   ylog, (1, 100) -> kPlotted (1, 2);  ylog, (1, 0) -> kYAtOrBelowZero
///   xmax 2, (3, 1) -> kOutside;  x_offset 1e15, (1e15 + 2, 1) -> (2, 1)
PlotFate plot_row(const Plotting& p, double& x, double& y);

}  // namespace datafile
