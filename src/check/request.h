// What zarn-check is asked to check: the options and the data, as the
// report's parts take them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "check/advice.h"
#include "measure/data_points.h"
#include "measure/distance.h"
#include "picture/placement.h"
#include "tex/length.h"
#include "tex/limits.h"

namespace check {

/// What to check beyond the box and the spikes.
struct Request {
  std::string name;  // the picture file as the user named it
  bool tex = false;  // --unitlength given: plain LaTeX's limits
  tex::Length unitlength;
  bool pict2e = false;  // --pict2e: as pict2e draws, not plain LaTeX
  bool thick = false;   // --thick
  std::int64_t qbeziermax = 500;
  RepliedOption plan;  // from --replies: the advice follows it

  bool points = false;  // --points given
  std::string points_name;
  const measure::PointSet* data = nullptr;
  std::vector<measure::Point> placed;  // the data points placed
  picture::Settings settings;          // how they were placed
  std::string placement;  // where the multipliers, angle, shift came from

  /// The document's settings that plain LaTeX draws with.
  tex::PlainLatex latex() const { return {unitlength.sp, thick, qbeziermax}; }
};

}  // namespace check
