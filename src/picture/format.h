// The fixed parts of the picture file that zarn writes, shared by its
// writer (wrpic) and the reader of zarn-check: the record layouts, the
// texts that never vary, and the most segments a file holds.
#pragma once

#include <cstddef>
#include <string_view>

#include "curve/spline.h"

namespace picture {

/// The record layouts of the picture file and the marker file (a failure
/// report names the one under way).
constexpr const char* kSegmentTableLayout =
    "('% Qbezier triplets in physical coordinates before',"
    "' rotating and shifting',/,"
    "'% Bezier',8X,'Ax',8X,'Ay',8X,'Bx',8X,'By',8X,'Cx',8X,'Cy',/,"
    "('% ',I6,6F10.4))";
constexpr const char* kDateLineLayout =
    "('% ',A,'/',A,'/',A,2X,A,':',A,':',A,2X,A)";
constexpr const char* kSettingsLineLayout =
    "('% zarn multipliers',2F9.2,', rotation',F9.2,', shift',F9.2)";
constexpr const char* kCurveLayout = "('\\qbezier',3('(',F8.1,',',F8.1,' )'))";
constexpr const char* kCollapsedCurveLayout =
    "('%qbezier',3('(',F8.1,',',F8.1,' )'))";
constexpr const char* kMarkerLineLayout =
    "('\\put(',F8.1,',',F8.1,'){\\circle*{4}}')";

/// The fixed fields of the segment table's rows and of the points of the
/// curves and markers, as their layouts state them.
constexpr int kTableFieldWidth = 10, kTableFieldDecimals = 4;
constexpr int kPointFieldWidth = 8, kPointFieldDecimals = 1;
static_assert(std::string_view(kSegmentTableLayout).find("('% ',I6,6F10.4))") ==
                      std::string_view(kSegmentTableLayout).size() - 17 &&
                  std::string_view(kCurveLayout).find("F8.1,',',F8.1") !=
                      std::string_view::npos &&
                  std::string_view(kMarkerLineLayout).find("F8.1,',',F8.1") !=
                      std::string_view::npos,
              "the fields of the table and of the points are these");

/// The diameter of the marker discs in picture units, as kMarkerLineLayout
/// writes it.
constexpr int kMarkerDiameter = 4;
static_assert(
    [] {
      const std::string_view layout(kMarkerLineLayout);
      const std::size_t at = layout.find("\\circle*{") + 9;
      return layout[at] == '0' + kMarkerDiameter && layout[at + 1] == '}';
    }(),
    "kMarkerDiameter is the diameter that kMarkerLineLayout writes");

/// The two heading records of the segment table, as kSegmentTableLayout
/// writes them.
constexpr std::string_view kTableHeading =
    "% Qbezier triplets in physical coordinates before rotating and shifting";
constexpr std::string_view kColumnHeading =
    "% Bezier        Ax        Ay        Bx        By        Cx        Cy";
/// The comment between the last curve and the first marker.
constexpr std::string_view kMarkersComment = "% Circles to delimit qbeziers";

/// Where the records of a picture file of nseg segments lie, numbered from
/// 1 as the writer writes them: the two headings and a row a segment of
/// the table, the date line, the settings line, a curve a segment, the
/// markers' comment, then nseg + 1 markers.
///   picture_lines(1) -> {date 4, settings 5, curves 6, comment 7, markers 8}
struct PictureLines {
  int date, settings, first_curve, markers_comment, first_marker;
};
constexpr PictureLines picture_lines(int nseg) {
  constexpr int kHeadings = 2;  // kTableHeading, kColumnHeading
  const int date = kHeadings + nseg + 1;
  return {date, date + 1, date + 2, date + 2 + nseg, date + 3 + nseg};
}

/// The most segments a picture holds: one per step of the sampling grid.
constexpr int kMostSegments = curve::ngrid - 1;

}  // namespace picture
