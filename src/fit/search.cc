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
               const Data& data, const Goal& goal, bool exact, Plan& p,
               Hints* hints = nullptr) {
  p.option = option;
  // Not value-initialised: cut fills what is read.
  if (!p.drawing) p.drawing.reset(new dialogue::Drawing);
  dialogue::cut(option, sampling, *p.drawing);
  p.placement =
      goal.at != nullptr
          ? placed_at(*p.drawing, *goal.at, goal.markers)
          : fit_size(*p.drawing, goal.angle, goal.frame, goal.markers, exact);
  p.verdict =
      judge(*p.drawing, p.placement, data, goal.conditions, exact, hints);
}

// Of two plans judged exactly, whether a is the better where both fail.
bool better(const Plan& a, const Plan& b, const Conditions& c) {
  const auto sound = [&](const Verdict& v) {
    return v.fits && v.measured && v.stops == 0 && (!c.plain || v.gaps == 0);
  };
  if (sound(a.verdict) != sound(b.verdict)) return sound(a.verdict);
  if (a.verdict.measured != b.verdict.measured) return a.verdict.measured;
  return a.verdict.farther() < b.verdict.farther();
}

}  // namespace

Plan choose_plan(const dialogue::Sampling& sampling, const Data& data,
                 const Goal& goal) {
  int plans = 0;
  Plan p;
  if (goal.option >= 0) {
    ++plans;
    make_plan(goal.option, sampling, data, goal, true, p);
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
    make_plan(option, sampling, data, goal, false, p, &hints);
    if (p.verdict.passes(goal.conditions)) {
      // Judged again whole, on the box the records themselves give.
      make_plan(option, sampling, data, goal, true, p);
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
  for (std::int32_t option : spread) {
    ++plans;
    make_plan(option, sampling, data, goal, true, p);
    if (!best.drawing || better(p, best, goal.conditions)) std::swap(p, best);
  }
  best.judged = plans;
  return best;
}

}  // namespace fit
