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

// coordinate(v); by_value is left true only where the value alone gave
// its tenths (the field's text was not looked at).
tex::Coordinate coordinate_of(double v, bool& by_value) {
  tex::Coordinate c;
  double n = 0.0;
  const bool known = picture::field_tenths(v, n);
  by_value = by_value && known;
  if (known) {
    c.tenths = static_cast<std::int64_t>(n);
    // "-0.0" is written "0.0": a value that rounds to zero has no sign.
    c.minus = c.tenths < 0;
    return c;
  }
  return coordinate_of_field(v);
}

// Whether the curve of the placed values pxy and their coordinates v shows
// one point (picture::collapsed): where the values alone gave every
// field's tenths, the tenths tell.
bool shows_one_point(const double pxy[6], const tex::Coordinate v[6],
                     bool by_value) {
  if (!by_value) return picture::collapsed(pxy);
  return v[0].tenths == v[2].tenths && v[0].tenths == v[4].tenths &&
         v[1].tenths == v[3].tenths && v[1].tenths == v[5].tenths;
}

}  // namespace

tex::Coordinate coordinate(double v) {
  bool by_value = true;
  return coordinate_of(v, by_value);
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
  bool start_by_value = true;
  if (nseg >= 1) {
    place_at(d.breaks.xg[0], d.breaks.sg[0], pxy + 4);
    start[0] = coordinate_of(pxy[4], start_by_value);
    start[1] = coordinate_of(pxy[5], start_by_value);
  }
  for (int j = 1; j <= nseg; ++j) {
    pxy[0] = pxy[4];
    pxy[1] = pxy[5];
    place_at(d.bx[j - 1], d.by[j - 1], pxy + 2);
    place_at(d.breaks.xg[j], d.breaks.sg[j], pxy + 4);
    tex::Curve& c = p.curves[static_cast<std::size_t>(j - 1)];
    c.line = curve_line + j - 1;
    c.v[0] = start[0];
    c.v[1] = start[1];
    bool control_by_value = true, end_by_value = true;
    c.v[2] = coordinate_of(pxy[2], control_by_value);
    c.v[3] = coordinate_of(pxy[3], control_by_value);
    c.v[4] = coordinate_of(pxy[4], end_by_value);
    c.v[5] = coordinate_of(pxy[5], end_by_value);
    c.drawn = !shows_one_point(
        pxy, c.v, start_by_value && control_by_value && end_by_value);
    start_by_value = end_by_value;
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
