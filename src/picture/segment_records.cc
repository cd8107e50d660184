#include "picture/segment_records.h"

#include <cstddef>

#include "picture/collapsed.h"
#include "picture/format.h"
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

// The six fields of a curve, F8.1 each, one after the other, and the room
// that their statements read after them.
constexpr std::size_t kWidth = 8;
constexpr std::size_t kCurveFields = 6 * kWidth;
constexpr std::size_t kFieldSlack = 16;

}  // namespace

// The marker's fields are F8.1, as the curve's: a marker takes the text of
// a point of the curve. The collapsed curve's fields are the curve's.
void write_segment(const double pxy[6], bool last) {
  char text[kCurveFields + kFieldSlack];
  textio::detail::convert_fields(kCurve, pxy, text);
  textio::write_fields(kOutput,
                       collapsed_fields(text) ? kCollapsedCurve : kCurve, text);
  textio::write_fields(kMarker, kMarkerLine, text);
  if (last) textio::write_fields(kMarker, kMarkerLine, text + 4 * kWidth);
}

void write_segment_by_statements(const double pxy[6], bool last) {
  textio::write(kOutput, collapsed(pxy) ? kCollapsedCurve : kCurve, pxy[0],
                pxy[1], pxy[2], pxy[3], pxy[4], pxy[5]);
  textio::write(kMarker, kMarkerLine, pxy[0], pxy[1]);
  if (last) textio::write(kMarker, kMarkerLine, pxy[4], pxy[5]);
}

}  // namespace picture
