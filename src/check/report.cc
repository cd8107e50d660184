/*
 * Builds the report on a picture file as one text, with a flag that tells whether anything was
 * warned. check_picture writes the box, then the fields LaTeX cannot read and plain LaTeX's
 * limits, the size, the spikes, the stretches drawn twice and, when data points are given, the
 * distances. The helpers append to the same Report, so the order of the calls is the order of the
 * lines printed. They set the flag but do not clear it, and plain findings such as sizes and
 * distances leave it alone.
 */
#include "check/report.h"

#include <cmath>
#include <cstdio>

#include "check/tex_report.h"
#include "check/warning.h"
#include "measure/departure.h"
#include "measure/distance.h"
#include "measure/spikes.h"
#include "tex/box.h"

namespace check {
namespace {

// A field that LaTeX cannot read as a number, or null.
const tex::Coordinate* unreadable(const tex::Coordinate* v, int n) {
  // Only the first such field is returned, so a record gets one warning however many of its fields
  // are bad. The pointer leads into v itself.
  for (int i = 0; i < n; ++i) {
    if (!v[i].finite()) return &v[i];
  }
  return nullptr;
}

// The advice depends on the kind of field: asterisks mean a value too wide, which placement can
// cure, while nan or inf points to the data or the multipliers.
std::string unreadable_warning(const tex::Coordinate& c) {
  std::string text =
      "LaTeX stops with \"Missing number, treated as zero\": the field " +
      c.text();
  if (c.kind == tex::Coordinate::Kind::kAsterisks) {
    return text +
           " holds a value too wide for it: choose smaller multipliers, or a "
           "shift that brings the picture nearer to the origin";
  }
  return text + " is not a number: check the point file and the multipliers";
}

std::string spike_warning(const measure::Spike& s, const RepliedOption& plan) {
  const std::string off = tool::format_number(s.off, 2);
  const std::string way_out = ": " + more_segments(plan);
  // Ends that coincide have no chord to measure from, so the text gives the distance from the ends
  // themselves and leaves out their separation.
  if (s.apart == 0.0) {
    return "spike: the ends coincide and the control point lies " + off +
           " units from them" + way_out;
  }
  return "spike: the control point lies " + off +
         " units from the chord between the ends, which are " +
         tool::format_number(s.apart, 2) + " units apart" + way_out;
}

// The limit is tested on scaled points, and the message turns them back into points: 200 units at
// a unit length of 100pt make 20000pt, over TeX's 16384pt. The size line is printed even then.
void size_lines(const tex::Box& box, const Request& r, Report& report) {
  if (const tex::BoxTooLarge part = tex::box_too_large(box, r.unitlength.sp)) {
    report.text += warning(
        r.name, 0,
        std::string("LaTeX stops with \"Dimension too large\" on the box: "
                    "its ") +
            part.part + " of " + std::to_string(part.units) + " units is " +
            tool::format_number(static_cast<double>(part.units) *
                                    static_cast<double>(r.unitlength.sp) /
                                    tex::kUnity,
                                5) +
            "pt, and TeX holds less than 16384pt: choose smaller "
            "multipliers or a smaller \\unitlength");
    report.warned = true;
  }
  // The size is worked out in the unit the user gave, not from scaled points, so it shows no
  // rounding to them: 100 x 80 units at 0.5mm are 50mm x 40mm.
  const std::int64_t w = box.x.size();
  const std::int64_t h = box.y.size();
  const double u = r.unitlength.number;
  report.text += "size: " + tool::format_number(static_cast<double>(w) * u, 6) +
                 r.unitlength.unit + " x " +
                 tool::format_number(static_cast<double>(h) * u, 6) +
                 r.unitlength.unit + " (" + std::to_string(w) + " x " +
                 std::to_string(h) + " units at \\unitlength " +
                 tool::format_number(u, 6) + r.unitlength.unit + ")\n";
}

// The stretches that segments draw twice, running past an end of their
// chord and back (more than a tenth of a unit, the fields' own step): how
// many, how long in all, the longest and its line. Not a warning: zarn
// draws nearly straight runs so, and no plan of a straight line avoids it.
void retrace_line(const tex::Picture& p, Report& report) {
  int count = 0, line = 0;
  double total = 0.0, longest = 0.0;
  for (const tex::Curve& c : p.curves) {
    if (!c.drawn || unreadable(c.v, 6)) continue;
    const double back = measure::retrace(c);
    // Written as a negation so that a NaN is skipped as well; it would otherwise spoil the total.
    if (!(back > 0.1)) continue;
    ++count;
    total += back;
    // Only a strictly longer stretch replaces the longest, so among equals the line of the first
    // is named.
    if (back > longest) longest = back, line = c.line;
  }
  if (count == 0) return;
  report.text += "drawn twice: " + std::to_string(count) +
                 (count == 1 ? " segment runs past an end of its chord"
                             : " segments run past an end of their chords") +
                 " and back, " + tool::format_number(total, 3, true) +
                 " units in all, the longest " +
                 tool::format_number(longest, 3, true) + " units on line " +
                 std::to_string(line) + "\n";
}

// A length in units, and at the unit length when it is given.
std::string units_text(double units, const Request& r) {
  // The unit length may be used only when r.tex is set; without it the distance stays in bare
  // units.
  if (!r.tex) return tool::format_number(units, 3, true) + " units";
  return tool::format_units(units, r.unitlength.number, r.unitlength.unit);
}

// How far the drawn curve strays from the curve through the data points,
// or why that curve is not there to measure against: zarn draws no spline
// through points whose x do not ascend.
void departure_line(const tex::Picture& p, const Request& r, Report& report) {
  std::vector<double> m;
  // This reason stands if fit_spline fails. If it succeeds, data_curve_fault decides, and an empty
  // string from it means that the curve can be measured.
  const char* fault = measure::kNotAscending;
  measure::DataCurve data;
  if (measure::fit_spline(*r.data, m)) {
    // data holds pointers to m and to the placed points, so m must stay alive and unchanged in
    // size until largest_departure has returned.
    data = {r.data->x,
            r.data->y,
            m.data(),
            r.data->npts,
            &r.placed,
            r.settings,
            picture::setrot(r.settings.angle),
            nullptr};
    fault = measure::data_curve_fault(data);
  }
  const std::string head = "largest distance of the curve: ";
  if (*fault != '\0') {
    report.text += head + "not measured: " + fault + "\n";
    return;
  }
  // d.curve counts from 0 and indexes p.curves; the printed segment number is one more, as in the
  // distance line.
  const measure::Departure d = measure::largest_departure(p, data);
  report.text += head + units_text(d.distance, r) + " at (" +
                 tool::format_number(d.at.x, 3, true) + ", " +
                 tool::format_number(d.at.y, 3, true) + ") on segment " +
                 std::to_string(d.curve + 1) + " on line " +
                 std::to_string(p.curves[d.curve].line) +
                 ", from the curve through the data points\n";
}

void distance_lines(const tex::Picture& p, const tex::Box& box,
                    const Request& r, Report& report) {
  std::size_t left_out = 0;
  // A copy is widened by the data points, since the box of the picture alone has already been
  // printed and belongs to the caller.
  tex::Box with_data = box;
  for (const measure::Point& q : r.placed) {
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) ++left_out;
    with_data.add(q.x, q.y);
  }
  if (left_out > 0) {
    report.text += warning(r.points_name, 0,
                           std::to_string(left_out) +
                               " data points are not finite once placed and "
                               "are left out");
    report.warned = true;
  }
  report.text += "placement: " + r.placement + "\n";
  // l.point indexes both the placed points and the data as read, so the two arrays must keep the
  // same order. That is how the message can show a point's own values beside its place in the
  // picture.
  const measure::Largest l = measure::largest_distance(r.placed, p);
  if (!l.found) {
    // Either side may leave nothing to measure; the points are named when
    // none of them is left.
    report.text +=
        left_out == r.placed.size()
            ? warning(r.points_name, 0,
                      "no data point is finite once placed: no distance is "
                      "measured")
            : warning(r.name, 0,
                      "no curve is drawn with finite values: no distance is "
                      "measured");
    report.warned = true;
  } else {
    const measure::Point q = r.placed[l.point];
    std::string text = "largest distance: " + units_text(l.distance, r);
    // Ten significant digits take at most 17 characters, as in -1.234567891e-308, so both numbers
    // with brackets, comma and blank need 38 and fit well within the buffer.
    char physical[80];
    std::snprintf(physical, sizeof physical, "(%.10g, %.10g)",
                  r.data->x[l.point], r.data->y[l.point]);
    text += " from data point " + std::to_string(l.point + 1) + " " + physical +
            " placed at (" + tool::format_number(q.x, 3, true) + ", " +
            tool::format_number(q.y, 3, true) + ") to segment " +
            std::to_string(l.curve + 1) + " on line " +
            std::to_string(p.curves[l.curve].line);
    report.text += text + "\n";
    // The departure is measured only when a largest distance was found, so at least one curve with
    // finite values is there.
    departure_line(p, r, report);
  }
  report.text += "box with the data points: " + with_data.line() + "\n";
}

}  // namespace

// With r.points set, r.data must point to the data, which distance_lines reads without a test.
Report check_picture(const tex::Picture& p, const Request& r) {
  Report report;
  const tex::Box box = tex::picture_box(p);
  report.text = box.line() + "\n";

  // Records that LaTeX cannot read at all, then plain LaTeX's limits.
  std::string tex;
  // Unreadable fields are warned of even without --unitlength, since they stop LaTeX at any size.
  // The else keeps such curves away from the limit checks, which then see finite numbers only.
  for (const tex::Curve& c : p.curves) {
    if (!c.drawn) continue;
    if (const tex::Coordinate* bad = unreadable(c.v, 6)) {
      tex += warning(r.name, c.line, unreadable_warning(*bad));
    } else if (r.tex) {
      qbezier_warnings(c, r, tex);
    }
  }
  for (const tex::Marker& m : p.markers) {
    if (!m.drawn) continue;
    if (const tex::Coordinate* bad = unreadable(m.v, 2)) {
      tex += warning(r.name, m.line, unreadable_warning(*bad));
    } else if (r.tex) {
      marker_warning(m, r, tex);
    }
  }
  // These two look at the picture as a whole, so they run once, after the warnings tied to single
  // records.
  if (r.tex) {
    capped_marker_warnings(p, r, tex);
    memory_warning(p, r, tex);
  }
  report.text += tex;
  // This assigns the flag, where later steps only set it to true. It must stay ahead of size_lines
  // and the spikes, or it would wipe out their warnings.
  report.warned = !tex.empty();
  if (r.tex) size_lines(box, r, report);

  // A second pass over the curves keeps the spikes together after LaTeX's warnings and the size.
  // It needs neither a unit length nor data points.
  for (const tex::Curve& c : p.curves) {
    if (!c.drawn) continue;
    const measure::Spike s = measure::spike(c);
    if (s.spike) {
      report.text += warning(r.name, c.line, spike_warning(s, r.plan));
      report.warned = true;
    }
  }
  retrace_line(p, report);
  if (r.points) distance_lines(p, box, r, report);
  return report;
}

}  // namespace check
