#include "fit/figure.h"

namespace fit {

std::string compose_figure(const std::string& unitlength, const FigureBox& box,
                           const std::string& axes,
                           const std::vector<std::string>& pictures,
                           const std::string& points) {
  std::string text =
      "\\setlength{\\unitlength}{" + unitlength + "}%\n" + "\\begin{picture}(" +
      std::to_string(box.width) + "," + std::to_string(box.height) + ")(" +
      std::to_string(box.x0) + "," + std::to_string(box.y0) + ")%\n" + axes;
  for (const std::string& p : pictures) text += p;
  return text + points + "\\end{picture}%\n";
}

}  // namespace fit
