#include "figure/line_styles.h"

#include "figure/coordinate.h"
#include "pattern_macros_text.h"  // made by the build from pattern_macros.tex

namespace figure {
namespace {

const char* const kNames[] = {"solid", "dashed", "dotted", "thick", "dashdot"};

// The command that sets each style inside a group: the patterns are given
// in sp (a dash from 0 to 4pt in a period of 6.5pt; a dot every 3pt; a
// dash of 4pt and a dot at 6pt in a period of 8pt).
const char* set_style(LineStyle style) {
  switch (style) {
    case LineStyle::kSolid:
      return "";
    case LineStyle::kDashed:
      return "\\zarndashed";
    case LineStyle::kDotted:
      return "\\zarndotted";
    case LineStyle::kThick:
      return "\\thicklines";
    case LineStyle::kDashDot:
      return "\\zarndashdot";
  }
  return "";
}

}  // namespace

LineStyle default_style(std::size_t i) {
  const LineStyle order[] = {LineStyle::kSolid, LineStyle::kDashed,
                             LineStyle::kDotted, LineStyle::kThick,
                             LineStyle::kDashDot};
  return order[i % 5];
}

StyleList parse_styles(std::string_view text) {
  StyleList list;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view item = text.substr(
        start, comma == std::string_view::npos ? comma : comma - start);
    bool found = false;
    for (int k = 0; k < 5; ++k) {
      if (item == kNames[k]) {
        list.styles.push_back(static_cast<LineStyle>(k));
        found = true;
      }
    }
    if (!found) {
      list.error = "'" + std::string(item) + "' in '" + std::string(text) +
                   "' is not a style: give solid, dashed, dotted, thick or "
                   "dashdot";
      return list;
    }
    if (comma == std::string_view::npos) return list;
    start = comma + 1;
  }
}

const std::string& pattern_macros() {
  // pattern_macros.tex, which zarn-preview's check holds them to as well.
  static const std::string kMacros = kPatternMacrosText;
  return kMacros;
}

bool patterned(LineStyle style) {
  return style == LineStyle::kDashed || style == LineStyle::kDotted ||
         style == LineStyle::kDashDot;
}

bool shows_retraces(LineStyle style) { return style != LineStyle::kSolid; }

std::string colour_command(std::size_t i) {
  const char* const rgb[] = {"0,0,0",      "0.8,0.1,0.1", "0.1,0.3,0.8",
                             "0,0.55,0.2", "0.9,0.5,0",   "0.5,0.1,0.6"};
  return std::string("\\color[rgb]{") + rgb[i % kColours] + "}";
}

std::string styled_input(LineStyle style, const std::string& colour,
                         const std::string& name) {
  const std::string input = "\\input{" + name + "}%\n";
  if (style == LineStyle::kSolid && colour.empty()) return input;
  return std::string("\\begingroup") + set_style(style) + colour + "%\n" +
         input + "\\endgroup%\n";
}

std::string style_sample(LineStyle style, const std::string& colour, double x0,
                         double x1, double y) {
  const std::string at = "," + format_coordinate(y) + ")";
  return std::string("\\begingroup") + set_style(style) + colour +
         "\\qbezier(" + format_coordinate(x0) + at + "(" +
         format_coordinate((x0 + x1) / 2) + at + "(" + format_coordinate(x1) +
         at + "\\endgroup%\n";
}

}  // namespace figure
