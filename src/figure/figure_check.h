// A figure file read back as a grammar of exactly what zarn-fit writes, so
// that nothing from it runs as TeX but the picture commands it draws with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tex/length.h"

namespace figure {

/// A figure that check_figure accepted.
struct CheckedFigure {
  tex::Length unitlength;              // \setlength{\unitlength}{...}
  std::int64_t width = 0, height = 0;  // \begin{picture}(width,height)
  std::int64_t x0 = 0, y0 = 0;         // (x0,y0)
  std::vector<std::string> pictures;   // each \input's file, beside the
                                       // figure: its last part, in order
  std::string local_text;              // the figure with its K-th \input naming
                           // ./picture-K.tex, for a copy typeset beside
                           // copies of its pictures
};

/// Where and why a figure is not one of zarn-fit's.
struct FigureFault {
  int line = 0;
  std::string reason;
};

/// Reads `text` line by line as the forms of zarn-fit's figures (the table
/// in figure_check.cc, one entry a form): \setlength of \unitlength to a
/// TeX length, \begin{picture} of whole numbers, \put of \line, \vector,
/// \circle and \makebox(0,0) at coordinates of at most two decimals,
/// \input of a plain file name (figure/file_name.h) ending in .tex, one a
/// curve and at least one, and \end{picture}. A \makebox's text is one
/// that scan_text takes (figure/text_check.h: what typesets, each part in
/// the mode LaTeX typesets it in; no \input, \def, \csname, \catcode and
/// the like); "^^" and control characters are refused anywhere. False with
/// the line and the reason when the text is anything else.
///   "\\setlength{\\unitlength}{1mm W}%\n..." -> line 1, "the unit length
///   '1mm W': unknown unit \"mm W\": use pt, mm, ..."
bool check_figure(std::string_view text, CheckedFigure& out,
                  FigureFault& fault);

}  // namespace figure
