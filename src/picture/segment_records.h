// The records of one segment: its curve on the picture file and its markers
// on the marker file.
#pragma once

#include <cstddef>

namespace picture {

/// Writes the segments of a picture in turn: for each, the curve record of
/// its placed values pxy (start x, y, control x, y, end x, y) on unit 2, as
/// a comment when it shows one point (collapsed), then the marker of its
/// start point on unit 3 and, when `last`, the marker of its end point.
/// The three write statements, with their records and failure reports, as
/// write_segment_by_statements makes them, each point converted once: the
/// markers take the text of the curve's fields, and a segment that starts
/// where the one before ended (place gives both the same values) the text
/// of that point.
class SegmentWriter {
 public:
  void write(const double pxy[6], bool last);

 private:
  static constexpr std::size_t kWidth = 8;  // of a point's fields
  static constexpr std::size_t kSlack = 16;
  char text_[6 * kWidth + kSlack];  // the fields of the last curve
  double end_[2] = {};              // its end point
  bool any_ = false;
};

/// The records of one segment by the write statements alone, each
/// converting its values.
void write_segment_by_statements(const double pxy[6], bool last);

}  // namespace picture
