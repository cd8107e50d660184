// What a plan's picture must meet: near the data, no spike, nothing that
// stops plain LaTeX, and on request no segment with too few dots; each
// decided by zarn-check's own functions.
#pragma once

#include <string>
#include <vector>

#include "dialogue/drawing.h"
#include "fit/sizing.h"
#include "measure/data_points.h"
#include "measure/distance.h"
#include "measure/spikes.h"
#include "tex/limits.h"
#include "tex/picture_file.h"

namespace fit {

struct Conditions {
  double tolerance = 0.0;  // in picture units
  tex::PlainLatex latex;
  bool plain = false;  // --plain: no segment drawn with too few dots
};

/// How a placed plan fares.
struct Verdict {
  bool fits = false;      // the placement fills the frame
  bool measured = false;  // a distance was measured (something is drawn)
  double distance = 0.0;  // the largest distance found, in units
  bool near = false;      // distance within the tolerance
  int spikes = 0;
  measure::Spike spike;  // the first spike
  int spike_line = 0;
  int stops = 0;     // records or box that stop plain LaTeX
  std::string stop;  // the first of them
  int gaps = 0;      // segments drawn with too few dots
  int gap_line = 0;
  bool passes(const Conditions& c) const {
    return fits && near && spikes == 0 && stops == 0 && (!c.plain || gaps == 0);
  }
};

/// The data points as zarn reads them from the point file.
struct Data {
  measure::PointSet points;
};

/// Judges the placement of `drawing`. With `exact` the distance is the
/// largest over every data point and every drawn curve; without, the
/// first failing condition ends the judgement and the distance of each
/// point is taken from the curves beside it, exactly only where those
/// lie beyond the tolerance, so that a plan judged near is near and one
/// judged far is far; the point at `far_point` is measured first, and is
/// set to the point that makes a plan far. Never fails.
Verdict judge(const dialogue::Drawing& drawing, const Placement& placement,
              const Data& data, const Conditions& conditions, bool exact,
              std::size_t* far_point = nullptr);

}  // namespace fit
