/*
 * Reads a point file into a PointSet, from which the spline fit and the placed points are then
 * derived independently, so both need a read that returned the empty string.
 */
#include "measure/data_points.h"

#include <cerrno>
#include <cstring>

#include "dialogue/points.h"
#include "textio/files.h"
#include "textio/units.h"

namespace measure {

std::string read_point_file(const char* name, PointSet& points) {
  const int err = textio::open_input(name);
  if (err != 0) return std::strerror(err);
  // zarn's own point intake, without its console report.
  const bool read = dialogue::read_point_set(points.npts, points.x, points.y);
  // Closed before the result is tested, so a refused count also leaves the unit free for another
  // open.
  textio::unit(textio::kInput).close();
  if (!read) {
    return "the count is " + std::to_string(points.npts) +
           ": zarn reads 2 to " + std::to_string(curve::nmax) + " points";
  }
  return "";
}

bool fit_spline(const PointSet& points, std::vector<double>& m) {
  const int n = points.npts;
  // Twice n, as the fit needs work space behind the n second derivatives; a negative count becomes
  // 0 before the cast could make it huge.
  m.assign(2 * static_cast<std::size_t>(n > 0 ? n : 0), 0.0);
  double s = 0.0, sp = 0.0, spp = 0.0;
  int ierr = 0;
  if (n >= 2) {
    // Only ierr and m matter here; the values at x[0] are dropped.
    curve::spline(points.x, points.y, n, 0, points.x[0], s, sp, spp, ierr,
                  m.data());
  }
  if (n < 2 || ierr != 0) {
    m.clear();
    return false;
  }
  m.resize(static_cast<std::size_t>(n));  // the rest is the fit's work
  return true;
}

Point place_point(double x, double y, const picture::Settings& settings,
                  const picture::Rotation& rotation) {
  // Placed as zarn places every break point: scaled, turned, then shifted.
  Point p;
  picture::scale_and_turn(x, y, settings, rotation, p.x, p.y);
  // Added after the turn, the shift stays horizontal at every angle.
  p.x += settings.shift;
  return p;
}

std::vector<Point> place_points(const PointSet& points,
                                const picture::Settings& settings) {
  const picture::Rotation rotation = picture::setrot(settings.angle);
  // Needs npts >= 0.
  std::vector<Point> placed(static_cast<std::size_t>(points.npts));
  for (std::int32_t i = 0; i < points.npts; ++i) {
    placed[static_cast<std::size_t>(i)] =
        place_point(points.x[i], points.y[i], settings, rotation);
  }
  return placed;
}

}  // namespace measure
