// The choice of plan: among option 0, option 1 and n = 2 to 2000 segments,
// the one with the fewest segments whose picture meets every condition.
#pragma once

#include <cstdint>
#include <memory>

#include "dialogue/drawing.h"
#include "fit/conditions.h"
#include "fit/goal.h"
#include "fit/sizing.h"

namespace fit {

/// A plan, its segments, their placement and how it fares.
struct Plan {
  std::int32_t option = 0;
  std::unique_ptr<dialogue::Drawing> drawing;
  Placement placement;
  Verdict verdict;  // exact (see judge)
  int judged = 0;   // the plans choose_plan judged to find it
};

/// The plan of `goal.option`, or the passing plan of fewest segments
/// (option 0 before option 1 before n at equal counts); when none passes,
/// the best of a spread of plans: nothing that stops LaTeX first, then the
/// smaller larger distance of the two ways (by more than the measure's
/// error). The search judges each plan
/// only as far as it fails, first where the plan before failed, and the
/// spread only as far as a plan loses; with goal.full_search every plan is
/// judged whole, and the choice is the same. Never fails.
Plan choose_plan(const dialogue::Sampling& sampling, const Data& data,
                 const Goal& goal);

}  // namespace fit
