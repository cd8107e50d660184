#include "fit/conditions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "fit/retrace.h"
#include "tex/box.h"

namespace fit {
namespace {

bool finite(const tex::Coordinate* v, int n) {
  return std::all_of(v, v + n,
                     [](const tex::Coordinate& c) { return c.finite(); });
}

const char* stop_text(tex::Qbezier kind) {
  switch (kind) {
    case tex::Qbezier::kCoordinateTooLarge:
    case tex::Qbezier::kLegTooLarge:
      return "\"Dimension too large\"";
    case tex::Qbezier::kLegsTooShort:
    case tex::Qbezier::kLegTooLong:
      return "\"Arithmetic overflow\"";
    case tex::Qbezier::kSpanTooLarge:
      return "an error while the dots are set";
    case tex::Qbezier::kDrawn:
    case tex::Qbezier::kGaps:
      break;
  }
  return "";
}

void add_stop(Verdict& v, const std::string& text) {
  if (v.stops++ == 0) v.stop = text;
}

// The data points placed as zarn places them, all of them only where
// first needed: a plan that fails at the point where the plan before
// failed is judged on that point alone. With hints, the points placed for
// the plan before serve again where the settings are the same bit for bit.
class PlacedPoints {
 public:
  PlacedPoints(const measure::PointSet& points,
               const picture::Settings& settings, Hints* hints)
      : points_(points),
        settings_(settings),
        rotation_(picture::setrot(settings.angle)),
        hints_(hints),
        all_(hints ? &hints->placed : &own_) {
    ready_ = hints != nullptr && all_->size() == size() &&
             std::memcmp(&hints->placed_at, &settings_, sizeof settings_) == 0;
  }

  std::size_t size() const { return static_cast<std::size_t>(points_.npts); }
  measure::Point at(std::size_t i) const {
    return ready_ ? (*all_)[i]
                  : measure::place_point(points_.x[i], points_.y[i], settings_,
                                         rotation_);
  }
  const std::vector<measure::Point>& all() {
    if (!ready_) {
      *all_ = measure::place_points(points_, settings_);
      if (hints_ != nullptr) {
        hints_->placed_at = settings_;
        hints_->curve_checked = false;
      }
      ready_ = true;
    }
    return *all_;
  }
  // The hints that keep what is found of these points, or null.
  Hints* hints() const { return hints_; }

 private:
  const measure::PointSet& points_;
  picture::Settings settings_;
  picture::Rotation rotation_;
  Hints* hints_;
  std::vector<measure::Point> own_;
  std::vector<measure::Point>* all_;
  bool ready_ = false;
};

// The data's curve of the placement, or null with no spline fitted. Its
// check is kept in the points' hints for the plans placed as this one.
bool data_curve(const Data& data, const Placement& p, PlacedPoints& placed,
                measure::DataCurve& curve) {
  if (data.m.size() != static_cast<std::size_t>(data.points.npts)) {
    return false;
  }
  curve = {data.points.x, data.points.y, data.m.data(), data.points.npts,
           &placed.all(), p.settings,    p.rotation,    &data.curls};
  if (data.curls.empty()) curve.curls = nullptr;
  Hints* kept = placed.hints();
  if (kept != nullptr && kept->curve_checked) return kept->curve_sound;
  const bool sound = *measure::data_curve_fault(curve) == '\0';
  if (kept != nullptr) {
    kept->curve_checked = true;
    kept->curve_sound = sound;
  }
  return sound;
}

// The index of the drawing's segment whose ends hold physical x.
std::size_t segment_of(const dialogue::Drawing& d, double x) {
  const double* end = d.breaks.xg + d.nseg;
  const double* at = std::lower_bound(d.breaks.xg + 1, end, x);
  return static_cast<std::size_t>(at - (d.breaks.xg + 1));
}

// How far the drawn curve strays from the data's curve; false where
// nothing is drawn to measure or no data's curve to follow.
bool judge_stray(const Placement& p, const measure::DataCurve* curve,
                 const Conditions& c, bool exact, double stray_limit,
                 Hints* hints, Verdict& v) {
  if (curve == nullptr) return false;  // nothing to follow: the plan fails
  const bool hinted = hints && std::isfinite(hints->far_at.x);
  const measure::Departure dep =
      exact ? measure::largest_departure_within(p.records, *curve, stray_limit)
            : measure::largest_departure(p.records, *curve, c.tolerance,
                                         hinted ? &hints->far_at : nullptr);
  if (!dep.found) return false;
  v.departure = dep.distance;
  v.follows = dep.distance <= c.tolerance;
  if (!v.follows && hints) hints->far_at = dep.at;
  return true;
}

// The joins that turn where the data's curve does not; with `first`, only
// up to the first.
void judge_corners(const Placement& p, const measure::DataCurve* curve,
                   const Conditions& c, bool first, Verdict& v) {
  if (curve == nullptr) return;
  const measure::Corners corners = measure::find_corners(
      p.records, *curve, c.shortest_leg, kCornerAllowance, first);
  v.corners = corners.count;
  if (corners.count > 0) {
    v.corner = corners.first;
    v.corner_line = p.records.curves[corners.first.curve].line;
  }
}

// The curves that draw a stretch twice, run back along the data's x
// beyond the tolerance, where the curve's style shows it.
void judge_retraces(const Placement& p, const Conditions& c, Verdict& v) {
  if (!c.retraces_show) return;
  const Retraces r = find_retraces(p.records, p.rotation, c.tolerance);
  v.retraces = r.count;
  v.retrace_line = r.line;
  v.retrace = r.length;
}

// What stops plain LaTeX and the dots; with `first`, only up to the first
// record that fails the plan.
void judge_latex(const Placement& p, const Conditions& c, bool first,
                 Verdict& v) {
  tex::PictureMemory memory;
  for (const tex::Curve& curve : p.records.curves) {
    if (first && (v.stops > 0 || (c.plain && v.gaps > 0))) return;
    if (!curve.drawn) continue;
    if (!finite(curve.v, 6)) {
      add_stop(v, "line " + std::to_string(curve.line) +
                      ": a field that is not a number");
      continue;
    }
    const tex::QbezierOutcome q = tex::plain_qbezier(curve, c.latex);
    const std::int64_t dots = tex::qbezier_dots(q, c.latex);
    memory.dots += dots;
    memory.curves += dots > 0;
    if (q.kind == tex::Qbezier::kGaps) {
      if (v.gaps++ == 0) v.gap_line = curve.line;
    } else if (q.kind != tex::Qbezier::kDrawn) {
      add_stop(v,
               "line " + std::to_string(curve.line) + ": " + stop_text(q.kind));
    }
  }
  for (const tex::Marker& m : p.records.markers) {
    if (!m.drawn) continue;
    ++memory.discs;
    const tex::MarkerOutcome o = tex::plain_marker(m, c.latex);
    if (!finite(m.v, 2) || o.coordinate_too_large >= 0 ||
        o.diameter_too_large) {
      add_stop(v, "line " + std::to_string(m.line) + ": a marker");
    }
  }
  if (tex::box_too_large(p.box, c.latex.unitlength)) {
    add_stop(v, "the box is 16384pt or more");
  }
  if (c.plain && memory.words() > c.picture_words) {
    add_stop(v, "its " + std::to_string(memory.dots) +
                    " dots, more than its main memory holds; with pict2e, "
                    "leave out --plain");
  }
}

// The distance from q to the nearest of the curves that may be nearest to
// a point at physical x: the one whose ends hold x and its neighbours, that
// one first; the first within `enough` ends the look. A curve lies within
// a quarter of its second difference of its chord, so that a point that
// near the chord is near enough without the exact distance (which is then
// not taken: the distance returned is at most `enough`).
double nearby_distance(const std::vector<tex::Curve>& curves, std::size_t j,
                       measure::Point q, double enough) {
  double nearest = HUGE_VAL;
  const std::size_t lo = j > 0 ? j - 1 : 0;
  const std::size_t hi = std::min(curves.size() - 1, j + 1);
  const std::size_t order[3] = {j, lo, hi};
  for (std::size_t k : order) {
    const tex::Curve& c = curves[k];
    if (!c.drawn || !finite(c.v, 6)) continue;
    const measure::Point a{c.v[0].value(), c.v[1].value()};
    const measure::Point b{c.v[2].value(), c.v[3].value()};
    const measure::Point e{c.v[4].value(), c.v[5].value()};
    const double bow = std::hypot(a.x - 2 * b.x + e.x, a.y - 2 * b.y + e.y) / 4;
    const double dx = e.x - a.x, dy = e.y - a.y;
    const double d2 = dx * dx + dy * dy;
    const double t =
        d2 > 0.0
            ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / d2, 0.0, 1.0)
            : 0.0;
    const double chord = std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy);
    const double d =
        chord + bow <= enough ? chord + bow : measure::record_distance(q, c);
    nearest = std::fmin(nearest, d);
    if (nearest <= enough) break;
  }
  return nearest;
}

void judge_distance(const dialogue::Drawing& d, const Placement& p,
                    const Data& data, PlacedPoints& placed, const Conditions& c,
                    bool exact, std::size_t* far_point, Verdict& v) {
  if (exact) {
    const measure::Largest l =
        measure::largest_distance(placed.all(), p.records);
    v.measured = l.found;
    v.distance = l.distance;
    v.near = l.found && l.distance <= c.tolerance;
    return;
  }
  const std::vector<tex::Curve>& curves = p.records.curves;
  if (curves.empty()) return;
  // The distance of point i from the curves beside segment j, the one
  // whose ends hold its x; where that is beyond the tolerance, from every
  // curve. False when it is beyond even so: the plan is far.
  std::optional<measure::DrawnCurves> all;  // made where first needed
  const auto near = [&](measure::Point q, std::size_t j, double& dist) {
    dist = nearby_distance(curves, j, q, c.tolerance);
    if (dist <= c.tolerance) return true;
    if (!all) all.emplace(p.records);
    const bool found = !all->empty();
    dist = found ? all->nearest(q).distance : HUGE_VAL;
    if (dist <= c.tolerance) return true;
    v.measured = found;
    v.distance = dist;
    return false;
  };
  const auto finite_point = [](measure::Point q) {
    return std::isfinite(q.x) && std::isfinite(q.y);
  };
  double dist = 0.0;
  // The point that was far in the plan before is most often far again.
  if (far_point && *far_point < placed.size()) {
    const measure::Point q = placed.at(*far_point);
    if (finite_point(q) &&
        !near(q, segment_of(d, data.points.x[*far_point]), dist)) {
      return;
    }
  }
  const std::vector<measure::Point>& every = placed.all();
  std::size_t j = 0;  // the segment whose ends hold x
  double largest = 0.0;
  for (std::size_t i = 0; i < every.size(); ++i) {
    if (!finite_point(every[i])) continue;
    while (j + 1 < curves.size() && d.breaks.xg[j + 1] < data.points.x[i]) ++j;
    if (!near(every[i], j, dist)) {
      if (far_point) *far_point = i;
      return;
    }
    largest = std::fmax(largest, dist);
  }
  v.measured = true;
  v.distance = largest;
  v.near = true;
}

}  // namespace

double shortest_leg_units(double unit_points) {
  // Legs are whole tenths of a unit, so the nearest shorter one lies far
  // below this slack, which only keeps the division's rounding from
  // putting a leg of exactly 0.5mm below the bound.
  return kShortestLegPt / unit_points * (1.0 - 1e-9);
}

bool fit_data(Data& data) {
  data.curls.clear();
  if (!measure::fit_spline(data.points, data.m)) return false;
  data.curls = measure::curl_table(data.m.data(), data.points.npts);
  return true;
}

Verdict judge(const dialogue::Drawing& drawing, const Placement& placement,
              const Data& data, const Conditions& conditions, bool exact,
              Hints* hints, double stray_limit) {
  Verdict v;
  v.fits = placement.fits;
  std::size_t* far_point = hints ? &hints->far_point : nullptr;
  PlacedPoints placed(data.points, placement.settings, hints);
  // The data's curve, made where first needed.
  measure::DataCurve curve;
  bool curve_made = false, curve_found = false;
  const auto followed = [&]() -> const measure::DataCurve* {
    if (!curve_made) {
      curve_made = true;
      curve_found = data_curve(data, placement, placed, curve);
    }
    return curve_found ? &curve : nullptr;
  };
  if (exact) {
    judge_retraces(placement, conditions, v);
    judge_latex(placement, conditions, false, v);
    judge_distance(drawing, placement, data, placed, conditions, true, nullptr,
                   v);
    if (judge_stray(placement, followed(), conditions, true, stray_limit,
                    nullptr, v)) {
      judge_corners(placement, followed(), conditions, false, v);
    }
    return v;
  }
  if (!v.fits) return v;
  judge_retraces(placement, conditions, v);
  if (v.retraces > 0) return v;
  // The condition that failed the plan before first (most plans fail as
  // the one before did), then the others: the distance from the data, the
  // stray from the data's curve, the corners and the plain LaTeX
  // arithmetic. The first that fails ends the judgement.
  const auto meets = [&](Check check) {
    switch (check) {
      case Check::kNear:
        judge_distance(drawing, placement, data, placed, conditions, false,
                       far_point, v);
        return v.near;
      case Check::kFollows:
        judge_stray(placement, followed(), conditions, false, HUGE_VAL, hints,
                    v);
        return v.follows;
      case Check::kCorners:
        judge_corners(placement, followed(), conditions, true, v);
        return followed() != nullptr && v.corners == 0;
      case Check::kLatex:
        judge_latex(placement, conditions, true, v);
        return v.stops == 0 && (!conditions.plain || v.gaps == 0);
    }
    return false;
  };
  Check order[] = {Check::kNear, Check::kFollows, Check::kCorners,
                   Check::kLatex};
  if (hints) {
    Check* first = std::find(order, order + 4, hints->failed);
    std::rotate(order, first, first + 1);
  }
  for (const Check check : order) {
    if (!meets(check)) {
      if (hints) hints->failed = check;
      return v;
    }
  }
  return v;
}

}  // namespace fit
