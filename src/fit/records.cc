#include "fit/records.h"

#include <cmath>
#include <cstring>

#include "picture/collapsed.h"
#include "textio/fields.h"

namespace fit {
namespace {

constexpr int kWidth = 8;  // F8.1

// The lines before the curves: the table's two heads and a row a segment,
// the date line and the settings line.
int first_curve_line(int nseg) { return 2 + nseg + 2 + 1; }

// The tenths of v as the field shows them, when v alone tells them for
// sure (as picture::collapsed decides it): well inside the field and v * 10
// not near a whole number and a half.
bool sure_tenths(double v, std::int64_t& tenths) {
  if (!(std::fabs(v) < 99999.0)) return false;
  const double t = v * 10.0;
  const double n = std::nearbyint(t);
  if (!(std::fabs(t - n) <= 0.4999)) return false;
  tenths = static_cast<std::int64_t>(n);
  return true;
}

}  // namespace

check::Coordinate coordinate(double v) {
  check::Coordinate c;
  if (sure_tenths(v, c.tenths)) {
    // "-0.0" is written "0.0": a value that rounds to zero has no sign.
    c.minus = c.tenths < 0;
    return c;
  }
  return coordinate_of_field(v);
}

check::Coordinate coordinate_of_field(double v) {
  char field[kWidth];
  textio::fixed(v, kWidth, 1, field);
  check::Coordinate c;
  const char* p = field;
  const char* end = field + kWidth;
  while (p < end && *p == ' ') ++p;
  if (*p == '*') {
    c.kind = check::Coordinate::Kind::kAsterisks;
    return c;
  }
  c.minus = *p == '-';
  if (c.minus) ++p;
  if (*p == 'i' || *p == 'I') {
    c.kind = check::Coordinate::Kind::kInfinite;
    return c;
  }
  if (*p == 'n' || *p == 'N') {
    c.kind = check::Coordinate::Kind::kNotANumber;
    return c;
  }
  std::int64_t tenths = 0;
  for (; p < end; ++p) {
    if (*p != '.') tenths = tenths * 10 + (*p - '0');
  }
  c.tenths = c.minus ? -tenths : tenths;
  return c;
}

check::Picture records(const dialogue::Drawing& d,
                       const picture::Settings& settings,
                       const picture::Rotation& rotation, bool markers) {
  check::Picture p;
  const int nseg = d.nseg;
  p.curves.resize(static_cast<std::size_t>(nseg));
  if (markers) p.markers.resize(static_cast<std::size_t>(nseg) + 1);
  const int curve_line = first_curve_line(nseg);
  // After the curves: the comment that heads the markers.
  const int marker_line = curve_line + nseg + 1;
  double pxy[6];
  for (int j = 1; j <= nseg; ++j) {
    picture::place(j, d.breaks.xg, d.breaks.sg, d.bx, d.by, settings, rotation,
                   pxy);
    check::Curve& c = p.curves[static_cast<std::size_t>(j - 1)];
    c.line = curve_line + j - 1;
    c.drawn = !picture::collapsed(pxy);
    for (int k = 0; k < 6; ++k) c.v[k] = coordinate(pxy[k]);
    if (!markers) continue;
    check::Marker& m = p.markers[static_cast<std::size_t>(j - 1)];
    m.line = marker_line + j - 1;
    m.v[0] = c.v[0];
    m.v[1] = c.v[1];
    m.diameter = kMarkerDiameter;
    if (j == nseg) {
      check::Marker& last = p.markers.back();
      last.line = m.line + 1;
      last.v[0] = c.v[4];
      last.v[1] = c.v[5];
      last.diameter = kMarkerDiameter;
    }
  }
  return p;
}

}  // namespace fit
