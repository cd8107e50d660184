// The figure's pure functions on arbitrary values: ticks, their numbers,
// header names escaped, the axes' commands.
//
// Input: a byte that chooses where the ticks come from (raw doubles;
// an arithmetic run base + k * step, as ticks close together are; round
// ticks of a range; an --xticks text), their values, a byte of the axes'
// style and sizes, then the rest as a header name. Distinct ticks must
// read apart, every number read back as offset + mantissa x 10^k must be
// its tick, nothing is ever written as inf or nan, and every line the
// functions write must be one that zarn-check --figure takes (so that
// every escaped text is one it takes too): the axes of those ticks in a
// figure, with the name escaped as the x label.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "figure/axes.h"
#include "figure/figure_check.h"
#include "figure/marks.h"
#include "figure/numbers.h"
#include "figure/tex_escape.h"
#include "figure/ticks.h"
#include "harness.h"

namespace {

double as_double(std::uint64_t bits) {
  double d = 0.0;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

std::vector<double> ticks_of(fuzz::Bytes& in) {
  const std::uint8_t how = in.byte();
  const std::size_t n = 1 + in.byte() % 12;
  std::vector<double> ticks;
  switch (how % 4) {
    case 0:
      for (std::size_t i = 0; i < n; ++i) {
        const double d = as_double(in.u64());
        if (std::isfinite(d)) ticks.push_back(d);
      }
      break;
    case 1: {
      const double base = as_double(in.u64());
      const double step = as_double(in.u64());
      for (std::size_t i = 0; i < n; ++i) {
        const double t = base + static_cast<double>(i) * step;
        if (std::isfinite(t)) ticks.push_back(t);
      }
      break;
    }
    case 2:
      ticks = figure::round_ticks(as_double(in.u64()), as_double(in.u64()));
      break;
    default: {
      std::string text;
      for (std::size_t i = 0; i < 4 * n; ++i) {
        text += static_cast<char>(in.byte());
      }
      ticks = figure::parse_ticks(text).values;
    }
  }
  return ticks;
}

// The value a number reads as: the mantissa times 10^k of the factor (or
// its own), plus the offset; in long double, since a tick near the largest
// double may round to a number above it.
long double read_number(const std::string& text, const std::string& once) {
  static const std::regex number(
      R"(\$(-?\d+(?:\.\d+)?)(?:\\times 10\^\{(-?\d+)\})?\$)");
  static const std::regex factor(
      R"(\$(?:\\times 10\^\{(-?\d+)\})?(?:([+-])(\d+(?:\.\d+)?)(?:\\times 10\^\{(-?\d+)\})?)?\$)");
  std::smatch m, f;
  if (!std::regex_match(text, m, number)) {
    fuzz::mismatch("a number", "$-?digits[.digits][\\times 10^{k}]$", text);
  }
  std::string power = m[2].str();
  long double offset = 0.0L;
  if (!once.empty()) {
    if (once == "$$" || !std::regex_match(once, f, factor)) {
      fuzz::mismatch("what is written once", "\\times 10^{k} and/or an offset",
                     once);
    }
    if (f[1].matched) power = f[1].str();
    if (f[3].matched) {
      const std::string o =
          f[3].str() + "e" + (f[4].matched ? f[4].str() : "0");
      offset = std::strtold(o.c_str(), nullptr) * (f[2].str() == "-" ? -1 : 1);
    }
  }
  const std::string v = m[1].str() + "e" + (power.empty() ? "0" : power);
  return std::strtold(v.c_str(), nullptr) + offset;
}

void check_numbers(const std::vector<double>& ticks,
                   const figure::AxisNumbers& numbers) {
  if (numbers.texts.size() != ticks.size()) {
    fuzz::mismatch("one text a tick", std::to_string(ticks.size()),
                   std::to_string(numbers.texts.size()));
  }
  double largest = 0.0;
  for (double t : ticks) largest = std::fmax(largest, std::fabs(t));
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    const std::string& text = numbers.texts[i];
    for (std::size_t j = 0; j < i; ++j) {
      if (ticks[i] != ticks[j] && text == numbers.texts[j]) {
        fuzz::mismatch("distinct ticks read apart", "two texts", text);
      }
    }
    const long double v = read_number(text, numbers.factor);
    // To a millionth of the largest: the rule's billionth, an offset's
    // rounding, and subnormal ticks that only their own scale writes.
    const long double tick = static_cast<long double>(ticks[i]);
    if (!(std::fabs(v - tick) <= 1e-6L * static_cast<long double>(largest))) {
      char want[64];
      std::snprintf(want, sizeof want, "%.17g", ticks[i]);
      fuzz::mismatch("a number that reads as its tick", want,
                     text + " with " + numbers.factor);
    }
  }
}

// A figure around `body` lines, as zarn-fit writes one.
std::string figure_of(const std::string& body) {
  return "\\setlength{\\unitlength}{1mm}%\n"
         "\\begin{picture}(100,62)(-8,-9)%\n" +
         body + "\\input{g.tex}%\n\\end{picture}%\n";
}

// The figure check takes coordinates of digits only, so that a figure it
// takes writes no inf or nan where a number stands.
void require_taken(const std::string& body) {
  figure::CheckedFigure f;
  figure::FigureFault fault;
  if (!figure::check_figure(figure_of(body), f, fault)) {
    fuzz::mismatch(
        "a figure zarn-check takes", "",
        std::to_string(fault.line) + ": " + fault.reason + "\n" + body);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  fuzz::Bytes in(data, size);
  const std::vector<double> ticks = ticks_of(in);
  const figure::AxisNumbers numbers = figure::axis_numbers(ticks);
  check_numbers(ticks, numbers);

  const std::uint8_t style_byte = in.byte();
  const std::string name = in.rest();
  const std::string label = figure::tex_escaped(name);
  if (figure::unset_characters(name).empty() &&
      std::count(label.begin(), label.end(), '?') !=
          std::count(name.begin(), name.end(), '?')) {
    fuzz::mismatch("a '?' only for a character named", name, label);
  }

  // The axes of the ticks over a frame that holds them, as zarn-fit places
  // them: the lowest at the frame's left, the highest at its right.
  figure::Style style;
  style.axes =
      style_byte & 1 ? figure::AxesStyle::kLeft : figure::AxesStyle::kBox;
  style.font_pt = 5 + (style_byte >> 1 & 7) * 2;
  style.unit_pt = (style_byte >> 4 & 3) == 0 ? 1.0 : 2.845;
  const figure::PlotArea area{0, 90, 0, 50};
  double lo = 0.0, hi = 0.0;
  if (!ticks.empty()) {
    lo = *std::min_element(ticks.begin(), ticks.end());
    hi = *std::max_element(ticks.begin(), ticks.end());
  }
  const double width = hi - lo;
  figure::Scaling scaling{1.0, 1.0, 0.0};
  if (width > 0 && std::isfinite(width) && std::isfinite(90 / width)) {
    scaling.xmult = 90 / width;
    scaling.shift = -scaling.xmult * lo;
  } else {
    scaling.shift = std::isfinite(lo) && std::fabs(lo) < 1e6 ? -lo : 0.0;
  }
  if (!std::isfinite(scaling.shift) || !std::isfinite(scaling.xmult)) {
    return 0;
  }
  // Minor ticks halfway between the ticks, as a log axis has them.
  std::vector<double> minor;
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    minor.push_back(ticks[i - 1] / 2 + ticks[i] / 2);
  }
  figure::Axis x{ticks, numbers, label, minor};
  const std::vector<double> y_ticks = {0, 10, 20};
  figure::Axis y{y_ticks, figure::axis_numbers(y_ticks), "$\\mu$ (V)", {}};
  // Placed ticks off any page a document has are no figure zarn-fit
  // writes; coordinates of ten digits are its limit.
  for (double t : ticks) {
    if (!(std::fabs(scaling.xmult * t + scaling.shift) < 1e9)) return 0;
  }
  require_taken(figure::axes_code(style, area, scaling, x, y) +
                figure::point_marks({0, 45.5, 90}, {0, 25, 50}, 1.2) +
                figure::title_code(style, area, 4, label));
  return 0;
}
