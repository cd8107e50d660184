// The picture file of a plan, written by zarn's own picture writer.
#pragma once

#include <string>

#include "dialogue/drawing.h"
#include "fit/sizing.h"

namespace fit {

/// The picture file that zarn writes for the drawing placed as `placement`
/// from the point file `point_file` (its name as the replies give it),
/// dated now; with `markers` false its marker records are comments,
/// "%\put(...". False, with the reason in `error`, when the scratch files
/// it is written to cannot be made; a failed write ends the run through
/// the failure report.
bool picture_text(const dialogue::Drawing& drawing, const Placement& placement,
                  const std::string& point_file, bool markers,
                  std::string& text, std::string& error);

/// Marks each marker record of the picture file `text` as a comment.
///   "...% Circles to delimit qbeziers\n\put(..." ->
///   "...% Circles to delimit qbeziers\n%\put(..."
std::string commented_markers(const std::string& text);

}  // namespace fit
