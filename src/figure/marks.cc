/*
 * Builds the picture code of the data points; what follows the coordinates is the same for every
 * point, so it is formatted once before the loop.
 */
#include "figure/marks.h"

#include <algorithm>

#include "figure/coordinate.h"

namespace figure {

std::string point_marks(const std::vector<double>& x,
                        const std::vector<double>& y, double diameter) {
  std::string code;
  std::string circle = "){\\circle{" + format_coordinate(diameter) + "}}\n";
  std::size_t n = std::min(x.size(), y.size());
  for (std::size_t i = 0; i < n; ++i) {
    code += "\\put(" + format_coordinate(x[i]) + "," + format_coordinate(y[i]) +
            circle;
  }
  return code;
}

}  // namespace figure
