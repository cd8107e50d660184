// What a plan's picture must meet: within the tolerance of the data both
// ways (every data point near the drawn curve, every point of the drawn
// curve near the curve through the data), no corner that the data lack,
// in a style that would show it no stretch drawn twice beyond the
// tolerance, nothing that stops plain LaTeX, and on request no segment with too
// few dots; each decided by the measures zarn-check reports.
#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dialogue/drawing.h"
#include "fit/sizing.h"
#include "measure/corners.h"
#include "measure/data_points.h"
#include "measure/departure.h"
#include "measure/distance.h"
#include "tex/limits.h"
#include "tex/picture_file.h"

namespace fit {

struct Conditions {
  double tolerance = 0.0;     // in picture units, both ways
  double shortest_leg = 0.0;  // in units: shorter legs make no corner
  tex::PlainLatex latex;
  bool plain = false;  // --plain: no segment drawn with too few dots
  // The curve's style shows a stretch drawn twice (figure::shows_retraces):
  // no curve may run back along x beyond the tolerance.
  bool retraces_show = false;
  // --plain: the words of plain LaTeX's main memory that the plan's dots
  // and discs may take (a figure's curves share tex::kPictureWords)
  std::int64_t picture_words = tex::kPictureWords;
};

/// A join's turn allowed beyond the data's own over its two curves.
constexpr double kCornerAllowance = 3.0 * 3.141592653589793 / 180.0;

/// The shortest leg that can show a corner: 0.5mm, in points.
constexpr double kShortestLegPt = 0.5 * 7227.0 / 2540.0;

/// kShortestLegPt in units of a unit length of `unit_points` as written,
/// not as TeX rounds it to whole scaled points (which puts 0.5mm above two
/// units of 0.25mm): a leg of 0.5mm by the unit length's own number counts.
/// shortest_leg_units(0.25 * 7227.0 / 2540.0) -> 2 (less 1e-9 of it)
double shortest_leg_units(double unit_points);

/// How a placed plan fares.
struct Verdict {
  bool fits = false;       // the placement fills the frame
  bool measured = false;   // the distances were measured (something drawn)
  double distance = 0.0;   // data to curve: the largest found, in units
  bool near = false;       // distance within the tolerance
  double departure = 0.0;  // curve to the data's curve: the largest found
  bool follows = false;    // departure within the tolerance
  int corners = 0;         // joins that turn beyond the data
  measure::Join corner;    // the first of them
  int corner_line = 0;
  int retraces = 0;  // with retraces_show: curves that run back beyond the
                     // tolerance
  int retrace_line = 0;
  double retrace = 0.0;  // how far the first runs back, in units
  int stops = 0;         // records or box that stop plain LaTeX
  std::string stop;      // the first of them
  int gaps = 0;          // segments drawn with too few dots
  int gap_line = 0;
  /// The larger of the two distances.
  double farther() const { return std::fmax(distance, departure); }
  bool passes(const Conditions& c) const {
    return fits && near && follows && corners == 0 && retraces == 0 &&
           stops == 0 && (!c.plain || gaps == 0);
  }
};

/// The data points as zarn reads them from the point file, and zarn's
/// spline through them.
struct Data {
  measure::PointSet points;
  std::vector<double> m;      // the spline's second derivatives (fit_data)
  std::vector<double> curls;  // measure::curl_table of m (fit_data)
};

/// Fits zarn's spline through data.points into data.m (and data.curls);
/// false where zarn's spline refuses them.
bool fit_data(Data& data);

/// A condition of the quick judgement (see judge).
enum class Check { kNear, kFollows, kCorners, kLatex };

/// Where the plan judged last failed, for the next to be judged there
/// first: most plans fail where the one before did.
struct Hints {
  std::size_t far_point = 0;  // a data point far from the curve
  // a point of a curve far from the data
  measure::Point far_at{std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::quiet_NaN()};
  Check failed = Check::kNear;  // the condition that failed it
  // The data points as the plan before placed them: plans of one search
  // mostly share their multipliers, and so their placed points.
  picture::Settings placed_at;
  std::vector<measure::Point> placed;
  // Whether the data's curve was checked on those points, and found sound.
  bool curve_checked = false, curve_sound = false;
};

/// Judges the placement of `drawing`. With `exact` the distances are the
/// largest over every data point and every point of the drawn curves, and
/// every condition is judged; without, the first failing condition ends
/// the judgement and a distance is measured only as far as it takes to
/// show that it is within the tolerance or beyond it, so that a plan
/// judged near is near and one judged far is far. `hints` (may be null)
/// says where to look first and is set to where the plan fails. With
/// `exact` and `stray_limit` finite, a curve that strays beyond that limit
/// is measured only until it does (its departure is then a distance beyond
/// the limit, not the largest). Never fails.
Verdict judge(const dialogue::Drawing& drawing, const Placement& placement,
              const Data& data, const Conditions& conditions, bool exact,
              Hints* hints = nullptr, double stray_limit = HUGE_VAL);

}  // namespace fit
