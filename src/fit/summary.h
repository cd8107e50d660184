// What zarn-fit tells: the summary on standard output, one fact a line,
// and the message of a plan that fails.
#pragma once

#include <string>
#include <vector>

#include "datafile/data_set.h"
#include "fit/goal.h"
#include "fit/search.h"

namespace fit {

/// The names of the four files of NAME.
struct Names {
  std::string dat, tex, replies, figure;
};
Names names_of(const std::string& name);

/// How the data were smoothed, beside the data set's own figures: the
/// cross-validated lambda and the power of two it was raised by until a
/// plan passed (0: not raised).
struct Raised {
  double from = 0.0;
  int power = 0;
};

/// The summary lines: plan, distance and tolerance, the smoothing's
/// lambda and residuals when the data were smoothed (in the data's units
/// and in mm as placed), placement, box, the files, and the commands that
/// check and preview the picture.
///   "plan: option 12, 12 segments\n..."
std::string summarize(const Plan& plan, const Goal& goal,
                      const datafile::DataSet& data, const Names& n,
                      const Raised& raised = {});

/// One curve of a figure of several, for the summary.
struct CurveReport {
  const Plan* plan = nullptr;
  const datafile::DataSet* data = nullptr;
  std::string source;  // the data file's name
  std::string column;  // the y column's name, or "column N"
  Names names;
  Raised raised;
};

/// The summary of a figure of several curves: a line for each (its data,
/// plan, distance and smoothing), then the tolerance, the shared
/// placement, the box that holds every picture, the files, the commands
/// that check each picture, and the preview of the figure.
///   "curve 1 (a.csv, volt): option 4, 4 segments; largest distance ...\n"
std::string summarize_curves(const std::vector<CurveReport>& curves,
                             const Goal& goal, const Names& figure);

/// How often y turns between neighbouring points (the sign of the step
/// changes; steps of zero are passed over).  {0, 1, 0, 1} -> 2
int count_turns(const measure::PointSet& points);

/// What fails in the plan and by how much, as one line without an end,
/// with a hint to smooth when the points turn too often for any plan;
/// empty when it meets every condition.
std::string explain_failure(const Plan& plan, const Goal& goal, int turns,
                            int points);

}  // namespace fit
