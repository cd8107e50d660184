// The marker file: a temporary file in the working directory that collects
// the circle markers while the picture file is written.
#pragma once

namespace dialogue {

/// Creates the marker file as unit 3, exclusively, so that no existing file
/// (nor a link planted under the name) is ever opened as it: "zarn88.txt"
/// when that name is free, else "zarn88-<pid>.txt" or "zarn88-<pid>-<k>.txt".
/// It is the run's own: closing the unit, at whatever end, removes it while
/// its name still refers to it. Any failure other than a taken name ends the
/// run with the failure report.
void open_marker_file();

}  // namespace dialogue
