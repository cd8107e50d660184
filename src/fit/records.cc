#include "fit/records.h"

#include <cstdint>
#include <string_view>

#include "picture/collapsed.h"
#include "picture/format.h"
#include "picture/placement.h"
#include "picture/tenths.h"
#include "tex/fixed_field.h"
#include "textio/fields.h"

namespace fit {
namespace {

constexpr int kWidth = 8;  // F8.1

}  // namespace

tex::Coordinate coordinate(double v) {
  tex::Coordinate c;
  double n = 0.0;
  if (picture::field_tenths(v, n)) {
    c.tenths = static_cast<std::int64_t>(n);
    // "-0.0" is written "0.0": a value that rounds to zero has no sign.
    c.minus = c.tenths < 0;
    return c;
  }
  return coordinate_of_field(v);
}

tex::Coordinate coordinate_of_field(double v) {
  char field[kWidth];
  textio::fixed(v, kWidth, 1, field);
  // zarn-check's own reading of the field; zarn writes none it refuses.
  std::string_view text(field, kWidth);
  tex::Coordinate c;
  tex::take_coordinate(text, c);
  return c;
}

void build_records(const dialogue::Drawing& d,
                   const picture::Settings& settings,
                   const picture::Rotation& rotation, bool markers,
                   tex::Picture& p) {
  const int nseg = d.nseg;
  p.curves.resize(static_cast<std::size_t>(nseg));
  p.markers.resize(markers ? static_cast<std::size_t>(nseg) + 1 : 0);
  const picture::PictureLines lines = picture::picture_lines(nseg);
  const int curve_line = lines.first_curve;
  const int marker_line = lines.first_marker;
  // Each end point placed and read once: the end of a segment is the start
  // of the next, the same values and the same fields.
  double pxy[6];
  const auto place_at = [&settings, &rotation](double x, double y, double* v) {
    picture::scale_and_turn(x, y, settings, rotation, v[0], v[1]);
    v[0] += settings.shift;
  };
  tex::Coordinate start[2];
  if (nseg >= 1) {
    place_at(d.breaks.xg[0], d.breaks.sg[0], pxy + 4);
    start[0] = coordinate(pxy[4]);
    start[1] = coordinate(pxy[5]);
  }
  for (int j = 1; j <= nseg; ++j) {
    pxy[0] = pxy[4];
    pxy[1] = pxy[5];
    place_at(d.bx[j - 1], d.by[j - 1], pxy + 2);
    place_at(d.breaks.xg[j], d.breaks.sg[j], pxy + 4);
    tex::Curve& c = p.curves[static_cast<std::size_t>(j - 1)];
    c.line = curve_line + j - 1;
    c.drawn = !picture::collapsed(pxy);
    c.v[0] = start[0];
    c.v[1] = start[1];
    for (int k = 2; k < 6; ++k) c.v[k] = coordinate(pxy[k]);
    start[0] = c.v[4];
    start[1] = c.v[5];
    if (!markers) continue;
    tex::Marker& m = p.markers[static_cast<std::size_t>(j - 1)];
    m.line = marker_line + j - 1;
    m.v[0] = c.v[0];
    m.v[1] = c.v[1];
    m.diameter = kMarkerDiameter;
    if (j == nseg) {
      tex::Marker& last = p.markers.back();
      last.line = m.line + 1;
      last.v[0] = c.v[4];
      last.v[1] = c.v[5];
      last.diameter = kMarkerDiameter;
    }
  }
}

}  // namespace fit
