// The data of a run: zarn's point file, read and placed as zarn does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "curve/spline.h"
#include "measure/distance.h"
#include "picture/placement.h"

namespace measure {

/// The point set of a point file, at zarn's capacity.
struct PointSet {
  std::int32_t npts = 0;
  double x[curve::nmax] = {}, y[curve::nmax] = {};
};

/// Reads the point file `name` with zarn's own free-form reads on unit 1.
/// Returns the empty string, or what is wrong when it cannot be opened or
/// its count is outside 2 to nmax; a value that zarn cannot read ends the
/// process after zarn's own failure report (the text layer's abnormal end).
std::string read_point_file(const char* name, PointSet& points);

/// The second derivatives at the points of zarn's natural cubic spline
/// through them, fitted as zarn fits it; false, `m` empty, where zarn's
/// spline refuses the points (x not strictly ascending).
bool fit_spline(const PointSet& points, std::vector<double>& m);

/// Each point scaled, rotated and shifted exactly as zarn places the ends
/// of its segments; never fails.
std::vector<Point> place_points(const PointSet& points,
                                const picture::Settings& settings);

/// The point (x, y) placed as place_points places each, `rotation` being
/// setrot(settings.angle); never fails.
Point place_point(double x, double y, const picture::Settings& settings,
                  const picture::Rotation& rotation);

}  // namespace measure
