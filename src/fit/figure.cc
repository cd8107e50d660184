#include "fit/figure.h"

namespace fit {

std::string compose_figure(const std::string& unitlength,
                           const std::string& picture_name, const Frame& frame,
                           const tex::Box& box, const std::string& axes,
                           const std::string& points) {
  // A box of nothing drawn stands at the origin, as its line says.
  const std::int64_t x0 = (box.empty() ? 0 : box.x.lo) - frame.margins.left;
  const std::int64_t y0 = (box.empty() ? 0 : box.y.lo) - frame.margins.bottom;
  return "\\setlength{\\unitlength}{" + unitlength + "}%\n" +
         "\\begin{picture}(" + std::to_string(frame.width) + "," +
         std::to_string(frame.height) + ")(" + std::to_string(x0) + "," +
         std::to_string(y0) + ")%\n" + axes + "\\input{" + picture_name +
         "}%\n" + points + "\\end{picture}%\n";
}

}  // namespace fit
