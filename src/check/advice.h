// The way out that a warning gives, after the plan of the run: how zarn cut
// the curve, where the replies tell it.
#pragma once

#include <cstdint>
#include <string>

namespace check {

/// The option of the run, where the replies tell it.
struct RepliedOption {
  bool known = false;
  std::int32_t iopt = 0;  // 0 or 1: at the curve's turns; n: n segments
};

/// Advice for more segments; never fails.
/// more_segments({true, 40}) -> "choose a larger n than 40, or let zarn-fit
/// choose"
std::string more_segments(const RepliedOption& plan);

/// Advice for fewer segments; never fails.
/// fewer_segments({true, 40}) -> "choose a smaller n than 40"
std::string fewer_segments(const RepliedOption& plan);

}  // namespace check
