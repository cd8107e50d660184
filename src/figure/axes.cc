#include "figure/axes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "figure/coordinate.h"
#include "figure/detail/commands.h"
#include "figure/text_width.h"

namespace figure {
namespace {

using detail::put;
using detail::stroke;
using detail::text_box;

// The figure's measures in em of the document's font. A number stands
// 0.75 em high (digits 0.64, a minus's depth 0.08), a factor 0.9 (its
// superscript), a line of a label 1.0 (ascenders and descenders).
constexpr double kTick = 0.4;
constexpr double kGap = 0.3;
constexpr double kArrow = 1.0;  // a left axis's overshoot for its arrow
constexpr double kNumberHeight = 0.75;
constexpr double kFactorHeight = 0.9;
constexpr double kLabelHeight = 1.0;

// The measures of one figure in picture units.
struct Measures {
  // `out` is how far ticks reach outside the frame; it is zero for a box, whose ticks point
  // inwards.
  double em, tick, gap, arrow, out;
  double number_height, factor_height, label_height;
};

Measures measures(const Style& style) {
  // Points divided by points per unit: 10 pt type with a 2.5 pt unit makes an em 4 units, so a
  // tick is 1.6 units long.
  double em = style.font_pt / style.unit_pt;
  Measures m{};
  m.em = em;
  m.tick = kTick * em;
  m.gap = kGap * em;
  m.arrow = style.axes == AxesStyle::kLeft ? kArrow * em : 0.0;
  m.out = style.axes == AxesStyle::kLeft ? m.tick : 0.0;  // ticks outward
  m.number_height = kNumberHeight * em;
  m.factor_height = kFactorHeight * em;
  m.label_height = kLabelHeight * em;
  return m;
}

double widest(const std::vector<std::string>& numbers) {
  double w = 0.0;
  for (const std::string& n : numbers) w = std::max(w, number_em(n));
  return w;
}

// An x number is centred on its tick, so half of the first or last one can stick out past the
// frame. The result is in em, not yet in picture units.
double half_of(const std::vector<std::string>& numbers, bool last) {
  if (numbers.empty()) return 0.0;
  return number_em(last ? numbers.back() : numbers.front()) / 2;
}

// How far above the frame the lines over the y axis start.
double top_start(const Measures& m) {
  // A y number centred on a tick at the frame's top rises half its height above it.
  return std::max(m.arrow, m.number_height / 2) + m.gap;
}

// Whether the x factor stands on the label's line, an em right of it in a
// frame `width` units wide, rather than on a line of its own below.
bool factor_beside_label(const Measures& m, const Axis& x, double width) {
  return x.label.empty() ||
         (label_em(x.label) + 1 + number_em(x.numbers.factor)) * m.em <= width;
}

}  // namespace

AxesRoom estimate_room(const Style& style, const Axis& x, const Axis& y,
                       double frame_width) {
  AxesRoom room;
  double r = style.mark_radius;
  if (style.axes == AxesStyle::kNone) return {r, r, r, r};
  Measures m = measures(style);
  room.left = std::max({m.out + m.gap + widest(y.numbers.texts) * m.em,
                        half_of(x.numbers.texts, false) * m.em,
                        number_em(y.numbers.factor) / 2 * m.em,
                        label_em(y.label) / 2 * m.em});
  room.right = std::max(m.arrow, half_of(x.numbers.texts, true) * m.em);
  // Below the x numbers, a line for the label and the factor, or two.
  room.bottom = m.out + m.gap + m.number_height;
  if (!x.label.empty()) room.bottom += m.gap + m.label_height;
  if (!x.numbers.factor.empty() &&
      (x.label.empty() || !factor_beside_label(m, x, frame_width))) {
    room.bottom += m.gap + m.factor_height;
  }
  room.top = std::max(m.arrow, m.number_height / 2);
  if (!y.numbers.factor.empty() || !y.label.empty()) {
    room.top = top_start(m);
    if (!y.numbers.factor.empty()) room.top += m.factor_height;
    if (!y.numbers.factor.empty() && !y.label.empty()) room.top += m.gap;
    if (!y.label.empty()) room.top += m.label_height;
  }
  room.left = std::max(room.left, r);
  room.right = std::max(room.right, r);
  room.bottom = std::max(room.bottom, r);
  room.top = std::max(room.top, r);
  return room;
}

std::string axes_code(const Style& style, const PlotArea& frame,
                      const Scaling& placement, const Axis& x, const Axis& y) {
  if (style.axes == AxesStyle::kNone) return "";
  Measures m = measures(style);
  bool box = style.axes == AxesStyle::kBox;
  double w = frame.x1 - frame.x0, h = frame.y1 - frame.y0;
  std::string code;
  if (box) {
    code += put(frame.x0, frame.y0, stroke("line", "(1,0)", w));
    code += put(frame.x0, frame.y1, stroke("line", "(1,0)", w));
    code += put(frame.x0, frame.y0, stroke("line", "(0,1)", h));
    code += put(frame.x1, frame.y0, stroke("line", "(0,1)", h));
  } else {
    code += put(frame.x0, frame.y0, stroke("vector", "(1,0)", w + m.arrow));
    code += put(frame.x0, frame.y0, stroke("vector", "(0,1)", h + m.arrow));
  }
  // A tick of `length` at x place px, at the bottom (and the top of a box),
  // and at y place py, at the left (and the right of a box).
  const auto x_tick = [&](double px, double length) {
    code += put(px, frame.y0, stroke("line", box ? "(0,1)" : "(0,-1)", length));
    if (box) code += put(px, frame.y1, stroke("line", "(0,-1)", length));
  };
  const auto y_tick = [&](double py, double length) {
    code += put(frame.x0, py, stroke("line", box ? "(1,0)" : "(-1,0)", length));
    if (box) code += put(frame.x1, py, stroke("line", "(-1,0)", length));
  };
  // The order of zarn's placement at angle 0: scale, then shift.
  const auto x_place = [&](double t) {
    return placement.xmult * t + placement.shift;
  };
  const double minor = m.tick / 2;
  double number_y = frame.y0 - m.out - m.gap;
  for (std::size_t i = 0; i < x.ticks.size(); ++i) {
    if (!std::isfinite(x.ticks[i])) continue;
    x_tick(x_place(x.ticks[i]), m.tick);
    if (i < x.numbers.texts.size()) {
      code +=
          put(x_place(x.ticks[i]), number_y, text_box("t", x.numbers.texts[i]));
    }
  }
  for (double t : x.minor) {
    if (std::isfinite(t)) x_tick(x_place(t), minor);
  }
  double number_x = frame.x0 - m.out - m.gap;
  // The left edge of the leftmost x number: a y number whose box reaches
  // below the x numbers' top there would run into it.
  double x_left = frame.x1;
  for (std::size_t i = 0; i < x.ticks.size() && i < x.numbers.texts.size();
       ++i) {
    if (!std::isfinite(x.ticks[i])) continue;
    x_left = std::min(
        x_left, x_place(x.ticks[i]) - number_em(x.numbers.texts[i]) * m.em / 2);
  }
  for (std::size_t i = 0; i < y.ticks.size(); ++i) {
    if (!std::isfinite(y.ticks[i])) continue;
    double py = placement.ymult * y.ticks[i];
    y_tick(py, m.tick);
    const bool corner =
        py - m.number_height / 2 < number_y && x_left < number_x;
    if (i < y.numbers.texts.size() && !corner) {
      code += put(number_x, py, text_box("r", y.numbers.texts[i]));
    }
  }
  for (double t : y.minor) {
    if (std::isfinite(t)) y_tick(placement.ymult * t, minor);
  }
  // The x factor ends at the frame's right end on the line below the
  // numbers, where it takes none of the frame's width: on the label's line
  // where both fit in the frame's width an em apart, the label, centred
  // under the frame, moved left as far as it must; else on a line below.
  const double line_y = number_y - m.number_height - m.gap;
  double label_x = (frame.x0 + frame.x1) / 2;
  if (!x.numbers.factor.empty()) {
    const double factor_x = frame.x1 - number_em(x.numbers.factor) * m.em;
    const bool beside = factor_beside_label(m, x, w);
    const double factor_y =
        x.label.empty() || beside ? line_y : line_y - m.label_height - m.gap;
    code += put(factor_x, factor_y, text_box("tl", x.numbers.factor));
    const double half = label_em(x.label) * m.em / 2;
    if (beside) label_x = std::min(label_x, factor_x - m.em - half);
  }
  if (!x.label.empty()) code += put(label_x, line_y, text_box("t", x.label));
  double above = frame.y1 + top_start(m);
  if (!y.numbers.factor.empty()) {
    code += put(frame.x0, above, text_box("b", y.numbers.factor));
    above += m.factor_height + m.gap;
  }
  if (!y.label.empty()) code += put(frame.x0, above, text_box("b", y.label));
  return code;
}

double title_room(const Style& style, const std::string& title) {
  if (title.empty()) return 0.0;
  const Measures m = measures(style);
  return m.gap + m.label_height;
}

std::string title_code(const Style& style, const PlotArea& frame, double above,
                       const std::string& title) {
  if (title.empty()) return "";
  const Measures m = measures(style);
  return put((frame.x0 + frame.x1) / 2, frame.y1 + above + m.gap,
             text_box("b", title));
}

}  // namespace figure
