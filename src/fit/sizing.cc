#include "fit/sizing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "fit/records.h"
#include "picture/format.h"

namespace fit {
namespace {

Reply from_text(const char* text) { return {std::strtod(text, nullptr), text}; }

// The unit of the last of four significant digits of v.
double last_digit(double v) {
  return std::pow(10.0, std::floor(std::log10(v)) - 3);
}

// The placed extent of the curves' points (ends and control points).
using Placed = Extents;

// Adds the placed points k = 0 .. n-1 of xs, ys to e; false, with e
// unfinished, where one of them is not finite.
bool add_finite(const double* xs, const double* ys, int n,
                const picture::Settings& s, const picture::Rotation& r,
                Placed& e) {
  double xlo = e.x.lo, xhi = e.x.hi, ylo = e.y.lo, yhi = e.y.hi;
  double sum = 0.0;  // not finite where a placed value is not
  for (int k = 0; k < n; ++k) {
    double px, py;
    picture::scale_and_turn(xs[k], ys[k], s, r, px, py);
    sum += px * 0.0 + py * 0.0;
    xlo = px < xlo ? px : xlo;
    xhi = px > xhi ? px : xhi;
    ylo = py < ylo ? py : ylo;
    yhi = py > yhi ? py : yhi;
  }
  e.x.lo = xlo;
  e.x.hi = xhi;
  e.y.lo = ylo;
  e.y.hi = yhi;
  return sum == 0.0;
}

Placed placed_extent(const dialogue::Drawing& d, const picture::Settings& s,
                     const picture::Rotation& r) {
  Placed e;
  if (d.nseg < 1) return e;
  // The end points, then the control points: the order of the additions
  // tells only 0 from -0, which place the same tenths.
  if (add_finite(d.breaks.xg, d.breaks.sg, d.nseg + 1, s, r, e) &&
      add_finite(d.bx, d.by, d.nseg, s, r, e)) {
    return e;
  }
  // A point not finite is left out, with its pair.
  e = Placed();
  const auto add = [&e, &s, &r](double x, double y) {
    double px, py;
    picture::scale_and_turn(x, y, s, r, px, py);
    if (!std::isfinite(px) || !std::isfinite(py)) return;
    e.x.add(px);
    e.y.add(py);
  };
  for (int j = 0; j < d.nseg; ++j) {
    add(d.breaks.xg[j], d.breaks.sg[j]);
    add(d.bx[j], d.by[j]);
  }
  add(d.breaks.xg[d.nseg], d.breaks.sg[d.nseg]);
  return e;
}

// The box of the records from the extreme values alone: a field's tenths
// grow with its value, so the extremes' fields bound every other. Discs
// of `radius` tenths widen it.
tex::Box predicted_box(const Placed& e, double shift, std::int64_t radius) {
  tex::Box box;
  const auto tenths = [](double v) { return coordinate(v).tenths; };
  box.add(static_cast<double>(tenths(e.x.lo + shift) - radius) / 10.0,
          static_cast<double>(tenths(e.y.lo) - radius) / 10.0);
  box.add(static_cast<double>(tenths(e.x.hi + shift) + radius) / 10.0,
          static_cast<double>(tenths(e.y.hi) + radius) / 10.0);
  return box;
}

// Which multiplier sets the width: x's at 0 degrees, y's at 90, both
// elsewhere, where the two keep their ratio at 0 degrees.
enum Kind { kLevel, kUpright, kTurned };

// The first multipliers tried, before their four-digit rounding.
struct Start {
  Kind kind = kTurned;
  double a = 0.0, b = 0.0;
};

// The extent of the curves' points before placing (ends and controls).
Placed unplaced_extent(const dialogue::Drawing& d) {
  Placed e;
  for (int j = 0; j <= d.nseg; ++j) {
    e.x.add(d.breaks.xg[j]);
    e.y.add(d.breaks.sg[j]);
    if (j < d.nseg) {
      e.x.add(d.bx[j]);
      e.y.add(d.by[j]);
    }
  }
  return e;
}

// The multipliers that fill room w by h with the extent X by Y.
Start start(const dialogue::Drawing& d, const Placement& p, double X, double Y,
            double w, double h) {
  const double c = std::fabs(p.rotation.cosa), s = std::fabs(p.rotation.sina);
  Start st;
  st.a = w / X;
  st.b = Y > 0.0 ? h / Y : 1.0;
  if (s < 1e-9) {
    st.kind = kLevel;
  } else if (c < 1e-9) {
    st.kind = kUpright;
    st.a = h / X;
    st.b = Y > 0.0 ? w / Y : 1.0;
  } else {
    // Both multipliers times k scale the placed curve by k: the turned
    // extent at a trial pair says how far to go.
    const Placed e =
        placed_extent(d, {st.a, st.b, p.angle.value, 0.0}, p.rotation);
    const double k = std::fmin(w / e.x.size(), h / e.y.size());
    if (std::isfinite(k) && k > 0.0) {
      st.a *= k;
      st.b *= k;
    }
  }
  return st;
}

// The multipliers one step lower where the box is fw or fh times too wide
// or too high (1 where it is not).
void shrink(Kind kind, double fw, double fh, Placement& p) {
  switch (kind) {
    case kLevel:
      if (fw < 1.0) p.xmult = below(p.xmult, fw);
      if (fh < 1.0) p.ymult = below(p.ymult, fh);
      break;
    case kUpright:
      if (fw < 1.0) p.ymult = below(p.ymult, fw);
      if (fh < 1.0) p.xmult = below(p.xmult, fh);
      break;
    case kTurned:
      p.xmult = below(p.xmult, std::fmin(fw, fh));
      p.ymult = below(p.ymult, std::fmin(fw, fh));
      break;
  }
}

// The settings and the shift at p's multipliers, and the box foreseen
// from the extremes (`predicted`) or built from the records; false where
// nothing finite is drawn or the built box is empty.
bool place_box(const dialogue::Drawing& d, bool markers, double disc,
               double nudge, bool predicted, Placement& p) {
  p.settings = {p.xmult.value, p.ymult.value, p.angle.value, 0.0};
  const Placed e = placed_extent(d, p.settings, p.rotation);
  if (e.x.empty()) return false;
  p.shift = shift_for(e.x.lo - disc / 2 - nudge);
  p.settings.shift = p.shift.value;
  if (predicted) {
    const std::int64_t radius = markers ? kMarkerRadiusTenths : 0;
    p.box = predicted_box(e, p.shift.value, radius);
  } else {
    build_records(d, p.settings, p.rotation, markers, p.records);
    p.box = tex::picture_box(p.records);
    if (p.box.empty()) return false;
  }
  return true;
}

bool same_box(const tex::Box& a, const tex::Box& b) {
  return a.x.lo == b.x.lo && a.x.hi == b.x.hi && a.y.lo == b.y.lo &&
         a.y.hi == b.y.hi;
}

}  // namespace

Reply below(const Reply& r, double factor) {
  Reply next = four_digits(r.value * factor);
  if (next.value >= r.value) next = four_digits(r.value - last_digit(r.value));
  return next;
}

Reply shift_for(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", std::ceil(-x * 10.0) / 10.0);
  Reply r = from_text(text);
  if (r.value == 0.0) r = from_text("0");  // never "-0.0"
  return r;
}

Reply four_digits(double v) {
  const double unit = last_digit(v);
  const int k = static_cast<int>(std::lround(std::log10(unit)));
  // A quotient just below a whole number is taken as that number; the
  // test below steps down where that overshoots v.
  long m = std::lround(std::floor(v / unit * (1 + 1e-12)));
  std::string text;
  for (;; --m) {
    // m times 10^k, written out: "1234" "00" or "0.00" "1234".
    text = std::to_string(m);
    if (k >= 0) {
      text.append(static_cast<std::size_t>(k), '0');
    } else {
      const auto places = static_cast<std::size_t>(-k);
      if (text.size() <= places) text.insert(0, places - text.size() + 1, '0');
      text.insert(text.size() - places, ".");
      // Zeros after the point tell nothing: "10.00" is "10".
      text.erase(text.find_last_not_of('0') + 1);
      if (text.back() == '.') text.pop_back();
    }
    if (std::strtod(text.c_str(), nullptr) <= v || m <= 1) break;
  }
  return from_text(text.c_str());
}

void fit_size(const dialogue::Drawing& d, const Reply& angle,
              const Frame& frame, bool markers, bool verify, Placement& p,
              const Extents* data) {
  // Every field anew but the records' room (no records of the plan before
  // stay where none are built).
  tex::Picture records = std::move(p.records);
  p = Placement();
  p.records = std::move(records);
  p.records.curves.clear();
  p.records.markers.clear();
  p.angle = angle;
  p.rotation = picture::setrot(angle.value);
  const double disc =
      markers ? static_cast<double>(picture::kMarkerDiameter) : 0.0;
  const auto room_w = static_cast<double>(frame.width - frame.margins.left -
                                          frame.margins.right);
  const auto room_h = static_cast<double>(frame.height - frame.margins.bottom -
                                          frame.margins.top);
  const double w = room_w - disc, h = room_h - disc;
  // With data, the multipliers keep the proportions of the data, not of
  // this drawing: a plan whose breaks all lie on a baseline, fitted by its
  // own flat curve, drew a peak 0.2mm high at 30 degrees, and passed.
  const Placed ex = data != nullptr ? *data : unplaced_extent(d);
  const double X = ex.x.size(), Y = ex.y.size();
  if (!(X > 0.0) || !(w > 0.0) || !(h > 0.0)) return;
  const Start st = start(d, p, X, Y, w, h);
  p.xmult = four_digits(st.a);
  p.ymult = four_digits(st.b);
  double nudge = 0.0;  // tenths added where the fields round the least x down
  bool predicted = true;  // the box foreseen from the extremes, not built
  for (int tries = 0; tries < 60; ++tries) {
    if (!place_box(d, markers, disc, nudge, predicted, p)) return;
    if (!p.box.empty() && p.box.x.lo < 0) {
      // The shift's tenth fell short of the least x as the field shows it.
      nudge += 0.1;
      continue;
    }
    const auto bw = static_cast<double>(p.box.x.size());
    const auto bh = static_cast<double>(p.box.y.size());
    if (bw <= room_w && bh <= room_h) {
      if (!predicted) {
        p.fits = true;
        return;
      }
      // The records' own box decides: a collapsed curve is left out.
      build_records(d, p.settings, p.rotation, markers, p.records);
      if (!verify) {
        p.fits = true;
        return;
      }
      const tex::Box built = tex::picture_box(p.records);
      if (!built.empty() && same_box(built, p.box)) {
        p.fits = true;
        return;
      }
      predicted = false;
      continue;
    }
    shrink(st.kind, bw > room_w ? room_w / bw : 1.0,
           bh > room_h ? room_h / bh : 1.0, p);
  }
  return;
}

Extents points_extent(const measure::PointSet& points) {
  Extents e;
  for (std::int32_t i = 0; i < points.npts; ++i) {
    e.x.add(points.x[i]);
    e.y.add(points.y[i]);
  }
  return e;
}

Placement fit_size(const dialogue::Drawing& d, const Reply& angle,
                   const Frame& frame, bool markers, bool verify) {
  Placement p;
  fit_size(d, angle, frame, markers, verify, p);
  return p;
}

Placement fit_points_size(const measure::PointSet& points, const Reply& angle,
                          const Frame& frame) {
  // The points as the break points of straight segments: each control
  // point the middle of its segment.
  auto polyline = std::make_unique<dialogue::Drawing>();
  const std::int32_t n = points.npts;
  polyline->nseg = n - 1;
  for (std::int32_t i = 0; i < n; ++i) {
    polyline->breaks.xg[i] = points.x[i];
    polyline->breaks.sg[i] = points.y[i];
    if (i + 1 < n) {
      polyline->bx[i] = (points.x[i] + points.x[i + 1]) / 2;
      polyline->by[i] = (points.y[i] + points.y[i + 1]) / 2;
    }
  }
  return fit_size(*polyline, angle, frame, false, true);
}

}  // namespace fit
