// The data points of a figure as small open circles.
#pragma once

#include <string>
#include <vector>

namespace figure {

/// One \put of a \circle of `diameter` picture units a point, at the placed
/// x[i], y[i] (the shorter list decides the count). Never fails.
///   point_marks({1, 2.5}, {0, -1}, 1.2) ->
///   "\put(1,0){\circle{1.2}}\n\put(2.5,-1){\circle{1.2}}\n"
std::string point_marks(const std::vector<double>& x,
                        const std::vector<double>& y, double diameter);

}  // namespace figure
