#include "check/advice.h"

namespace check {

// Options 0 and 1 cut at the curve's own turns: more segments means an
// option n, or data smoothed so that fewer turns are found.
std::string more_segments(const RepliedOption& plan) {
  if (!plan.known) return "choose more segments, or let zarn-fit choose them";
  if (plan.iopt <= 1) {
    return "choose an option n with more segments than option " +
           std::to_string(plan.iopt) +
           " gives, or smooth the data: zarn-fit --smooth";
  }
  return "choose a larger n than " + std::to_string(plan.iopt) +
         ", or let zarn-fit choose";
}

std::string fewer_segments(const RepliedOption& plan) {
  if (!plan.known) return "choose fewer segments";
  if (plan.iopt <= 1) {
    return "choose an option n with fewer segments than option " +
           std::to_string(plan.iopt) + " gives";
  }
  return "choose a smaller n than " + std::to_string(plan.iopt);
}

}  // namespace check
