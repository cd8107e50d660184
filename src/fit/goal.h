// What zarn-fit is asked for, derived once from the options: the search,
// the summary and the message of a plan that fails all read it from here.
#pragma once

#include <cstdint>
#include <string>

#include "fit/axes_figure.h"
#include "fit/conditions.h"
#include "fit/data_frame.h"
#include "fit/options.h"
#include "fit/sizing.h"
#include "tex/length.h"

namespace fit {

struct Goal {
  tex::Length unitlength;  // the picture's \unitlength: sp, points, text
  figure::Style style;     // the axes' and circles' measures at it
  tex::Length tolerance;   // as given; in units in conditions.tolerance
  std::string size;        // --size as given: "100x62mm"
  Frame frame;             // --size in whole units, and the axes' room
  Reply angle;
  bool markers = false;
  Conditions conditions;
  std::int32_t option = -1;  // --option K; -1: search
  // Every plan judged whole, without the search's shortcuts: the choice
  // that the search is held to.
  bool full_search = false;
  // The placement shared by every plan, or null where each plan's curves
  // are fitted to `frame` (a turned picture).
  const FramePlacement* at = nullptr;
};

/// The goal of the options `o` for a figure of `data`: the size in whole
/// units with the room that axes over the data's ranges take, the
/// tolerance in units, plain LaTeX at the unit length and each curve's
/// share of its main memory; never fails.
///   --size 100x62mm --tolerance 0.25mm -> frame 100 x 62, tolerance 0.25
Goal derive_goal(const Options& o, const FigureData& data);

}  // namespace fit
