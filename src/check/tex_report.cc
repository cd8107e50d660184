/*
 * Turns the TeX limits that a picture meets into warning lines, each with a way out. Two functions
 * judge a single curve or marker record; the other two go over the whole picture, since capped
 * discs are grouped by diameter and memory is a sum. The verdicts come from the tex functions,
 * which get the request's document settings; the code here picks the words. All four append to the
 * caller's string, and pict2e silences or narrows each of them but the marker check.
 */
#include "check/tex_report.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "check/warning.h"
#include "tool/format_number.h"

namespace check {
namespace {

// Indexed by coordinate / 2, as a curve's six coordinates are x, y pairs: coordinate 3 is the y (3
// % 2 = 1) of the control point (3 / 2 = 1).
const char* const kPointNames[3] = {"start", "control point", "end"};

// Points with two decimals, or five where the size is a tenth of a point.
std::string pt(double sp, int decimals = 2) {
  return tool::format_number(sp / tex::kUnity, decimals) + "pt";
}

std::string at_unitlength(const Request& r) {
  return "\\unitlength " + tool::format_number(r.unitlength.number, 6) +
         r.unitlength.unit;
}

// "LaTeX stops ...: x 5759.0 of the control point is 16385.9pt at ...".
std::string too_large(const tex::Coordinate& c, int axis, const std::string& of,
                      const Request& r) {
  const double sp = c.value() * static_cast<double>(r.unitlength.sp);
  // Also used with pict2e and for markers, so the text says LaTeX, not plain LaTeX, and does not
  // offer pict2e as a way out.
  return std::string("LaTeX stops with \"Dimension too large\": ") +
         (axis ? "y " : "x ") + c.text() + " of the " + of + " is " + pt(sp) +
         " at " + at_unitlength(r) +
         ", and TeX holds less than 16384pt: choose smaller multipliers or a "
         "smaller \\unitlength";
}

// The warning of a leg too short for \qbezier's dot step.
std::string legs_too_short(const tex::QbezierOutcome& q, const Request& r,
                           const std::string& at) {
  return "plain LaTeX stops with \"Arithmetic overflow\": its longest "
         "control leg is " +
         pt(static_cast<double>(q.longest_leg), 5) + " in x or y" + at +
         ", under the " + std::to_string(q.dot_step) + "sp (" +
         pt(static_cast<double>(q.dot_step), 5) +
         ") that \\qbezier needs: " + fewer_segments(r.plan) +
         " or larger multipliers, or load pict2e";
}

// The warning of a curve drawn with fewer dots than it needs.
std::string gaps(const tex::QbezierOutcome& q, const Request& r,
                 const std::string& at) {
  const std::string leg = pt(static_cast<double>(q.longest_leg));
  return "plain LaTeX draws it with too few dots (gaps may show): its "
         "longest control leg, " +
         leg + at + ", needs \\qbeziermax " + std::to_string(q.steps) +
         " or more, which is " + std::to_string(r.latex().qbeziermax) +
         ": load pict2e, or \\renewcommand{\\qbeziermax}{" +
         std::to_string(q.steps) + "}, or " + more_segments(r.plan);
}

// What plain LaTeX makes of the curve, as a warning's text; "" when it is
// drawn as it should be.
std::string plain_text(const tex::Curve& c, const tex::QbezierOutcome& q,
                       const Request& r) {
  const std::string at = " at " + at_unitlength(r);
  switch (q.kind) {
    case tex::Qbezier::kDrawn:
      break;
    case tex::Qbezier::kCoordinateTooLarge:
      return too_large(c.v[q.coordinate], q.coordinate % 2,
                       kPointNames[q.coordinate / 2], r);
    case tex::Qbezier::kLegTooLarge:
      return "plain LaTeX stops with \"Dimension too large\": a control leg "
             "is 16384pt or more in x or y" +
             at + ": choose smaller multipliers or a smaller \\unitlength";
    case tex::Qbezier::kLegsTooShort:
      return legs_too_short(q, r, at);
    // Doubling is what fails: a leg of 8192pt becomes 16384pt, the first size TeX cannot hold. The
    // doubling belongs to \qbezier, so pict2e is offered here, unlike for the kinds where a length
    // itself reaches 16384pt.
    case tex::Qbezier::kLegTooLong:
      return "plain LaTeX stops with \"Arithmetic overflow\": a control leg "
             "is 8192pt or more in x or y" +
             at +
             ", and \\qbezier doubles it: choose smaller multipliers or a "
             "smaller \\unitlength, or load pict2e";
    case tex::Qbezier::kSpanTooLarge:
      return std::string("plain LaTeX stops with \"") +
             (q.arithmetic_overflow ? "Arithmetic overflow"
                                    : "Dimension too large") +
             "\" while it sets the dots: the curve reaches 16384pt or more "
             "from its start" +
             at + ": choose smaller multipliers or a smaller \\unitlength";
    case tex::Qbezier::kGaps:
      return gaps(q, r, at);
  }
  // Reached by kDrawn alone. A kind added without a case would end here too, and qbezier_warnings,
  // which filters out only kDrawn, would print a warning with no text.
  return "";
}

}  // namespace

void qbezier_warnings(const tex::Curve& c, const Request& r, std::string& out) {
  if (r.pict2e) {
    // A negative index means that no coordinate is too large; otherwise it picks both the
    // coordinate and its name.
    const int i = tex::pict2e_too_large(c, r.unitlength.sp);
    if (i >= 0) {
      out += warning(r.name, c.line,
                     too_large(c.v[i], i % 2, kPointNames[i / 2], r));
    }
    return;
  }
  const tex::QbezierOutcome q = tex::plain_qbezier(c, r.latex());
  if (q.kind == tex::Qbezier::kDrawn) return;
  out += warning(r.name, c.line, plain_text(c, q, r));
}

void marker_warning(const tex::Marker& m, const Request& r, std::string& out) {
  const tex::MarkerOutcome o = tex::plain_marker(m, r.latex());
  // The index is 0 for x or 1 for y, so it also serves as too_large's axis. A coordinate goes
  // before the diameter, and a record gets one warning at most.
  if (o.coordinate_too_large >= 0) {
    out += warning(r.name, m.line,
                   too_large(m.v[o.coordinate_too_large],
                             o.coordinate_too_large, "marker", r));
  } else if (o.diameter_too_large) {
    out += warning(r.name, m.line,
                   "LaTeX stops with \"Dimension too large\": the disc's "
                   "diameter is 16384pt or more at " +
                       at_unitlength(r) + ": make the markers smaller");
  }
}

void capped_marker_warnings(const tex::Picture& p, const Request& r,
                            std::string& out) {
  if (r.pict2e) return;  // pict2e draws every disc to size
  struct Capped {
    std::int64_t diameter;
    int first_line;
    int count;
    tex::Scaled asked;
  };
  // In the order of their first records; `index` finds a diameter's entry.
  std::vector<Capped> capped;
  std::unordered_map<std::int64_t, std::size_t> index;
  for (const tex::Marker& m : p.markers) {
    // Markers that are not drawn or have a coordinate that is not a finite number are neither
    // counted nor taken as a diameter's first record.
    if (!m.drawn || !m.v[0].finite() || !m.v[1].finite()) continue;
    const tex::MarkerOutcome o = tex::plain_marker(m, r.latex());
    if (!o.capped) continue;
    // capped.size() is the index that the entry gets if the diameter is new; emplace leaves an
    // existing entry alone. Diameters 80000, 120000, 80000 give entries 0 and 1, the first with a
    // count of 2.
    const auto [at, added] = index.emplace(m.diameter, capped.size());
    if (added) {
      capped.push_back({m.diameter, m.line, 1, o.diameter});
    } else {
      ++capped[at->second].count;
    }
  }
  const std::int64_t largest = tex::largest_drawn_disc(r.latex().unitlength);
  for (const Capped& c : capped) {
    const std::string d =
        tool::format_number(static_cast<double>(c.diameter) / 10000, 4);
    // The largest whole diameter that plain LaTeX still draws to size.
    const std::int64_t whole = c.diameter / 10000;
    // Diameters are held in ten-thousandths: 125000 is 12.5, so whole is 12, and with a largest
    // disc of 10 the advice is 10.
    const std::int64_t fits = whole < largest ? whole : largest;
    std::string way_out = "load pict2e";
    // Below 1 there is no whole diameter to offer: 5000 (0.5) gives whole 0, and pict2e stays the
    // only advice.
    if (fits >= 1) {
      way_out += ", or make them smaller: sed -i 's/circle\\*{" + d +
                 "}/circle*{" + std::to_string(fits) + "}/' " + r.name;
    }
    out += warning(r.name, c.first_line,
                   "plain LaTeX draws the discs of \\circle*{" + d +
                       "} 15pt wide, not the " +
                       pt(static_cast<double>(c.asked)) + " they are at " +
                       at_unitlength(r) + " (" + std::to_string(c.count) +
                       (c.count > 1 ? " markers" : " marker") +
                       " from this line on): " + way_out);
  }
}

void memory_warning(const tex::Picture& p, const Request& r, std::string& out) {
  if (r.pict2e) return;
  const tex::PlainLatex latex = r.latex();
  tex::PictureMemory memory;
  for (const tex::Curve& c : p.curves) {
    if (!c.drawn) continue;
    const std::int64_t dots =
        tex::qbezier_dots(tex::plain_qbezier(c, latex), latex);
    memory.dots += dots;
    // The comparison adds 1 or 0, so a curve that sets no dots is left out of the count of curves.
    memory.curves += dots > 0;
  }
  for (const tex::Marker& m : p.markers) {
    memory.discs += m.drawn;
  }
  // A picture that takes exactly kPictureWords still fits; the warning starts one word above.
  if (memory.words() <= tex::kPictureWords) return;
  out += warning(
      r.name, 0,
      "plain LaTeX stops with \"TeX capacity exceeded, sorry [main memory "
      "size=5000000]\": the picture's " +
          std::to_string(memory.dots) + " dots" +
          (memory.discs > 0 ? " and " + std::to_string(memory.discs) + " discs"
                            : std::string()) +
          " take about " + std::to_string(memory.words()) +
          " words of its main memory, more than the " +
          std::to_string(tex::kPictureWords) +
          " that one picture may have on a page at " + at_unitlength(r) +
          ": load pict2e, or make the picture smaller (smaller multipliers "
          "or a smaller \\unitlength)");
}

}  // namespace check
