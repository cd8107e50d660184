// Intake of the point file: the count, the pairs and the range report.
#pragma once

#include <cstdint>

namespace dialogue {

/// Reads `npts` from unit 1 and, when it is 2 to nmax, the pairs x(i), y(i)
/// in one statement (a value left null reads as 0.0); false, with nothing
/// more read, for a count outside that range. Read failures end the run
/// through the failure report.
bool read_point_set(std::int32_t& npts, double x[], double y[]);

/// Reads `npts` and the pairs x(i), y(i) from unit 1 and reports the count
/// and ranges on unit 6. Returns false after writing the message of a count
/// below 2 or above nmax (the run then ends); read failures end the run
/// through the failure report.
bool read_points(std::int32_t& npts, double x[], double y[]);

}  // namespace dialogue
