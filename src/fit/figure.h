// NAME-figure.tex: the figure that a document inputs, around the picture
// file.
#pragma once

#include <string>

#include "fit/sizing.h"
#include "tex/box.h"

namespace fit {

/// The figure of the picture file `picture_name` at `unitlength` (as
/// given): a picture environment of the whole frame, the picture box's
/// left edge and bottom at the free room's, the picture commands `axes`
/// before the \input and `points` after it; never fails.
///   compose_figure("1mm", "g.tex", {100, 62}, box (0,-31), "", "") ->
///   "\setlength{\unitlength}{1mm}%\n\begin{picture}(100,62)(0,-31)%\n"
///   "\input{g.tex}%\n\end{picture}%\n"
std::string compose_figure(const std::string& unitlength,
                           const std::string& picture_name, const Frame& frame,
                           const tex::Box& box, const std::string& axes,
                           const std::string& points);

}  // namespace fit
