#include "tex/limits.h"

#include <string>

#include "tex/dot_span.h"
#include "tex/length.h"

namespace tex {
namespace {

// The rule widths of the picture mode's line fonts, fontdimen 8 of line10
// (\thinlines) and linew10 (\thicklines), as the kernel takes them.
constexpr Scaled kThinLine = 26213;
constexpr Scaled kThickLine = 52428;

// A value that an assignment from a dimension register may take: TeX's scan
// of the register says "Dimension too large" from 2^30 on.
bool fits(Scaled v) { return v <= kMaxDimen && v >= -kMaxDimen; }

// .5 times a length, as TeX scans ".5\@wholewidth".
Scaled half(Scaled length) {
  Decimal d;
  d.fraction[0] = '5';
  d.digits = 1;
  Scaled v = 0;
  times_length(d, length, v);
  return v;
}

// The whole number n as a decimal that times_length takes.
Decimal decimal_of(std::int64_t n) {
  Decimal d;
  d.minus = n < 0;
  d.whole = n < 0 ? -n : n;
  return d;
}

// Follows \@bezier (in latex.ltx) step by step.
class QbezierRun {
 public:
  QbezierRun(const Curve& c, const PlainLatex& latex) : c_(c), latex_(latex) {}

  QbezierOutcome run() {
    // The longest leg in x, then in y: \@ovxx, \@ovdx, \@ovyy, \@ovdy.
    Scaled ovxx, ovdx, ovyy, ovdy;
    if (!leg(2, 0, ovxx) || !leg(4, 2, ovdx) || !longer(ovxx, ovdx) ||
        !leg(3, 1, ovyy) || !leg(5, 3, ovdy) || !longer(ovyy, ovdy)) {
      return r_;
    }
    // \@multicnt: the longest leg over a quarter of the line's width.
    Scaled n = ovxx > ovyy ? ovxx : ovyy;
    r_.longest_leg = n;
    r_.dot_step = half(half(latex_.thick ? kThickLine : kThinLine));
    Arith a;
    n = a.x_over_n(n, r_.dot_step);
    r_.steps = n;
    if (latex_.qbeziermax < n) n = latex_.qbeziermax;

    // Twice the first leg, and the second difference over the steps.
    Scaled dx = 0, ax = 0, dy = 0, ay = 0;
    if (!differences(0, n, dx, ax) || !differences(1, n, dy, ay)) return r_;
    if (!place_dots(n, dx, ax, dy, ay)) return r_;
    if (r_.steps > latex_.qbeziermax) r_.kind = Qbezier::kGaps;
    return r_;
  }

 private:
  // Coordinate i in sp, scanned once; false when TeX cannot hold it.
  bool coordinate(int i) {
    if (have_[i]) return true;
    if (!scaled_coordinate(c_.v[i], latex_.unitlength, x_[i])) {
      r_.kind = Qbezier::kCoordinateTooLarge;
      r_.coordinate = i;
      return false;
    }
    have_[i] = true;
    return true;
  }

  // |coordinate `to` - coordinate `from`|: the \advance is unchecked, the
  // negation of a negative difference is a checked scan.
  bool leg(int to, int from, Scaled& reg) {
    if (!coordinate(to) || !coordinate(from)) return false;
    reg = x_[to] - x_[from];
    if (reg < 0) {
      reg = -reg;
      if (!fits(reg)) return too_large_leg();
    }
    return true;
  }

  // \ifdim a<b a b\fi: a checked assignment when b is the longer.
  bool longer(Scaled& a, Scaled b) {
    if (a < b) {
      a = b;
      if (!fits(a)) return too_large_leg();
    }
    return true;
  }

  bool too_large_leg() {
    r_.kind = Qbezier::kLegTooLarge;
    return false;
  }

  // Axis 0 (x) or 1 (y): d = 2 (B - A), then s = ((C - A) - d) / n.
  bool differences(int axis, Scaled n, Scaled& d, Scaled& s) {
    Arith a;
    d = a.nx_plus_y(x_[2 + axis] - x_[axis], 2, 0);
    if (a.error) return overflow(Qbezier::kLegTooLong);
    s = a.x_over_n(x_[4 + axis] - x_[axis] - d, n);
    if (a.error) return overflow(Qbezier::kLegsTooShort);
    return true;
  }

  bool overflow(Qbezier kind) {
    r_.kind = kind;
    r_.arithmetic_overflow = true;
    return false;
  }

  // The dot loop: for k = 0..n, ((k s + d) / n) k in x and in y.
  bool place_dots(Scaled n, Scaled dx, Scaled ax, Scaled dy, Scaled ay) {
    // Where n |s| + |d| fits, no step of the loop can leave TeX's range.
    const auto magnitude = [](Scaled v) { return v < 0 ? -v : v; };
    if (n * magnitude(ax) + magnitude(dx) <= kMaxDimen &&
        n * magnitude(ay) + magnitude(dy) <= kMaxDimen) {
      return true;
    }
    // Else the first dot that fails, x before y at the same k.
    const DotFailure x = first_dot_failure(n, dx, ax);
    const DotFailure y = first_dot_failure(n, dy, ay);
    if (x.k < 0 && y.k < 0) return true;
    const DotFailure& first = x.k >= 0 && (y.k < 0 || x.k <= y.k) ? x : y;
    r_.kind = Qbezier::kSpanTooLarge;
    r_.arithmetic_overflow = first.arithmetic;
    return false;
  }

  const Curve& c_;
  const PlainLatex& latex_;
  QbezierOutcome r_;
  Scaled x_[6] = {};
  bool have_[6] = {};
};

}  // namespace

bool scaled_coordinate(const Coordinate& c, Scaled unitlength, Scaled& out) {
  const std::int64_t magnitude = c.tenths < 0 ? -c.tenths : c.tenths;
  Decimal d;
  d.minus = c.minus;
  d.whole = magnitude / 10;
  d.fraction[0] = static_cast<char>('0' + magnitude % 10);
  d.digits = 1;
  return times_length(d, unitlength, out);
}

QbezierOutcome plain_qbezier(const Curve& curve, const PlainLatex& latex) {
  return QbezierRun(curve, latex).run();
}

std::int64_t qbezier_dots(const QbezierOutcome& q, const PlainLatex& latex) {
  if (q.kind != Qbezier::kDrawn && q.kind != Qbezier::kGaps) return 0;
  // \@multicnt, capped, then the loop from 0 to it.
  return (q.steps < latex.qbeziermax ? q.steps : latex.qbeziermax) + 1;
}

int pict2e_too_large(const Curve& curve, Scaled unitlength) {
  for (int i = 0; i < 6; ++i) {
    Scaled sp;
    if (!scaled_coordinate(curve.v[i], unitlength, sp)) return i;
  }
  return -1;
}

MarkerOutcome plain_marker(const Marker& marker, const PlainLatex& latex) {
  MarkerOutcome r;
  // \put scans y first, then x.
  Scaled v;
  if (!scaled_coordinate(marker.v[1], latex.unitlength, v)) {
    r.coordinate_too_large = 1;
    return r;
  }
  if (!scaled_coordinate(marker.v[0], latex.unitlength, v)) {
    r.coordinate_too_large = 0;
    return r;
  }
  // \@dot and \@circ: (d + .5pt) div 1pt picks the disc, at most the 15th.
  Decimal d = decimal_of(marker.diameter / 10000);
  const std::string decimals = std::to_string(10000 + marker.diameter % 10000);
  for (std::size_t i = 0; i < 4; ++i) d.fraction[i] = decimals[1 + i];
  d.digits = 4;
  if (!times_length(d, latex.unitlength, r.diameter)) {
    r.diameter_too_large = true;
    return r;
  }
  Arith a;
  std::int64_t k = a.x_over_n(r.diameter + half(kUnity), kUnity);
  r.capped = k > 15;
  if (r.capped) k = 15;
  r.drawn_pt = k > 0 ? k : 1;
  return r;
}

std::int64_t largest_drawn_disc(Scaled unitlength) {
  // A whole diameter n scans as exactly n times the unit, and plain_marker
  // picks the capped disc from 16pt - .5pt on.
  constexpr Scaled kCapped = 16 * kUnity - kUnity / 2;
  return unitlength > 0 ? (kCapped - 1) / unitlength : 0;
}

BoxTooLarge box_too_large(const Box& box, Scaled unitlength) {
  if (box.empty()) return {};
  const BoxTooLarge order[] = {{"height", box.y.size()},
                               {"width", box.x.size()},
                               {"left edge", box.x.lo},
                               {"bottom", box.y.lo}};
  for (const BoxTooLarge& part : order) {
    Scaled v;
    if (!times_length(decimal_of(part.units), unitlength, v)) return part;
  }
  return {};
}

}  // namespace tex
