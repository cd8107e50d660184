/*
 * Builds the parts of a figure (frame, axes, placed points, warnings) from the options, the column
 * data and a placement, and then measures or writes them. first_margins estimates the room before
 * a frame exists, from the raw data and the full width. After that, figure_parts derives the frame
 * from placed curves and points, or frame_parts takes a frame already settled; both get their axes
 * from axis_of. The margin functions and the text functions read the resulting FigureParts, so one
 * of those two must run first. Margins leave here as whole units, rounded up, so they can be
 * compared with holds and merged with widest.
 */
#include "fit/axes_figure.h"

#include <algorithm>
#include <cmath>

#include "figure/date_ticks.h"
#include "figure/log_ticks.h"
#include "figure/marks.h"
#include "figure/tex_escape.h"
#include "figure/ticks.h"
#include "tex/extent.h"
#include "tool/format_number.h"

namespace fit {
namespace {

// The note of a header name that the label cannot write as it stands.
std::string unset_note(char axis, const std::string& name) {
  // An empty result means there is nothing to warn of. axis_of asks for the note only when the
  // label comes from the header, since a label given by option is not escaped.
  const std::vector<std::string> unset = figure::unset_characters(name);
  if (unset.empty()) return "";
  std::string list;
  for (const std::string& u : unset) list += (list.empty() ? "" : ", ") + u;
  return std::string("the ") + axis +
         " column's name holds characters that a LaTeX document does not "
         "typeset by default (" +
         list + "); the label has '?' in their place; --" + axis +
         "label gives it as TeX";
}

// The ticks given by hand, or round ones, over [lo, hi] in the data's
// units, their numbers, and the label given or the header's name, of the
// axis 'x' or 'y'.
// How an axis's values are ticked: as numbers, as the logs of theirs, or
// as decimal years.
enum class Scale { kLinear, kLog, kDate };

// The log option wins over dates: a date column with xlog set is ticked by its logs, not by
// calendar places.
Scale x_scale(const FigureOptions& f, const FigureData& data) {
  return f.xlog ? Scale::kLog : data.x_dates ? Scale::kDate : Scale::kLinear;
}

// The y axis has no date scale, so axis_of never reads its length_em argument for y.
Scale y_scale(const FigureOptions& f) {
  return f.ylog ? Scale::kLog : Scale::kLinear;
}

// `length_em`: the axis's length in em of the font, which a date axis's
// labels share. `offset`: what a linear axis's values are less than the
// values its numbers say (FigureData::x_offset, y_offset).
figure::Axis axis_of(char axis, Scale scale, bool ticks_given,
                     const std::vector<double>& hand,
                     const tex::Extent<double>& range, double offset,
                     double length_em, bool label_given,
                     const std::string& label, const std::string& name,
                     std::vector<std::string>& warnings) {
  // With an empty range no branch below makes ticks, and ticks given by hand are dropped without a
  // warning; the label is still set.
  figure::Axis a;
  std::vector<double> outside;
  const bool log = scale == Scale::kLog;
  figure::DateTicks dates;
  if (!range.empty() && scale == Scale::kDate) {
    std::vector<double> inside;
    for (double t : hand) {
      (t >= range.lo && t <= range.hi ? inside : outside).push_back(t);
    }
    // `inside` is filled even when no ticks were given, but `hand` is then not used: date_ticks
    // chooses from the range and the axis length instead.
    dates = ticks_given ? figure::date_hand_ticks(inside)
                        : figure::date_ticks(range.lo, range.hi, length_em);
  }
  // Fewer than two automatic date places fall through to the linear branch, which ticks round
  // decimal years. Date ticks given by hand stay here even if one or none is left, so they are
  // never replaced by automatic ones. On another scale `dates` is still empty and this test fails.
  if (dates.places.size() >= 2 || (ticks_given && scale == Scale::kDate)) {
    a.ticks = dates.places;
    a.numbers = dates.numbers;
  } else if (!range.empty() && log) {
    // The range holds log10 values; ticks given by hand are values, kept
    // where they are above 0 and their logs within it.
    std::vector<double> inside;
    for (double t : hand) {
      // The test for t > 0 comes first so that no log of zero or a negative value is taken. The
      // 1e-9 keeps a tick on the range's end despite rounding: 1000 has log 3 and stays in a range
      // that ends at 2.9999999999.
      const bool in = t > 0.0 && std::log10(t) >= range.lo - 1e-9 &&
                      std::log10(t) <= range.hi + 1e-9;
      (in ? inside : outside).push_back(t);
    }
    const figure::LogTicks t = ticks_given
                                   ? figure::log_hand_ticks(inside)
                                   : figure::log_ticks(range.lo, range.hi);
    a.ticks = t.major;
    a.numbers = t.numbers;
    a.minor = t.minor;
  } else if (!range.empty()) {
    // The ticks stand at the values less the offset; the numbers say the
    // values.
    const auto less = [offset](double v) {
      return offset == 0 ? v : v - offset;
    };
    // Runs parallel to a.ticks: the ticks are positions in the reduced values, `values` what their
    // numbers say. With offset 2000 and a range of 0 to 10, the ticks 0, 2, ... 10 are numbered
    // 2000, 2002, ... 2010. Both lists must grow together.
    std::vector<double> values;
    if (!ticks_given) {
      a.ticks = figure::round_ticks(range.lo, range.hi);
      for (double t : a.ticks) values.push_back(offset == 0 ? t : t + offset);
    } else {
      for (double t : hand) {
        const double at = less(t);
        // The range is in reduced values, so the reduced tick is compared, while `outside` keeps
        // the value as given for the warning. With offset 2000 and a range of 0 to 10, 2004 stands
        // at 4 and 2011 is left out as 2011, not 11. The negated test also sends a NaN there.
        if (!(at >= range.lo && at <= range.hi)) {
          outside.push_back(t);
          continue;
        }
        a.ticks.push_back(at);
        values.push_back(t);
      }
    }
    a.numbers = figure::axis_numbers(values);
  }
  // Turns an end of the range into the units in which hand ticks are given: 3 on a log axis reads
  // 1000, and 10 on a linear axis with offset 2000 reads 2010. The ticks in `outside` are in those
  // units already and are not converted.
  const auto value = [&](double v) {
    return tool::format_significant(log ? std::pow(10.0, v) : v + offset, 6);
  };
  for (double t : outside) {
    warnings.push_back(std::string("--") + axis +
                       "ticks: " + tool::format_significant(t, 6) +
                       " lies outside the figure's range, " + value(range.lo) +
                       " to " + value(range.hi) + ", and is left out");
  }
  // A given label is taken as TeX unchanged, even when empty; a header name is plain text and has
  // to be escaped.
  a.label = label_given ? label : figure::tex_escaped(name);
  // A date axis's year or day, which its tick labels leave out.
  if (!dates.told_once.empty() && a.ticks == dates.places) {
    // The comparison with dates.places keeps this from an axis that fell back to round decimal
    // years. If told_once is "2025", the label "time" becomes "time (2025)", and an empty label
    // becomes "2025".
    a.label = a.label.empty() ? dates.told_once
                              : a.label + " (" + dates.told_once + ")";
  }
  if (!label_given) {
    const std::string note = unset_note(axis, name);
    if (!note.empty()) warnings.push_back(note);
    if (!figure::escaped_whole(name)) {
      warnings.push_back(std::string("the ") + axis +
                         " column's name is longer than a figure's text "
                         "holds; the label has its start and \"...\"; --" +
                         axis + "label gives it as TeX");
    }
  }
  return a;
}

// The x axis's length along `frame` in em of the style's font.
double frame_em(const figure::Style& style, const figure::PlotArea& frame) {
  // Units times points per unit, over points per em: a frame 300 units wide with a unit of 1 pt
  // and a 10 pt font is 30 em long.
  return (frame.x1 - frame.x0) * style.unit_pt / style.font_pt;
}

// A null column gives the same result as one without values: an extent to which nothing was added.
tex::Extent<double> range_of(const std::vector<double>* v) {
  tex::Extent<double> r;
  if (v != nullptr) {
    for (double value : *v) r.add(value);
  }
  return r;
}

// A placed range back in the data's units, through v = m t (+ shift).
tex::Extent<double> in_data(const tex::Extent<double>& placed, double mult,
                            double shift) {
  // Both ends go through add, so a negative multiplier that swaps them still gives an ordered
  // range: 0 to 100 with mult -10 and shift 0 becomes -10 to 0. A zero multiplier cannot be undone
  // and leaves the range empty.
  tex::Extent<double> r;
  if (placed.empty() || !(mult != 0.0)) return r;
  r.add((placed.lo - shift) / mult);
  r.add((placed.hi - shift) / mult);
  return r;
}

std::int64_t whole(double v) {
  // Rounds up so that no room is cut off, but the 1e-9 keeps rounding noise from costing a unit:
  // 12.3 gives 13, 12.0000000001 gives 12. A negative room counts as 0.
  return static_cast<std::int64_t>(std::ceil(std::max(0.0, v) - 1e-9));
}

Margins whole_margins(const figure::AxesRoom& m) {
  // The braces fill Margins by position, in the order left, right, bottom, top, as in widest; a
  // swapped pair would still compile.
  return {whole(m.left), whole(m.right), whole(m.bottom), whole(m.top)};
}

}  // namespace

figure::Style figure_style(const FigureOptions& f,
                           const tex::Length& unitlength) {
  figure::Style s;
  s.axes = f.axes;
  s.font_pt = f.font_size.points();
  s.unit_pt = unitlength.points();
  if (f.show_points) {
    // Half the mark's size, in units. The functions that build the parts double it again for
    // mark_units, so a mark 4 units wide has radius 2 here and 4 there.
    s.mark_radius = f.mark_size.in_units_of(unitlength) / 2;
  }
  return s;
}

Margins first_margins(const FigureOptions& f, const figure::Style& style,
                      const FigureData& data, std::int64_t width) {
  // Warnings are thrown away here because figure_parts and frame_parts call axis_of again when
  // axes are wanted and keep theirs; collecting both would repeat them.
  std::vector<std::string> unused;
  const double ems = static_cast<double>(width) * style.unit_pt / style.font_pt;
  const figure::Axis x = axis_of('x', x_scale(f, data), f.xticks_given,
                                 f.xticks, range_of(data.x), data.x_offset, ems,
                                 f.xlabel_given, f.xlabel, data.x_name, unused);
  const figure::Axis y = axis_of('y', y_scale(f), f.yticks_given, f.yticks,
                                 range_of(data.y), data.y_offset, ems,
                                 f.ylabel_given, f.ylabel, data.y_name, unused);
  // The frame is narrower than the width by the margins, which the rounds
  // of the frame's placement find.
  return whole_margins(
      figure::estimate_room(style, x, y, static_cast<double>(width)));
}

FigureParts figure_parts(const FigureOptions& f, const figure::Style& style,
                         const Placement& placement, const FigureData& data) {
  FigureParts parts;
  parts.style = style;
  parts.title = f.title;
  const picture::Settings& s = placement.settings;
  const picture::Rotation& r = placement.rotation;
  parts.placement = {s.xmult, s.ymult, s.shift};
  tex::Extent<double> px, py;
  for (const tex::Curve& c : placement.records.curves) {
    // Curves that are not drawn must not widen the frame.
    if (!c.drawn) continue;
    for (int i = 0; i < 6; i += 2) {
      // v holds three x, y pairs. One coordinate that is not finite drops its whole pair, so px
      // and py are always extended by the same points.
      if (!c.v[i].finite() || !c.v[i + 1].finite()) continue;
      px.add(c.v[i].value());
      py.add(c.v[i + 1].value());
    }
  }
  if (f.show_points && data.x != nullptr && data.y != nullptr) {
    // The shorter column sets the count, so neither is read past its end.
    const std::size_t n = std::min(data.x->size(), data.y->size());
    for (std::size_t i = 0; i < n; ++i) {
      // zarn's placement: scale, rotate, then shift (as picture::place).
      const double sx = s.xmult * (*data.x)[i];
      const double sy = s.ymult * (*data.y)[i];
      // The shift comes after the rotation and moves x alone. With xmult 10, ymult 5, cosa 0, sina
      // 1 and shift 1, the point (2, 3) scales to (20, 15) and lands at (-14, 20).
      const double x = r.cosa * sx - r.sina * sy + s.shift;
      const double y = r.sina * sx + r.cosa * sy;
      parts.px.push_back(x);
      parts.py.push_back(y);
      px.add(x);
      py.add(y);
    }
    parts.mark_units = 2 * parts.style.mark_radius;
  }
  // The frame holds the records as written, which are the data's ends in
  // x, and the points shown.
  if (!px.empty() && !py.empty()) parts.frame = {px.lo, px.hi, py.lo, py.hi};
  if (f.axes != figure::AxesStyle::kNone) {
    // The axes' ranges come from the finished frame, not from the columns, so ticks can reach its
    // edges. With xmult 10 and shift 5, a frame from 5 to 105 gives 0 to 10; y is undone with
    // shift 0 because placement does not shift it.
    const tex::Extent<double> x =
        in_data({parts.frame.x0, parts.frame.x1}, s.xmult, s.shift);
    const tex::Extent<double> y =
        in_data({parts.frame.y0, parts.frame.y1}, s.ymult, 0.0);
    const double ems = frame_em(style, parts.frame);
    parts.x = axis_of('x', x_scale(f, data), f.xticks_given, f.xticks, x,
                      data.x_offset, ems, f.xlabel_given, f.xlabel, data.x_name,
                      parts.warnings);
    parts.y =
        axis_of('y', y_scale(f), f.yticks_given, f.yticks, y, data.y_offset,
                ems, f.ylabel_given, f.ylabel, data.y_name, parts.warnings);
  }
  return parts;
}

FigureParts frame_parts(const FigureOptions& f, const figure::Style& style,
                        const FramePlacement& at,
                        const std::vector<FigureData>& shown,
                        const FigureData& names) {
  // Unlike in figure_parts, the frame is taken as given and points do not widen it. All the sets
  // in `shown` share one placement, and `names` alone supplies the axes' names, offsets and date
  // flag.
  FigureParts parts;
  parts.style = style;
  const double xm = at.xmult.value, ym = at.ymult.value, shift = at.shift.value;
  parts.placement = {xm, ym, shift};
  parts.frame = at.frame;
  parts.title = f.title;
  if (f.show_points) {
    for (const FigureData& data : shown) {
      // A set that lacks a column is skipped, while the points of the others gather in the same
      // two lists.
      if (data.x == nullptr || data.y == nullptr) continue;
      const std::size_t n = std::min(data.x->size(), data.y->size());
      for (std::size_t i = 0; i < n; ++i) {
        // zarn's placement at angle 0: scale, then shift.
        parts.px.push_back(xm * (*data.x)[i] + shift);
        parts.py.push_back(ym * (*data.y)[i]);
      }
    }
    parts.mark_units = 2 * parts.style.mark_radius;
  }
  if (f.axes != figure::AxesStyle::kNone) {
    const double ems = frame_em(style, at.frame);
    // at.x and at.y go to axis_of as they are, so they must already be in the data's units, less
    // the offsets in `names`.
    parts.x = axis_of('x', x_scale(f, names), f.xticks_given, f.xticks, at.x,
                      names.x_offset, ems, f.xlabel_given, f.xlabel,
                      names.x_name, parts.warnings);
    parts.y =
        axis_of('y', y_scale(f), f.yticks_given, f.yticks, at.y, names.y_offset,
                ems, f.ylabel_given, f.ylabel, names.y_name, parts.warnings);
  }
  return parts;
}

namespace {

// The width of the parts' frame, in units.
double frame_width(const FigureParts& parts) {
  return parts.frame.x1 - parts.frame.x0;
}

}  // namespace

Margins frame_margins(const FigureParts& parts) {
  figure::AxesRoom m =
      figure::estimate_room(parts.style, parts.x, parts.y, frame_width(parts));
  m.top += figure::title_room(parts.style, parts.title);
  if (parts.legend_outside) {
    // outside_room is told the room the axes take on the right, and the larger of the two is kept
    // rather than their sum, so the margin never falls below what the axes need.
    m.right =
        std::max(m.right, figure::outside_room(parts.style, parts.frame,
                                               parts.legend_size, m.right));
  }
  return whole_margins(m);
}

figure::Rect legend_box_of(const FigureParts& parts, const figure::Rect& size,
                           figure::LegendPlace place) {
  // Passes the same right-hand room that frame_margins hands to outside_room. The two must stay
  // alike, or the legend's box and the margin kept for it would rest on different numbers.
  return figure::legend_box(
      parts.style, parts.frame, size, place,
      figure::estimate_room(parts.style, parts.x, parts.y, frame_width(parts))
          .right);
}

Margins figure_margins(const FigureParts& parts, const tex::Box& box) {
  figure::AxesRoom m =
      figure::estimate_room(parts.style, parts.x, parts.y, frame_width(parts));
  m.top += figure::title_room(parts.style, parts.title);
  if (!box.empty()) {
    const figure::PlotArea& f = parts.frame;
    // Where the box stops short of the frame, the gap is added to the margin: a room of 20 with
    // the frame at 0 and the box starting at 5 gives 25. A box that reaches past the frame adds
    // nothing, and the max keeps it from shrinking the room.
    m.left += std::max(0.0, static_cast<double>(box.x.lo) - f.x0);
    m.right += std::max(0.0, f.x1 - static_cast<double>(box.x.hi));
    m.bottom += std::max(0.0, static_cast<double>(box.y.lo) - f.y0);
    m.top += std::max(0.0, f.y1 - static_cast<double>(box.y.hi));
  }
  return whole_margins(m);
}

// Every side must suffice, so two margins can each fail to hold the other: 5 left and 1 right
// against 1 left and 5 right. widest then gives 5 and 5, which holds both.
bool holds(const Margins& held, const Margins& need) {
  return held.left >= need.left && held.right >= need.right &&
         held.bottom >= need.bottom && held.top >= need.top;
}

Margins widest(const Margins& a, const Margins& b) {
  return {std::max(a.left, b.left), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom), std::max(a.top, b.top)};
}

std::string axes_text(const FigureParts& parts) {
  // The top room of the axes without title_room, the same amount to which frame_margins and
  // figure_margins add the title's room. Adding the title here too would count it twice.
  const double above =
      figure::estimate_room(parts.style, parts.x, parts.y, frame_width(parts))
          .top;
  return figure::axes_code(parts.style, parts.frame, parts.placement, parts.x,
                           parts.y) +
         figure::title_code(parts.style, parts.frame, above, parts.title);
}

std::string points_text(const FigureParts& parts) {
  // The points are already placed, in units of the figure, and px and py pair up by index. Both
  // lists are left empty by the functions that build the parts when points are not shown.
  return figure::point_marks(parts.px, parts.py, parts.mark_units);
}

}  // namespace fit
