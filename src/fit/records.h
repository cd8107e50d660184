// The records of a picture file as zarn writes them, built in memory for
// the checks: the placed fields of every curve and marker.
#pragma once

#include <cstdint>

#include "dialogue/drawing.h"
#include "picture/format.h"
#include "picture/placement.h"
#include "tex/picture_file.h"

namespace fit {

/// The diameter of zarn's marker discs, as a marker record holds it (in
/// ten-thousandths of a unit): 40000.
constexpr std::int64_t kMarkerDiameter = picture::kMarkerDiameter * 10000;
/// Their radius in units (2) and in tenths of a unit, as the coordinate
/// fields count (20).
constexpr double kMarkerRadius = picture::kMarkerDiameter / 2.0;
constexpr std::int64_t kMarkerRadiusTenths = picture::kMarkerDiameter * 10 / 2;

/// The F8.1 field of v as zarn writes it, read as zarn-check reads it;
/// never fails.  coordinate(-0.55) -> -6 tenths, minus;
/// coordinate(1e9) -> asterisks
tex::Coordinate coordinate(double v);

/// The same, always from the field's text: the general way beside the
/// short one that coordinate takes where the value alone decides.
tex::Coordinate coordinate_of_field(double v);

/// The curve records (a collapsed one not drawn) and, when `markers`, the
/// marker records of the drawing placed with `settings`, with the lines
/// they take in the picture file, into `records` (its room kept for the
/// next plan); never fails.
void build_records(const dialogue::Drawing& drawing,
                   const picture::Settings& settings,
                   const picture::Rotation& rotation, bool markers,
                   tex::Picture& records);

}  // namespace fit
