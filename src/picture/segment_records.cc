/*
 * Turns a segment's six placed values into a curve record on one unit and its markers on another.
 * SegmentWriter keeps the last end point and its text between calls, so consecutive segments save
 * two conversions; the plain function keeps no state.
 */
#include "picture/segment_records.h"

#include <cstddef>
#include <cstring>

#include "picture/collapsed.h"
#include "picture/format.h"
#include "textio/fields.h"
#include "textio/layout.h"
#include "textio/units.h"
#include "textio/write.h"

namespace picture {
namespace {

using textio::kMarker;
using textio::kOutput;

const textio::Layout kCurve(kCurveLayout);
const textio::Layout kCollapsedCurve(kCollapsedCurveLayout);
const textio::Layout kMarkerLine(kMarkerLineLayout);

}  // namespace

// The marker's fields are F8.1, as the curve's: a marker takes the text of
// a point of the curve. The collapsed curve's fields are the curve's.
void SegmentWriter::write(const double pxy[6], bool last) {
  static_assert(kWidth == std::size_t{kPointFieldWidth}, "a point's fields");
  std::size_t k = 0;
  // Bytes are compared, not values: 0.0 after -0.0 counts as different and is converted anew.
  if (any_ && std::memcmp(pxy, end_, sizeof end_) == 0) {
    // Bytes 32 to 47 must move to the front before the loop overwrites them.
    std::memcpy(text_, text_ + 4 * kWidth, 2 * kWidth);
    k = 2;
  }
  for (; k < 6; ++k) {
    textio::fixed(pxy[k], kPointFieldWidth, kPointFieldDecimals,
                  text_ + k * kWidth);
  }
  std::memcpy(end_, pxy + 4, sizeof end_);
  any_ = true;
  textio::write_fields(
      kOutput, collapsed_fields(text_) ? kCollapsedCurve : kCurve, text_);
  textio::write_fields(kMarker, kMarkerLine, text_);
  if (last) textio::write_fields(kMarker, kMarkerLine, text_ + 4 * kWidth);
}

void write_segment_by_statements(const double pxy[6], bool last) {
  textio::write(kOutput, collapsed(pxy) ? kCollapsedCurve : kCurve, pxy[0],
                pxy[1], pxy[2], pxy[3], pxy[4], pxy[5]);
  textio::write(kMarker, kMarkerLine, pxy[0], pxy[1]);
  // Each start is marked above, so n segments give n + 1 markers.
  if (last) textio::write(kMarker, kMarkerLine, pxy[4], pxy[5]);
}

}  // namespace picture
