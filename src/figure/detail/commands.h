// The picture commands the figure's parts write, shared by the axes and
// the legend.
#pragma once

#include <string>

#include "figure/coordinate.h"

namespace figure::detail {

/// "\put(x,y){what}" and a line end.
inline std::string put(double x, double y, const std::string& what) {
  return "\\put(" + format_coordinate(x) + "," + format_coordinate(y) + "){" +
         what + "}\n";
}

/// "\line(1,0){length}" or "\vector...": a level or upright stroke.
inline std::string stroke(const char* kind, const char* slope, double length) {
  return std::string("\\") + kind + slope + "{" + format_coordinate(length) +
         "}";
}

/// "\makebox(0,0)[where]{text}": text set against the point it is put at.
inline std::string text_box(const char* where, const std::string& text) {
  return std::string("\\makebox(0,0)[") + where + "]{" + text + "}";
}

}  // namespace figure::detail
