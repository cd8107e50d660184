// The picture file reader of zarn-check and every check after it, on
// arbitrary text.
//
// Input: one byte of settings (bits 0-3: the \unitlength from a table;
// bit 4: \thicklines; bits 5-6: \qbeziermax from a table; bit 7: the
// markers' places, shifted, as data points), then the picture file's text.
// A text is read as a picture or refused with a reason on one line that
// names a line of the text; a picture's records must read back to their own
// text, its box must hold every finite point that it draws (discs whole)
// and lie within a unit of them, and its report must start with that box
// and be warned exactly when it holds a warning.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/report.h"
#include "harness.h"
#include "measure/data_points.h"
#include "tex/box.h"
#include "tex/length.h"
#include "tex/limits.h"
#include "tex/picture_file.h"

namespace {

const char* const kUnitLengths[16] = {
    "1pt",   "0.5pt", "1mm",     "0.1mm",  "65530sp", "3.875pt",
    "2.5cm", "1sp",   "16383pt", "0.01pt", "1in",     "0.3bp",
    "12pc",  "1.7dd", "0.9cc",   "5758mm",
};
const long kQbeziermax[4] = {500, 1, 501, 5000};

// Lines of the text, 1-based, as the reader numbers them.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines = {std::string_view()};
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view()
                                         : text.substr(end + 1);
  }
  return lines;
}

std::string field(const tex::Coordinate& c) {
  std::string t = c.text();
  return std::string(t.size() < 8 ? 8 - t.size() : 0, ' ') + t;
}

void check_records(const tex::Picture& p,
                   const std::vector<std::string_view>& lines) {
  for (const tex::Curve& c : p.curves) {
    std::string record = c.drawn ? "\\qbezier" : "%qbezier";
    for (int i = 0; i < 6; i += 2) {
      record += "(" + field(c.v[i]) + "," + field(c.v[i + 1]) + " )";
    }
    if (record != lines.at(static_cast<std::size_t>(c.line))) {
      fuzz::mismatch("curve record",
                     std::string(lines[static_cast<std::size_t>(c.line)]),
                     record);
    }
  }
  for (const tex::Marker& m : p.markers) {
    const std::string start = std::string(m.drawn ? "" : "%") + "\\put(" +
                              field(m.v[0]) + "," + field(m.v[1]) +
                              "){\\circle*{";
    if (lines.at(static_cast<std::size_t>(m.line)).substr(0, start.size()) !=
        start) {
      fuzz::mismatch("marker record",
                     std::string(lines[static_cast<std::size_t>(m.line)]),
                     start);
    }
  }
}

// The box holds [lo, hi] x [bottom, top], within a unit on the outside.
void check_held(const tex::Box& box, double lo, double hi, double bottom,
                double top) {
  const double slack = 1e-9;
  if (box.empty() || static_cast<double>(box.x.lo) > lo + slack ||
      static_cast<double>(box.x.hi) < hi - slack ||
      static_cast<double>(box.y.lo) > bottom + slack ||
      static_cast<double>(box.y.hi) < top - slack) {
    fuzz::mismatch(
        "box holds the point",
        "(" + std::to_string(lo) + ", " + std::to_string(bottom) + ")",
        box.line());
  }
}

void check_box(const tex::Picture& p, const tex::Box& box) {
  double lo = HUGE_VAL, hi = -HUGE_VAL, bottom = HUGE_VAL, top = -HUGE_VAL;
  auto add = [&](double x0, double x1, double y0, double y1) {
    check_held(box, x0, x1, y0, y1);
    lo = std::fmin(lo, x0);
    hi = std::fmax(hi, x1);
    bottom = std::fmin(bottom, y0);
    top = std::fmax(top, y1);
  };
  for (const tex::Curve& c : p.curves) {
    if (!c.drawn) continue;
    for (int i = 0; i < 6; i += 2) {
      if (!c.v[i].finite() || !c.v[i + 1].finite()) continue;
      add(c.v[i].value(), c.v[i].value(), c.v[i + 1].value(),
          c.v[i + 1].value());
    }
  }
  for (const tex::Marker& m : p.markers) {
    if (!m.drawn || !m.v[0].finite() || !m.v[1].finite()) continue;
    const double r = static_cast<double>(m.diameter) / 20000.0;
    add(m.v[0].value() - r, m.v[0].value() + r, m.v[1].value() - r,
        m.v[1].value() + r);
  }
  if (lo == HUGE_VAL) {
    if (!box.empty()) fuzz::mismatch("box of nothing", "empty", box.line());
    return;
  }
  const double slack = 1e-6;
  if (static_cast<double>(box.x.lo) <= lo - 1 - slack ||
      static_cast<double>(box.x.hi) >= hi + 1 + slack ||
      static_cast<double>(box.y.lo) <= bottom - 1 - slack ||
      static_cast<double>(box.y.hi) >= top + 1 + slack) {
    fuzz::mismatch("box within a unit", "", box.line());
  }
}

// A leg of the kernel's \qbezier, in x or y, that TeX cannot hold: both
// its coordinates scanned, their difference 2^30 sp or more.
bool leg_too_large(const tex::Curve& c, const tex::PlainLatex& latex) {
  const int legs[4][2] = {{2, 0}, {4, 2}, {3, 1}, {5, 3}};
  for (const auto& leg : legs) {
    tex::Scaled to, from;
    if (tex::scaled_coordinate(c.v[leg[0]], latex.unitlength, to) &&
        tex::scaled_coordinate(c.v[leg[1]], latex.unitlength, from) &&
        (to - from > tex::kMaxDimen || from - to > tex::kMaxDimen)) {
      return true;
    }
  }
  return false;
}

// A coordinate reported too large is one that TeX cannot hold; a leg
// reported too large is one; past the legs, every coordinate was scanned
// and held. (LaTeX stops at a leg before it scans the later coordinates,
// so one of those may be too large too.)
void check_tex(const tex::Picture& p, const tex::PlainLatex& latex) {
  for (const tex::Curve& c : p.curves) {
    bool numbers = true;
    for (const tex::Coordinate& v : c.v) numbers = numbers && v.finite();
    if (!numbers) continue;
    const tex::QbezierOutcome q = tex::plain_qbezier(c, latex);
    tex::Scaled sp;
    if (q.kind == tex::Qbezier::kCoordinateTooLarge) {
      if (q.coordinate < 0 || q.coordinate > 5 ||
          tex::scaled_coordinate(c.v[q.coordinate], latex.unitlength, sp)) {
        fuzz::mismatch("coordinate too large", "one that TeX cannot hold",
                       std::to_string(q.coordinate));
      }
      continue;
    }
    if (q.kind == tex::Qbezier::kLegTooLarge) {
      if (!leg_too_large(c, latex)) {
        fuzz::mismatch("leg too large", "a leg of 2^30 sp or more", "none");
      }
      continue;
    }
    for (const tex::Coordinate& v : c.v) {
      if (!tex::scaled_coordinate(v, latex.unitlength, sp)) {
        fuzz::mismatch("coordinates held", "every one", v.text());
      }
    }
  }
}

// A report starts with the box and is warned exactly when it holds a
// warning.
void check_report(const check::Report& report, const tex::Box& box) {
  if (report.text.compare(0, box.line().size() + 1, box.line() + "\n") != 0) {
    fuzz::mismatch("report starts with the box", box.line(), report.text);
  }
  if (report.warned != (report.text.find(": warning: ") != std::string::npos) ||
      report.text.back() != '\n') {
    fuzz::mismatch("report warned", report.warned ? "warned" : "quiet",
                   report.text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  fuzz::Bytes bytes(data, size);
  const std::uint8_t settings = bytes.byte();
  const std::string text = bytes.rest();

  tex::Picture picture;
  tex::ReadError error;
  const std::vector<std::string_view> lines = lines_of(text);
  if (!tex::read_picture(text, picture, error)) {
    if (error.line < 1 || static_cast<std::size_t>(error.line) > lines.size() ||
        error.reason.empty() || error.reason.find('\n') != std::string::npos) {
      fuzz::mismatch("refusal", "a line of the text and a reason",
                     std::to_string(error.line) + ": " + error.reason);
    }
    return 0;
  }
  check_records(picture, lines);
  const tex::Box box = tex::picture_box(picture);
  check_box(picture, box);

  check::Request r;
  r.name = "pic.tex";
  r.tex = true;
  tex::parse_length(kUnitLengths[settings & 15], r.unitlength);
  r.thick = (settings & 16) != 0;
  r.qbeziermax = kQbeziermax[(settings >> 5) & 3];
  check_tex(picture, r.latex());
  static measure::PointSet points;
  if (settings & 128) {
    points.npts = 0;
    for (const tex::Marker& m : picture.markers) {
      if (points.npts == curve::nmax) break;
      points.x[points.npts] = m.v[0].value() + 0.05;
      points.y[points.npts] = m.v[1].value() - 0.05;
      ++points.npts;
    }
    picture::Settings s;
    s.xmult = s.ymult = 1.0;
    r.points = true;
    r.points_name = "points.dat";
    r.data = &points;
    r.placed = measure::place_points(points, s);
    r.placement = "xmult 1, ymult 1, angle 0, shift 0 from the options";
  }
  // As plain LaTeX draws it, then as pict2e does, which says nothing of
  // dots, legs or capped discs, and stops on no record that plain LaTeX
  // draws.
  const check::Report report = check::check_picture(picture, r);
  check_report(report, box);
  r.pict2e = true;
  const check::Report pict2e = check::check_picture(picture, r);
  check_report(pict2e, box);
  for (const char* plain_only :
       {"dots", "control leg", "15pt wide", "Arithmetic overflow"}) {
    if (pict2e.text.find(plain_only) != std::string::npos) {
      fuzz::mismatch("pict2e says nothing of", plain_only, pict2e.text);
    }
  }
  if (report.text.find(": warning: ") == std::string::npos &&
      pict2e.text.find(": warning: ") != std::string::npos) {
    fuzz::mismatch("pict2e warns only where plain LaTeX does", report.text,
                   pict2e.text);
  }
  return 0;
}
