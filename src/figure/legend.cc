/*
 * Sizes, places and draws a legend, turning measures in em into picture units through em_of.
 * legend_size gives a box at the origin, and legend_box moves its width and height to a corner or
 * outside the frame. free_corner and outside_room both ask legend_box, so what they judge is the
 * box it would place. legend_code then draws in a finished box, relying on the same padding and
 * row constants that legend_size used.
 */
#include "figure/legend.h"

#include <algorithm>

#include "figure/detail/commands.h"
#include "figure/text_width.h"

namespace figure {
namespace {

using detail::put;
using detail::stroke;
using detail::text_box;

// The legend's measures in em of the document's font: a row of text and
// the room around it, the sample and the gap after it, and how far inside
// the frame the box keeps (past the ticks, 0.4 em).
constexpr double kRow = 1.25;
constexpr double kPad = 0.4;
constexpr double kSample = 2.5;
constexpr double kSampleGap = 0.5;
constexpr double kInset = 0.7;
constexpr double kOutsideGap = 1.0;

// Picture units in one em: a 10 pt font with a unit of 2.5 pt gives 4, so kPad becomes 1.6 units.
double em_of(const Style& style) { return style.font_pt / style.unit_pt; }

}  // namespace

// On false `place` keeps its old value. kAuto has no name here, so "auto" is refused.
bool parse_legend_place(std::string_view text, LegendPlace& place) {
  const struct {
    const char* name;
    LegendPlace place;
  } names[] = {
      {"ne", LegendPlace::kNorthEast},    {"nw", LegendPlace::kNorthWest},
      {"se", LegendPlace::kSouthEast},    {"sw", LegendPlace::kSouthWest},
      {"outside", LegendPlace::kOutside}, {"none", LegendPlace::kNone}};
  for (const auto& n : names) {
    if (text == n.name) {
      place = n.place;
      return true;
    }
  }
  return false;
}

Rect legend_size(const Style& style, const std::vector<LegendEntry>& entries) {
  double widest = 0.0;
  for (const LegendEntry& e : entries)
    widest = std::max(widest, label_em(e.text));
  const double em = em_of(style);
  // One entry 3 em wide gives 0.8 + 2.5 + 0.5 + 3 = 6.8 em by 0.8 + 1.25 = 2.05 em.
  return {0.0, 0.0, (2 * kPad + kSample + kSampleGap + widest) * em,
          (2 * kPad + kRow * static_cast<double>(entries.size())) * em};
}

Rect legend_box(const Style& style, const PlotArea& frame, const Rect& size,
                LegendPlace place, double axes_right) {
  const double em = em_of(style), inset = kInset * em;
  const double w = size.x1 - size.x0, h = size.y1 - size.y0;
  const bool east =
      place == LegendPlace::kNorthEast || place == LegendPlace::kSouthEast;
  const bool north =
      place != LegendPlace::kSouthEast && place != LegendPlace::kSouthWest;
  if (place == LegendPlace::kOutside) {
    // The box hangs from the frame's top, so only one taller than the frame gets down to the axis
    // numbers: in a frame from 0 to 50, a height of 60 ends at -10 and axes_right is added.
    const bool below = frame.y1 - h < frame.y0;
    const double x0 = frame.x1 + (below ? axes_right : 0.0) + kOutsideGap * em;
    return {x0, frame.y1 - h, x0 + w, frame.y1};
  }
  const double x0 = east ? frame.x1 - inset - w : frame.x0 + inset;
  const double y0 = north ? frame.y1 - inset - h : frame.y0 + inset;
  return {x0, y0, x0 + w, y0 + h};
}

bool overlap(const Rect& a, const Rect& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

LegendPlace free_corner(const Style& style, const PlotArea& frame,
                        const Rect& size, const std::vector<Rect>& drawn) {
  for (LegendPlace place : {LegendPlace::kNorthEast, LegendPlace::kNorthWest,
                            LegendPlace::kSouthEast, LegendPlace::kSouthWest}) {
    // The 0.0 stands for axes_right, which legend_box reads only for kOutside.
    const Rect box = legend_box(style, frame, size, place, 0.0);
    // It must fit inside the frame, and meet nothing drawn.
    if (box.x0 < frame.x0 || box.y0 < frame.y0 || box.x1 > frame.x1 ||
        box.y1 > frame.y1) {
      continue;
    }
    if (std::none_of(drawn.begin(), drawn.end(),
                     [&](const Rect& r) { return overlap(box, r); })) {
      return place;
    }
  }
  return LegendPlace::kOutside;
}

double outside_room(const Style& style, const PlotArea& frame, const Rect& size,
                    double axes_right) {
  // The gap beside the frame is counted in, and axes_right too when the box reaches below the
  // frame.
  return legend_box(style, frame, size, LegendPlace::kOutside, axes_right).x1 -
         frame.x1;
}

std::string legend_code(const Style& style, const Rect& box,
                        const std::vector<LegendEntry>& entries) {
  const double em = em_of(style);
  const double w = box.x1 - box.x0, h = box.y1 - box.y0;
  std::string code;
  code += put(box.x0, box.y0, stroke("line", "(1,0)", w));
  code += put(box.x0, box.y1, stroke("line", "(1,0)", w));
  code += put(box.x0, box.y0, stroke("line", "(0,1)", h));
  code += put(box.x1, box.y0, stroke("line", "(0,1)", h));
  const double sample_x0 = box.x0 + kPad * em;
  const double sample_x1 = sample_x0 + kSample * em;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // The half row centres each entry in its row: with two entries the centres lie 1.025 and 2.275
    // em below the top of a box 3.3 em high, leaving 1.025 em under the last.
    const double y =
        box.y1 - (kPad + kRow * (static_cast<double>(i) + 0.5)) * em;
    code += style_sample(entries[i].style, entries[i].colour, sample_x0,
                         sample_x1, y);
    // With "l" the text starts at this point and is centred on y, level with its sample.
    code += put(sample_x1 + kSampleGap * em, y, text_box("l", entries[i].text));
  }
  return code;
}

}  // namespace figure
