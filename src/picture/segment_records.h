// The records of one segment: its curve on the picture file and its markers
// on the marker file.
#pragma once

namespace picture {

/// Writes the curve record of the placed values pxy (start x, y, control x,
/// y, end x, y) on unit 2, as a comment when it shows one point
/// (collapsed), then the marker of its start point on unit 3 and, when
/// `last`, the marker of its end point: the three write statements, with
/// their records and failure reports, each value converted once (the
/// markers take the text of the curve's fields).
void write_segment(const double pxy[6], bool last);

/// The same by the write statements alone, each converting its values.
void write_segment_by_statements(const double pxy[6], bool last);

}  // namespace picture
