#include "datafile/thin.h"

#include <cstdint>

namespace datafile {

std::vector<std::size_t> thinned(std::size_t n, std::size_t keep) {
  std::vector<std::size_t> indices;
  if (keep >= n) {
    for (std::size_t i = 0; i < n; ++i) indices.push_back(i);
    return indices;
  }
  // keep <= n, so neighbouring positions lie at least 1 apart and the
  // rounded indices rise strictly. The products stay far below 2^64.
  const std::uint64_t span = n - 1;
  const std::uint64_t steps = keep - 1;
  for (std::uint64_t k = 0; k < keep; ++k) {
    indices.push_back(
        static_cast<std::size_t>((2 * k * span + steps) / (2 * steps)));
  }
  return indices;
}

}  // namespace datafile
