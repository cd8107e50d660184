// NAME-figure.tex: the figure that a document inputs, around the picture
// files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fit {

/// The figure's picture environment: its size and lower left corner in
/// whole units.
struct FigureBox {
  std::int64_t width = 0, height = 0, x0 = 0, y0 = 0;
};

/// The figure at `unitlength` (as given): a picture environment of `box`,
/// the picture commands `axes` first, then `pictures` (each the lines that
/// input one picture file), then `points`; never fails.
///   compose_figure("1mm", {100, 62, 0, -31}, "", {"\\input{g.tex}%\n"}, "") ->
///   "\setlength{\unitlength}{1mm}%\n\begin{picture}(100,62)(0,-31)%\n"
///   "\input{g.tex}%\n\end{picture}%\n"
std::string compose_figure(const std::string& unitlength, const FigureBox& box,
                           const std::string& axes,
                           const std::vector<std::string>& pictures,
                           const std::string& points);

}  // namespace fit
