// The points of a smoothed data set fitted again at another lambda.
#pragma once

#include <string>

#include "datafile/data_set.h"
#include "datafile/smooth.h"

namespace datafile {

/// Replaces the points of `d`, read with --smooth, by the smoothing of its
/// rows at `lambda` (0: the cross-validated one, found once for the rows),
/// with its lambda and residuals; the x's stay. Fails with the status and
/// `d` unchanged as Smoother::fit does.
SmoothStatus smooth_points(DataSet& d, double lambda);

/// Why --smooth cannot fit: "x values lie too close together for the range
/// of x" and the like, for a status other than kFitted.
std::string smoothing_failure(SmoothStatus status);

}  // namespace datafile
