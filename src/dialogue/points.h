// Intake of the point file: the count, the pairs and the range report.
#pragma once

#include <cstdint>

namespace dialogue {

/// Reads `npts` and the pairs x(i), y(i) from unit 1 and reports the count
/// and ranges on unit 6. Returns false after writing the message of a count
/// below 2 or above nmax (the run then ends); read failures end the run
/// through the failure report.
bool read_points(std::int32_t& npts, double x[], double y[]);

}  // namespace dialogue
