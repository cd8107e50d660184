#include "fit/conditions.h"

#include <algorithm>
#include <cmath>

#include "check/box.h"
#include "check/spikes.h"

namespace fit {
namespace {

bool finite(const check::Coordinate* v, int n) {
  return std::all_of(v, v + n,
                     [](const check::Coordinate& c) { return c.finite(); });
}

const char* stop_text(check::Qbezier kind) {
  switch (kind) {
    case check::Qbezier::kCoordinateTooLarge:
    case check::Qbezier::kLegTooLarge:
      return "\"Dimension too large\"";
    case check::Qbezier::kLegsTooShort:
    case check::Qbezier::kLegTooLong:
      return "\"Arithmetic overflow\"";
    case check::Qbezier::kSpanTooLarge:
      return "an error while the dots are set";
    case check::Qbezier::kDrawn:
    case check::Qbezier::kGaps:
      break;
  }
  return "";
}

void add_stop(Verdict& v, const std::string& text) {
  if (v.stops++ == 0) v.stop = text;
}

// Spikes, what stops plain LaTeX and the dots; with `first`, only up to
// the first record that fails the plan.
void judge_records(const Placement& p, const Conditions& c, bool first,
                   Verdict& v) {
  const auto failed = [&] {
    return first && (v.spikes > 0 || v.stops > 0 || (c.plain && v.gaps > 0));
  };
  for (const check::Curve& curve : p.records.curves) {
    if (failed()) return;
    if (!curve.drawn) continue;
    const check::Spike s = check::spike(curve);
    if (s.spike && v.spikes++ == 0) {
      v.spike = s;
      v.spike_line = curve.line;
    }
    if (!finite(curve.v, 6)) {
      add_stop(v, "line " + std::to_string(curve.line) +
                      ": a field that is not a number");
      continue;
    }
    const check::QbezierOutcome q = check::plain_qbezier(curve, c.latex);
    if (q.kind == check::Qbezier::kGaps) {
      if (v.gaps++ == 0) v.gap_line = curve.line;
    } else if (q.kind != check::Qbezier::kDrawn) {
      add_stop(v,
               "line " + std::to_string(curve.line) + ": " + stop_text(q.kind));
    }
  }
  for (const check::Marker& m : p.records.markers) {
    if (!m.drawn) continue;
    const check::MarkerOutcome o = check::plain_marker(m, c.latex);
    if (!finite(m.v, 2) || o.coordinate_too_large >= 0 ||
        o.diameter_too_large) {
      add_stop(v, "line " + std::to_string(m.line) + ": a marker");
    }
  }
  if (check::box_too_large(p.box, c.latex.unitlength)) {
    add_stop(v, "the box is 16384pt or more");
  }
}

// The curves that may be nearest to a point at physical x: the one whose
// ends hold x and its neighbours.
double nearby_distance(const std::vector<check::Curve>& curves, std::size_t j,
                       check::Point q) {
  double nearest = HUGE_VAL;
  const std::size_t lo = j > 0 ? j - 1 : 0;
  const std::size_t hi = std::min(curves.size() - 1, j + 1);
  for (std::size_t k = lo; k <= hi; ++k) {
    const check::Curve& c = curves[k];
    if (!c.drawn || !finite(c.v, 6)) continue;
    const double d = check::bezier_distance(q, {c.v[0].value(), c.v[1].value()},
                                            {c.v[2].value(), c.v[3].value()},
                                            {c.v[4].value(), c.v[5].value()});
    nearest = std::fmin(nearest, d);
  }
  return nearest;
}

void judge_distance(const dialogue::Drawing& d, const Placement& p,
                    const Data& data, const Conditions& c, bool exact,
                    Verdict& v) {
  const std::vector<check::Point> placed =
      check::place_points(data.points, p.settings);
  if (exact) {
    const check::Largest l = check::largest_distance(placed, p.records);
    v.measured = l.found;
    v.distance = l.distance;
    v.near = l.found && l.distance <= c.tolerance;
    return;
  }
  const std::vector<check::Curve>& curves = p.records.curves;
  if (curves.empty()) return;
  std::size_t j = 0;  // the segment whose ends hold x
  double largest = 0.0;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const check::Point q = placed[i];
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) continue;
    const double x = data.points.x[i];
    while (j + 1 < curves.size() && d.breaks.xg[j + 1] < x) ++j;
    double dist = nearby_distance(curves, j, q);
    if (!(dist <= c.tolerance)) {
      // Beyond the tolerance from its neighbours: measured against every
      // curve, and the plan is far when it is still beyond.
      const check::Largest l = check::largest_distance({q}, p.records);
      dist = l.found ? l.distance : HUGE_VAL;
      if (dist > c.tolerance) {
        v.measured = l.found;
        v.distance = dist;
        return;
      }
    }
    largest = std::fmax(largest, dist);
  }
  v.measured = true;
  v.distance = largest;
  v.near = true;
}

}  // namespace

Verdict judge(const dialogue::Drawing& drawing, const Placement& placement,
              const Data& data, const Conditions& conditions, bool exact) {
  Verdict v;
  v.fits = placement.fits;
  if (!v.fits && !exact) return v;
  judge_records(placement, conditions, !exact, v);
  if (!exact &&
      (v.spikes > 0 || v.stops > 0 || (conditions.plain && v.gaps > 0))) {
    return v;
  }
  judge_distance(drawing, placement, data, conditions, exact, v);
  return v;
}

}  // namespace fit
