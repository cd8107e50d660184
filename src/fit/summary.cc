/*
 * Turns finished plans into the text the user reads: a summary of one curve or of several, and one
 * line saying why a plan fails. Everything here only reads the plan, its verdict and the goal, and
 * returns strings; printing is left to the caller. Both summaries share the small helpers that
 * word a plan, its distances, its smoothing and its placement, so the two forms stay alike. The
 * failure text takes the turn count as an argument, so the caller counts the turns of the points
 * first.
 */
#include "fit/summary.h"

#include <cmath>
#include <cstdio>

#include "tool/format_number.h"

namespace fit {
namespace {

// A distance in units, with its length at the unit length.
std::string distance(double units, const tex::Length& unitlength) {
  return tool::format_units(units, unitlength.number, unitlength.unit);
}

// The smoothing's line of a smoothed data set, or "".
// y residuals of the data in mm as the plan places them.
double placed_mm(double y, const Plan& plan, const Goal& goal) {
  // Data value times the y multiplier gives units; the unit length in sp divided by 65536 is
  // points, by 72.27 inches, times 25.4 millimetres. With a multiplier of 10 and a unit length of
  // 65536 sp (1pt), a residual of 2 is 20 units, or about 7.03mm.
  return std::fabs(y * plan.placement.settings.ymult) *
         static_cast<double>(goal.unitlength.sp) / 65536.0 / 72.27 * 25.4;
}

std::string smoothing_of(const datafile::DataSet& data, const Plan& plan,
                         const Goal& goal, const Raised& raised) {
  // The empty string lets one caller append the result unconditionally and the other leave out its
  // "curve N" prefix.
  if (!data.smoothed) return "";
  char line[320];
  std::string how;
  if (raised.power > 0) {
    std::snprintf(line, sizeof line,
                  ", 2^%d times the cross-validated %.6g, the least that "
                  "gives a plan that passes",
                  raised.power, raised.from);
    // Copied out of `line` because the next snprintf writes to that same buffer while it reads
    // this text.
    how = line;
  }
  std::snprintf(line, sizeof line,
                "smoothing: lambda %.6g%s; the %zu rows lie %.6g (RMS, "
                "%.3gmm) and at most %.6g (%.3gmm) from the smoothed curve\n",
                data.lambda, how.c_str(), data.rows, data.rms,
                placed_mm(data.rms, plan, goal), data.largest,
                placed_mm(data.largest, plan, goal));
  return line;
}

// Reads through plan.drawing, so the plan must hold a drawing even when it fails.
std::string plan_of(const Plan& plan) {
  return "option " + std::to_string(plan.option) + ", " +
         std::to_string(plan.drawing->nseg) +
         (plan.drawing->nseg == 1 ? " segment" : " segments");
}

std::string degrees(double radians) {
  return tool::format_number(radians * 180.0 / 3.141592653589793, 1);
}

// Both ways: from the data to the curve and from the curve to the data.
std::string distances_of(const Verdict& v, const tex::Length& unitlength) {
  if (!v.measured) return "none measured";
  return "data to curve " + distance(v.distance, unitlength) +
         ", curve to data " + distance(v.departure, unitlength);
}

// One way's largest distance against the tolerance.
std::string against(double units, const Goal& goal, const char* it) {
  // A distance equal to the tolerance counts as within it. With a tolerance of 2 units, 2.5 is
  // reported as 0.5 beyond. `it` is the wording for the tolerance, so a second call in one
  // sentence can say just "it".
  const double over = units - goal.conditions.tolerance;
  return distance(units, goal.unitlength) + ", " +
         (over > 0 ? distance(over, goal.unitlength) + " beyond " + it
                   : "within " + std::string(it));
}

// Prints the replies' texts, not their doubles, so the digits shown are those that go into the
// replies file.
std::string placement_of(const Placement& p) {
  return "multipliers: " + p.xmult.text + " " + p.ymult.text + ", angle " +
         p.angle.text + ", shift " + p.shift.text + "\n";
}

}  // namespace

// The "-figure" suffix keeps the figure apart from the picture it inputs: "a" gives a.tex for the
// picture and a-figure.tex for the figure.
Names names_of(const std::string& name) {
  return {name + ".dat", name + ".tex", name + ".replies",
          name + "-figure.tex"};
}

std::string summarize(const Plan& plan, const Goal& goal,
                      const datafile::DataSet& data, const Names& n,
                      const Raised& raised) {
  const Placement& p = plan.placement;
  std::string s = "plan: " + plan_of(plan) + "\n";
  s += "largest distances: " + distances_of(plan.verdict, goal.unitlength) +
       ", tolerance " + goal.tolerance.text + "\n";
  // No line end is added here: the smoothing line brings its own, and unsmoothed data add nothing
  // at all.
  s += smoothing_of(data, plan, goal, raised);
  s += placement_of(p);
  s += "box: " + p.box.line() + " at \\unitlength " + goal.unitlength.text +
       "\n";
  s += "written: " + n.dat + " " + n.tex + " " + n.replies + " " + n.figure +
       "\n";
  s += "check: zarn-check --replies " + n.replies + " --unitlength " +
       goal.unitlength.text + " " + n.tex + "\n";
  s += "preview: zarn-preview --replies " + n.replies + " " + n.tex + "\n";
  return s;
}

std::string summarize_curves(const std::vector<CurveReport>& curves,
                             const Goal& goal, const Names& figure) {
  std::string s, written, check;
  tex::Box box;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const CurveReport& c = curves[i];
    // Curves are numbered from 1, as main numbers their files: curve 2 belongs to NAME-2.tex.
    s += "curve " + std::to_string(i + 1) + " (" + c.source + ", " + c.column +
         "): " + plan_of(*c.plan) + "; largest distances: " +
         distances_of(c.plan->verdict, goal.unitlength) + "\n";
    const std::string smoothing =
        smoothing_of(*c.data, *c.plan, goal, c.raised);
    if (!smoothing.empty())
      s += "curve " + std::to_string(i + 1) + " " + smoothing;
    const tex::Box& b = c.plan->placement.box;
    // An empty box has no corners to add. For the others two opposite corners are enough: x from 0
    // to 10 and x from 5 to 20 join to 0 to 20.
    if (!b.empty()) {
      box.add(static_cast<double>(b.x.lo), static_cast<double>(b.y.lo));
      box.add(static_cast<double>(b.x.hi), static_cast<double>(b.y.hi));
    }
    written += c.names.dat + " " + c.names.tex + " " + c.names.replies + " ";
    check += "check: zarn-check --replies " + c.names.replies +
             " --unitlength " + goal.unitlength.text + " " + c.names.tex + "\n";
  }
  s += "tolerance: " + goal.tolerance.text + "\n";
  // The first curve's placement is printed for the whole figure, so `curves` must hold at least
  // one entry.
  s += placement_of(curves.front().plan->placement);
  s += "box: " + box.line() + " at \\unitlength " + goal.unitlength.text + "\n";
  s += "written: " + written + figure.figure + "\n";
  s += check;
  s += "preview: zarn-preview " + figure.figure + "\n";
  return s;
}

int count_turns(const measure::PointSet& points) {
  int n = 0, last = 0;
  for (std::int32_t i = 1; i < points.npts; ++i) {
    const double step = points.y[i] - points.y[i - 1];
    const int sign = step > 0 ? 1 : step < 0 ? -1 : 0;
    // A flat step leaves `last` alone, so a plateau between a rise and a fall still counts as one
    // turn: {0, 1, 1, 0} gives steps +, 0, - and the result 1.
    if (sign == 0) continue;
    if (last != 0 && sign != last) ++n;
    last = sign;
  }
  return n;
}

std::string explain_failure(const Plan& plan, const Goal& goal, int turns,
                            int points) {
  const Verdict& v = plan.verdict;
  const Conditions& c = goal.conditions;
  // The caller takes an empty result as success and any other text as a reason for the exit status
  // of an unmet goal, so this test must agree with what the search accepts.
  if (v.passes(c)) return "";
  std::string why;
  const auto join = [&](const std::string& text) {
    why += (why.empty() ? "" : "; ") + text;
  };
  if (!v.fits) join("its picture does not fit --size " + goal.size);
  if (v.measured) {
    join("its largest distances are " +
         against(v.distance, goal,
                 ("the tolerance " + goal.tolerance.text).c_str()) +
         ", from the data to the curve, and " +
         against(v.departure, goal, "it") + ", from the curve to the data");
  } else {
    join("it draws no curve to measure");
  }
  if (v.corners > 0) {
    join(std::to_string(v.corners) +
         (v.corners == 1 ? " join turns" : " joins turn") +
         " where the data do not, the first on line " +
         std::to_string(v.corner_line) + ": its legs turn " +
         degrees(v.corner.turn) + " degrees, the data " +
         degrees(v.corner.data_turn));
  }
  if (v.retraces > 0) {
    join(std::to_string(v.retraces) +
         (v.retraces == 1 ? " segment runs" : " segments run") +
         " back along x, drawing a stretch twice, the first on line " +
         std::to_string(v.retrace_line) + " by " +
         distance(v.retrace, goal.unitlength));
  }
  if (v.stops > 0) {
    join("plain LaTeX stops on it at " + goal.unitlength.text + " (" +
         std::to_string(v.stops) + (v.stops == 1 ? " place" : " places") +
         ", the first " + v.stop + ")");
  }
  // Too few dots are a reason only when the goal asks for plain LaTeX; otherwise the gaps go
  // unmentioned.
  if (c.plain && v.gaps > 0) {
    join(std::to_string(v.gaps) + (v.gaps == 1 ? " segment" : " segments") +
         " drawn by plain LaTeX with too few dots, the first on line " +
         std::to_string(v.gap_line));
  }
  // At most one hint follows the reasons, and the order decides which: noise comes before
  // distance, since noisy data are usually far off too, and corners come last.
  const bool far = v.measured && v.farther() > c.tolerance;
  // A turn every few points is noise more than curve: no segments follow
  // it within the tolerance both ways.
  if (turns >= 10 && turns * 10 >= points) {
    // Both limits must hold. 12 turns in 100 points pass (120 >= 100), 12 in 200 do not (120 <
    // 200), and 3 turns in 10 points are too few to call noise.
    why += "; the data look noisy (y turns " + std::to_string(turns) +
           " times in " + std::to_string(points) + " points): try --smooth";
  } else if (far) {
    // Without noise, what no plan follows is a corner that no tangents
    // follow, or a tolerance finer than the picture's fields.
    why +=
        "; no plan of up to 2000 segments stays that near both ways: allow "
        "a larger --tolerance, or round sharp corners with --smooth=LAMBDA "
        "(a larger LAMBDA rounds more)";
  } else if (v.corners > 0) {
    // The fields' tenths of a unit turn short legs: finer units turn them
    // less.
    why += "; a smaller --unitlength rounds the legs' ends less";
  }
  return "option " + std::to_string(plan.option) + " (" +
         std::to_string(plan.drawing->nseg) + " segments), the best plan " +
         "found, fails: " + why;
}

}  // namespace fit
