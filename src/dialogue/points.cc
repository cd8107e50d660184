#include "dialogue/points.h"

#include "curve/breaks.h"
#include "textio/free_form.h"
#include "textio/units.h"
#include "textio/write.h"

namespace dialogue {
namespace {

const textio::Layout kText("(a)");
const textio::Layout kTooMany(
    "('Number of points',I8,' exceeds dimension',I8)");
const textio::Layout kPointsRead("(I8,' points read')");
const textio::Layout kRanges("('x range',1P,2E15.6,/,'y range',2E15.6)");

// Moves `lo` and `hi` outwards to v; strict tests keep the first of equals.
void widen(double v, double& lo, double& hi) {
  if (lo > v) lo = v;
  if (hi < v) hi = v;
}

}  // namespace

bool read_point_set(std::int32_t& npts, double x[], double y[]) {
  npts = 0;  // a count that receives no value counts as no points
  textio::read(textio::kInput, npts);
  if (npts < 2 || npts > curve::nmax) return false;
  textio::ListRead statement(textio::kInput);
  statement.pairs(x, y, npts, 0.0);  // a value left null reads as 0.0
  statement.end();
  return true;
}

bool read_points(std::int32_t& npts, double x[], double y[]) {
  if (!read_point_set(npts, x, y)) {
    if (npts < 2) {
      textio::write(textio::kStdout, kText, "Error.  Fewer than 2 points.");
    } else {
      textio::write(textio::kStdout, kTooMany, npts, std::int32_t{curve::nmax});
    }
    return false;
  }

  double xmin = 1.0e25, xmax = -1.0e25, ymin = 1.0e25, ymax = -1.0e25;
  for (std::int32_t i = 0; i < npts; ++i) {
    widen(x[i], xmin, xmax);
    widen(y[i], ymin, ymax);
  }
  textio::write(textio::kStdout, kPointsRead, npts);
  textio::write(textio::kStdout, kRanges, xmin, xmax, ymin, ymax);
  return true;
}

}  // namespace dialogue
