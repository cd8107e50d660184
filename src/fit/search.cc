#include "fit/search.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "picture/format.h"

namespace fit {
namespace {

using picture::kMostSegments;

// Cuts, places and judges plan `option` into p, whose drawing it makes
// when p has none.
void make_plan(std::int32_t option, const dialogue::Sampling& sampling,
               const Data& data, const Extents* extents, const Goal& goal,
               bool exact, Plan& p, Hints* hints = nullptr,
               double stray_limit = HUGE_VAL) {
  p.option = option;
  // Not value-initialised: cut fills what is read.
  if (!p.drawing) p.drawing.reset(new dialogue::Drawing);
  dialogue::cut(option, sampling, *p.drawing);
  if (goal.at != nullptr) {
    place_at(*p.drawing, *goal.at, goal.markers, exact, p.placement);
  } else {
    fit_size(*p.drawing, goal.angle, goal.frame, goal.markers, exact,
             p.placement, extents);
  }
  p.verdict = judge(*p.drawing, p.placement, data, goal.conditions, exact,
                    hints, stray_limit);
}

// A plan that fails, but fits and draws what LaTeX draws.
bool sound(const Verdict& v, const Conditions& c) {
  return v.fits && v.measured && v.stops == 0 && (!c.plain || v.gaps == 0);
}

// Of two plans judged exactly, whether a is the better where both fail:
// sound before not, then nearer both ways by more than the measure's error.
bool better(const Plan& a, const Plan& b, const Conditions& c) {
  if (sound(a.verdict, c) != sound(b.verdict, c)) return sound(a.verdict, c);
  if (a.verdict.measured != b.verdict.measured) return a.verdict.measured;
  return a.verdict.farther() < b.verdict.farther() - measure::kDepartureError;
}

}  // namespace

Plan choose_plan(const dialogue::Sampling& sampling, const Data& data,
                 const Goal& goal) {
  int plans = 0;
  Plan p;
  // The data's extent, the same for every plan: its proportions are those
  // that every plan's multipliers keep.
  const Extents data_extent = points_extent(data.points);
  const Extents* extents = data.points.npts >= 2 ? &data_extent : nullptr;
  if (goal.option >= 0) {
    ++plans;
    make_plan(goal.option, sampling, data, extents, goal, true, p);
    p.judged = plans;
    return p;
  }
  // The segment counts of options 0 and 1 place them among the n's.
  std::vector<std::pair<std::int32_t, std::int32_t>> order;  // nseg, option
  {
    std::unique_ptr<dialogue::Drawing> d(new dialogue::Drawing);
    for (std::int32_t option : {0, 1}) {
      dialogue::cut(option, sampling, *d);
      order.emplace_back(d->nseg, option);
    }
  }
  for (std::int32_t n = 2; n <= kMostSegments; ++n) order.emplace_back(n, n);
  std::stable_sort(
      order.begin(), order.end(),
      [](const auto& a, const auto& b) { return a.first < b.first; });
  Hints hints;
  for (const auto& [nseg, option] : order) {
    ++plans;
    if (goal.full_search) {
      make_plan(option, sampling, data, extents, goal, true, p);
      if (!p.verdict.passes(goal.conditions)) continue;
      p.judged = plans;
      return p;
    }
    make_plan(option, sampling, data, extents, goal, false, p, &hints);
    if (p.verdict.passes(goal.conditions)) {
      // Judged again whole, on the box the records themselves give.
      make_plan(option, sampling, data, extents, goal, true, p);
      if (p.verdict.passes(goal.conditions)) {
        p.judged = plans;
        return p;
      }
    }
  }
  // None passes: the best of options 0 and 1 and of n doubling to 2000.
  std::vector<std::int32_t> spread = {0, 1};
  for (std::int32_t n = 2; n < kMostSegments; n *= 2) spread.push_back(n);
  spread.push_back(kMostSegments);
  Plan best;
  const Conditions& c = goal.conditions;
  for (std::int32_t option : spread) {
    ++plans;
    // Where a plan cannot be the better for being sound alone, it is only
    // so when nearer both ways than the best: its curve is followed only
    // until it strays as far, to within what the measure can tell apart
    // (a plan as near as the best, to that, does not displace it).
    const double limit =
        best.drawing && best.verdict.measured && !goal.full_search
            ? best.verdict.farther() - measure::kDepartureError
            : HUGE_VAL;
    make_plan(option, sampling, data, extents, goal, true, p, nullptr, limit);
    if (p.verdict.departure > limit) {
      // Measured only that far: the best stays, unless this one is sound
      // and the best not.
      if (!sound(p.verdict, c) || sound(best.verdict, c)) continue;
      p.verdict = judge(*p.drawing, p.placement, data, c, true);
    }
    if (!best.drawing || better(p, best, c)) std::swap(p, best);
  }
  best.judged = plans;
  return best;
}

}  // namespace fit
