// Fewer points, chosen evenly from many.
#pragma once

#include <cstddef>
#include <vector>

namespace datafile {

/// The indices of `keep` (2 or more) of the points 0 to n - 1, chosen evenly
/// by index: round(k (n - 1) / (keep - 1)) for k = 0 to keep - 1, halves
/// rounded up, so the first and the last are always among them; all n
/// indices when keep >= n. Never fails.
///   thinned(5, 3) -> {0, 2, 4};  thinned(6, 3) -> {0, 3, 5}
///   thinned(3, 5) -> {0, 1, 2}
std::vector<std::size_t> thinned(std::size_t n, std::size_t keep);

}  // namespace datafile
