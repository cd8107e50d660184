// What plain LaTeX does with the records of a picture file at a given
// \unitlength, decided with the kernel's own integer arithmetic.
#pragma once

#include <cstdint>

#include "tex/arith.h"
#include "tex/box.h"
#include "tex/picture_file.h"

namespace tex {

/// The settings of the document the picture goes into.
struct PlainLatex {
  Scaled unitlength = kUnity;  // sp
  bool thick = false;          // \thicklines instead of \thinlines
  std::int64_t qbeziermax = 500;
};

/// How plain LaTeX fares with one \qbezier record, in the order of the
/// kernel's steps: the first trouble stops it.
enum class Qbezier {
  kDrawn,               // without gaps
  kGaps,                // more dot steps needed than \qbeziermax allows
  kCoordinateTooLarge,  // "Dimension too large": a coordinate
  kLegTooLarge,         // "Dimension too large": a control leg's length
  kLegsTooShort,        // "Arithmetic overflow": no dot step at all
  kLegTooLong,          // "Arithmetic overflow": a leg doubled
  kSpanTooLarge,        // either error while the dots are placed
};

struct QbezierOutcome {
  Qbezier kind = Qbezier::kDrawn;
  bool arithmetic_overflow = false;  // else "Dimension too large" (or none)
  int coordinate = -1;               // kCoordinateTooLarge: which of the six
  Scaled longest_leg = 0;            // the longest leg in x or y
  Scaled dot_step = 0;     // the length that each dot step covers at most
  std::int64_t steps = 0;  // longest_leg / dot_step, before the cap
};

/// Follows the kernel's \qbezier (without pict2e) on a record whose six
/// fields are numbers; never fails.
QbezierOutcome plain_qbezier(const Curve& curve, const PlainLatex& latex);

/// The first coordinate of a \qbezier record (fields all numbers, in the
/// record's order) that TeX cannot hold, -1 when it holds all six: with
/// pict2e the only limit of a curve, which it draws whole at any length.
int pict2e_too_large(const Curve& curve, Scaled unitlength);

/// How plain LaTeX draws one marker record whose fields are numbers.
struct MarkerOutcome {
  int coordinate_too_large = -1;  // x 0, y 1: "Dimension too large"
  bool diameter_too_large = false;
  Scaled diameter = 0;        // d times \unitlength
  std::int64_t drawn_pt = 0;  // the disc's width: 1 to 15 (pt)
  bool capped = false;        // asked wider than the 15pt it gets
};

MarkerOutcome plain_marker(const Marker& marker, const PlainLatex& latex);

/// The largest whole diameter whose disc plain LaTeX still draws to size
/// (under 15.5pt) at this unit length, 0 where not even 1 is; never fails.
/// largest_drawn_disc(65536) -> 15; largest_drawn_disc(2 * 65536) -> 7
std::int64_t largest_drawn_disc(Scaled unitlength);

/// The coordinate as TeX scans "x\unitlength"; false when too large.
bool scaled_coordinate(const Coordinate& c, Scaled unitlength, Scaled& out);

/// The dots that plain LaTeX sets for one \qbezier record: its steps,
/// capped at \qbeziermax, and one more; 0 for a record that it stops on.
std::int64_t qbezier_dots(const QbezierOutcome& q, const PlainLatex& latex);

/// What one picture's curves and discs take of plain LaTeX's main memory
/// until its page is shipped out, in words, as latex takes them on a
/// document's first page, where they cost the most (83 words a dot, 57.5 a
/// \qbezier besides its dots, 51.1 a disc, measured; pdflatex, and latex
/// after the first page, take two thirds of that).
struct PictureMemory {
  std::int64_t dots = 0;
  std::int64_t curves = 0;
  std::int64_t discs = 0;
  std::int64_t words() const { return 84 * dots + 58 * curves + 52 * discs; }
};

/// The words that one picture may take: a first page of the article class
/// leaves about 3150000 of the main memory's 5000000, of which 150000 are
/// kept for the page's other contents. More stops latex with "TeX capacity
/// exceeded, sorry [main memory size=5000000]".
constexpr std::int64_t kPictureWords = 3000000;

/// A part of the box that \begin{picture}(w,h)(x0,y0) cannot hold.
struct BoxTooLarge {
  const char* part = nullptr;  // "height", "width", "left edge", "bottom"
  std::int64_t units = 0;      // its size in units
  explicit operator bool() const { return part != nullptr; }
};

/// The first of h, w, x0, y0 (TeX's order) that \begin{picture} cannot
/// hold at this unit length; false when it holds them all.
BoxTooLarge box_too_large(const Box& box, Scaled unitlength);

}  // namespace tex
