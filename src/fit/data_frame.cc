#include "fit/data_frame.h"

#include <algorithm>
#include <cmath>

#include "figure/ticks.h"
#include "fit/records.h"
#include "tex/arith.h"

namespace fit {
namespace {

// The least and largest of a quadratic Bezier's coordinate over t in
// [0, 1], from its three values: the ends and, where the curve turns
// between them, its turning value.
void bezier_extent(double a, double b, double c, tex::Extent<double>& s) {
  s.add(a);
  s.add(c);
  const double d = a - 2 * b + c;
  if (d == 0.0) return;
  const double t = (a - b) / d;
  if (t > 0.0 && t < 1.0) {
    const double u = 1 - t;
    s.add(u * u * a + 2 * u * t * b + t * t * c);
  }
}

// Whether the drawing placed with `settings` surely leaves the figure: its
// placed values leave it by more than the fields' rounding can bring back
// (a field lies within 0.05 of its value, and a Bezier curve's extent moves
// no more than its points do).
bool surely_outside(const dialogue::Drawing& d,
                    const picture::Settings& settings,
                    const picture::Rotation& rotation, const FramePlacement& at,
                    double disc) {
  tex::Extent<double> x, y;
  double pxy[6];
  for (int j = 1; j <= d.nseg; ++j) {
    picture::place(j, d.breaks.xg, d.breaks.sg, d.bx, d.by, settings, rotation,
                   pxy);
    bezier_extent(pxy[0], pxy[2], pxy[4], x);
    bezier_extent(pxy[1], pxy[3], pxy[5], y);
  }
  const double slack = 0.05 + disc;
  return x.lo < static_cast<double>(at.x0) - slack ||
         x.hi > static_cast<double>(at.x0 + at.width) + slack ||
         y.lo < static_cast<double>(at.y0) - slack ||
         y.hi > static_cast<double>(at.y0 + at.height) + slack;
}

// A round value at or below v.lo: a multiple of the least power of ten at
// or above the span (0 where that is not finite), which both axes' offsets
// are.
double round_offset(const tex::Extent<double>& v) {
  const int power = static_cast<int>(std::ceil(std::log10(v.hi - v.lo)));
  const double offset = figure::multiple_below(v.lo, power);
  return std::isfinite(offset) ? offset : 0.0;
}

}  // namespace

double x_offset_for(const tex::Extent<double>& x) {
  if (x.empty() || !(x.hi > x.lo)) return 0.0;
  const double largest = std::max(std::fabs(x.lo), std::fabs(x.hi));
  const double spacing = std::nextafter(largest, HUGE_VAL) - largest;
  if (!(spacing > (x.hi - x.lo) * 1e-6)) return 0.0;
  return round_offset(x);
}

double y_offset_for(const tex::Extent<double>& y, double reach) {
  if (y.empty() || !(y.hi > y.lo)) return 0.0;
  const double span = y.hi - y.lo;
  if (!(std::max(std::fabs(y.lo), std::fabs(y.hi)) > reach * span)) {
    return 0.0;
  }
  return round_offset(y);
}

double y_reach(const tex::Length& height, const tex::Length& unitlength) {
  const double units = std::fmin(
      static_cast<double>(tex::kMaxDimen) / static_cast<double>(unitlength.sp),
      99999.9);
  return 0.9 * units / height.in_units_of(unitlength);
}

tex::Extent<double> with_margin(const tex::Extent<double>& y) {
  if (y.empty()) return y;
  double m = 0.05 * (y.hi - y.lo);
  if (!(m > 0.0)) m = y.lo != 0.0 ? 0.05 * std::fabs(y.lo) : 1.0;
  return {y.lo - m, y.hi + m};
}

FramePlacement place_frame(const FrameRequest& r, const Frame& figure) {
  FramePlacement p;
  p.width = figure.width;
  p.height = figure.height;
  if (r.x.empty() || r.y.empty()) return p;
  const Margins& m = figure.margins;
  const auto w = static_cast<double>(figure.width - m.left - m.right);
  const auto h = static_cast<double>(figure.height - m.bottom - m.top);
  const tex::Extent<double> margin = with_margin(r.y);
  const double x_lo = r.xmin.given ? r.xmin.value : r.x.lo;
  const double x_hi = r.xmax.given ? r.xmax.value : r.x.hi;
  const double y_lo = r.ymin.given ? r.ymin.value : margin.lo;
  const double y_hi = r.ymax.given ? r.ymax.value : margin.hi;
  const double pad_left = r.xmin.given ? 0.0 : r.pad;
  const double pad_right = r.xmax.given ? 0.0 : r.pad;
  const double pad_below = r.ymin.given ? 0.0 : r.pad;
  const double pad_above = r.ymax.given ? 0.0 : r.pad;
  // A tenth of slack for the shift's rounding in x, a unit in y for the
  // figure's corner, a whole unit below the frame.
  const double room_x = w - pad_left - pad_right - 0.1, room_y = h - 1;
  const double X = x_hi - x_lo, Y = y_hi - y_lo;
  if (!(X > 0.0) || !(Y > 0.0) || !(room_x > 0.0) ||
      !(room_y > pad_below + pad_above) || !std::isfinite(room_x / X) ||
      !std::isfinite(room_y / Y)) {
    return p;
  }
  double ymult = room_y / Y;
  if (r.y.hi > r.y.lo) {
    ymult =
        std::fmin(ymult, (room_y - pad_below - pad_above) / (r.y.hi - r.y.lo));
  }
  p.xmult = four_digits(room_x / X);
  p.ymult = four_digits(ymult);
  for (int tries = 0; tries < 40; ++tries) {
    const double xm = p.xmult.value, ym = p.ymult.value;
    p.shift = shift_for(xm * x_lo - pad_left);
    // zarn's placement at angle 0: scale, then shift.
    p.frame.x0 = xm * x_lo + p.shift.value - pad_left;
    p.frame.x1 = xm * x_hi + p.shift.value + pad_right;
    p.frame.y0 = std::fmin(ym * y_lo, ym * r.y.lo - pad_below);
    p.frame.y1 = std::fmax(ym * y_hi, ym * r.y.hi + pad_above);
    p.x0 = static_cast<std::int64_t>(std::floor(p.frame.x0)) - m.left;
    p.y0 = static_cast<std::int64_t>(std::floor(p.frame.y0)) - m.bottom;
    const bool wide = p.frame.x1 + static_cast<double>(m.right) >
                      static_cast<double>(p.x0 + figure.width);
    const bool high = p.frame.y1 + static_cast<double>(m.top) >
                      static_cast<double>(p.y0 + figure.height);
    if (!wide && !high) {
      // The ends as values: exact where the frame ends at them.
      p.x = {pad_left > 0.0 ? x_lo - pad_left / xm : x_lo,
             pad_right > 0.0 ? x_hi + pad_right / xm : x_hi};
      p.y = {p.frame.y0 == ym * y_lo ? y_lo : r.y.lo - pad_below / ym,
             p.frame.y1 == ym * y_hi ? y_hi : r.y.hi + pad_above / ym};
      p.found = true;
      return p;
    }
    if (wide) p.xmult = below(p.xmult, 1.0);
    if (high) p.ymult = below(p.ymult, 1.0);
  }
  return p;
}

void place_at(const dialogue::Drawing& drawing, const FramePlacement& at,
              bool markers, bool whole, Placement& p) {
  p.fits = false;
  p.xmult = at.xmult;
  p.ymult = at.ymult;
  p.angle = {0.0, "0"};
  p.shift = at.shift;
  p.settings = {at.xmult.value, at.ymult.value, 0.0, at.shift.value};
  p.rotation = picture::setrot(0.0);
  const double disc = markers ? kMarkerRadius : 0;
  if (!whole && at.found &&
      surely_outside(drawing, p.settings, p.rotation, at, disc)) {
    p.records.curves.clear();
    p.records.markers.clear();
    p.box = tex::Box();
    return;
  }
  build_records(drawing, p.settings, p.rotation, markers, p.records);
  p.box = tex::picture_box(p.records);
  if (!at.found || p.box.empty()) return;
  tex::Extent<double> x, y;
  for (const tex::Curve& c : p.records.curves) {
    if (!c.drawn) continue;
    if (!std::all_of(c.v, c.v + 6,
                     [](const tex::Coordinate& v) { return v.finite(); })) {
      return;
    }
    bezier_extent(c.v[0].value(), c.v[2].value(), c.v[4].value(), x);
    bezier_extent(c.v[1].value(), c.v[3].value(), c.v[5].value(), y);
  }
  for (const tex::Marker& mk : p.records.markers) {
    if (!mk.drawn || !mk.v[0].finite() || !mk.v[1].finite()) continue;
    x.add(mk.v[0].value() - disc);
    x.add(mk.v[0].value() + disc);
    y.add(mk.v[1].value() - disc);
    y.add(mk.v[1].value() + disc);
  }
  p.fits = !x.empty() && x.lo >= static_cast<double>(at.x0) &&
           x.hi <= static_cast<double>(at.x0 + at.width) &&
           y.lo >= static_cast<double>(at.y0) &&
           y.hi <= static_cast<double>(at.y0 + at.height);
}

}  // namespace fit
