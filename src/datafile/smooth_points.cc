/*
 * Replaces a data set's points with values of the smoothing spline. The fit runs over all rows
 * that d.smoother holds, which must be set beforehand, and a failed status can be passed to
 * smoothing_failure for its message.
 */
#include "datafile/smooth_points.h"

namespace datafile {

SmoothStatus smooth_points(DataSet& d, double lambda) {
  const Smoothed s = d.smoother->fit(lambda);
  // Returns before anything is cleared, so a failed fit leaves the points as they were.
  if (s.status != SmoothStatus::kFitted) return s.status;
  const std::vector<double>& x = d.smoother->x();
  d.x.clear();
  d.y.clear();
  // The indices count the smoother's rows, not d.x: {0, 5, 9} gives three points.
  for (std::size_t i : d.point_rows) {
    d.x.push_back(x[i]);
    d.y.push_back(s.fitted[i]);
  }
  d.smoothed = true;
  // The lambda used, which is the chosen one where 0 was passed.
  d.lambda = s.lambda;
  d.rms = s.rms;
  d.largest = s.largest;
  return s.status;
}

std::string smoothing_failure(SmoothStatus status) {
  switch (status) {
    case SmoothStatus::kFitted:
      break;
    case SmoothStatus::kCrowded:
      return "--smooth cannot fit these rows: x values lie too close "
             "together for the range of x";
    case SmoothStatus::kWideX:
      return "--smooth cannot fit these rows: the range of x exceeds the "
             "largest number a double holds";
    case SmoothStatus::kLambdaOutOfRange:
      return "--smooth cannot choose lambda for these rows: in units of x "
             "cubed it lies beyond the numbers a double holds; give x in "
             "other units";
    case SmoothStatus::kOverflow:
      return "--smooth cannot fit these rows: the smoothed values exceed the "
             "largest number a double holds";
  }
  return "";
}

}  // namespace datafile
