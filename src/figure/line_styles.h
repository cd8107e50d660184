// The line styles that tell a figure's curves apart in black and white,
// and the TeX that draws each curve's own path in its style.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace figure {

enum class LineStyle { kSolid, kDashed, kDotted, kThick, kDashDot };

/// The style of curve i (from 0) when none is chosen: solid, dashed,
/// dotted, thick, dash-dotted, then again from solid.
LineStyle default_style(std::size_t i);

struct StyleList {
  std::vector<LineStyle> styles;  // in the order given
  std::string error;              // empty when every item is a style
};

/// The comma-separated style names of `text` (--styles): solid, dashed,
/// dotted, thick, dashdot.  "dashed,solid" -> {kDashed, kSolid};
/// "solid,wavy" -> error "'wavy' in 'solid,wavy' is not a style: give
/// solid, dashed, dotted, thick or dashdot"
StyleList parse_styles(std::string_view text);

/// The macros that the patterned styles use, one a line, each ending in
/// '%': the figure holds them once, before any styled curve. They walk
/// each \qbezier of a picture file along its length (estimated within
/// 8 %; a place along it taken to the segment's parameter by Newton's
/// method, the speed linear between the two legs) and draw the pieces of
/// it that the pattern shows, a dash as the curve's own piece (its
/// blossom) and a dot as a small square, the pattern going on across the
/// segments of a curve.
const std::string& pattern_macros();

/// True for the styles that need pattern_macros.
bool patterned(LineStyle style);

/// True for the styles that show a stretch of a curve drawn twice (dashes
/// and dots that fall out of step, a thick line's ends): all but solid,
/// whose thin line hides it.
bool shows_retraces(LineStyle style);

/// The colours of --color, and the colour of curve i as
/// \color[rgb]{r,g,b}: black, red, blue, green, orange, purple, then again.
constexpr std::size_t kColours = 6;
std::string colour_command(std::size_t i);

/// The first line of a figure whose curves are coloured.
constexpr const char kColourComment[] =
    "% This figure uses \\color: load the color or xcolor package.\n";

/// The lines that input the picture file `name` in `style`, and with
/// `colour` (a colour_command, or "") in that colour; a solid curve
/// without colour is the input line alone.
///   styled_input(kDashed, "", "a.tex") ->
///   "\begingroup\zarndashed%\n\input{a.tex}%\n\endgroup%\n"
std::string styled_input(LineStyle style, const std::string& colour,
                         const std::string& name);

/// One line that draws a level sample of `style` (and `colour`) from x0 to
/// x1 at height y, in picture units, as the curves are drawn: a \qbezier
/// in the style's group.
std::string style_sample(LineStyle style, const std::string& colour, double x0,
                         double x1, double y);

}  // namespace figure
