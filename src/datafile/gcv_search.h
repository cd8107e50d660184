// The search for the smoothing parameter by generalised cross-validation.
// Internal to the smoothing.
#pragma once

#include "datafile/spline_filter.h"

namespace datafile {

/// The lambda, on the scaled x, whose curve through `rows` (3 or more,
/// stride 1) has the least generalised cross-validation score: a scan in
/// decades on a sample of the rows, its least score followed up through
/// samples four times larger to all the rows and refined at each on a
/// ladder of fifths of a decade, then confirmed against eight lambdas
/// across the range on all rows. `narrow`, a spacing of the scaled rows
/// that few are narrower than, sets the least lambda searched where the
/// rows cluster. Time linear in the rows, about two passes of eight
/// lambdas over them; no memory a row.
double cross_validated(const FilterRows& rows, double narrow);

}  // namespace datafile
