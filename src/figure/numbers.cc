#include "figure/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "textio/chars.h"

namespace figure {
namespace {

constexpr int kMostDecimals = 10;

// value with `decimals` decimals, without the sign of a zero.
std::string fixed(double value, int decimals) {
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s = text;
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) {
    s.erase(0, 1);
  }
  return s;
}

// The fewest decimals, up to ten, with which every value reads back as
// itself to a billionth of the largest.
int decimals_needed(const std::vector<double>& values) {
  double largest = 0.0;
  for (double v : values) largest = std::fmax(largest, std::fabs(v));
  for (int d = 0; d <= kMostDecimals; ++d) {
    bool exact = true;
    for (double v : values) {
      if (std::fabs(std::strtod(fixed(v, d).c_str(), nullptr) - v) >
          1e-9 * largest) {
        exact = false;
        break;
      }
    }
    if (exact) return d;
  }
  return kMostDecimals;
}

int digits(const std::string& text) {
  int n = 0;
  for (char c : text) n += textio::is_digit(c) ? 1 : 0;
  return n;
}

std::string math(const std::string& text) { return "$" + text + "$"; }

// Every tick with d decimals, no factor.
AxisNumbers plain_of(const std::vector<double>& ticks, int d) {
  AxisNumbers numbers;
  for (double t : ticks) numbers.texts.push_back(math(fixed(t, d)));
  return numbers;
}

}  // namespace

AxisNumbers axis_numbers(const std::vector<double>& ticks) {
  AxisNumbers plain;
  const int d = decimals_needed(ticks);
  int longest = 0;        // the most digits of a tick
  bool all_long = false;  // every tick but zero has more than four
  double largest = 0.0;
  for (double t : ticks) {
    plain.texts.push_back(math(fixed(t, d)));
    const int n = digits(plain.texts.back());
    longest = std::max(longest, n);
    if (t == 0.0) continue;
    if (n <= 4) return plain_of(ticks, d);
    all_long = true;
    largest = std::fmax(largest, std::fabs(t));
  }
  if (!all_long) return plain;
  const int k = static_cast<int>(std::floor(std::log10(largest)));
  const double scale = std::pow(10.0, std::abs(k));
  std::vector<double> mantissas;
  for (double t : ticks) mantissas.push_back(k >= 0 ? t / scale : t * scale);
  const int md = decimals_needed(mantissas);
  AxisNumbers scaled;
  int scaled_longest = 0;
  for (double m : mantissas) {
    scaled.texts.push_back(math(fixed(m, md)));
    scaled_longest = std::max(scaled_longest, digits(scaled.texts.back()));
  }
  // A factor that leaves the numbers as long (2024.2 as 2.0242) is no help.
  if (scaled_longest >= longest) return plain;
  scaled.factor = "$\\times 10^{" + std::to_string(k) + "}$";
  return scaled;
}

}  // namespace figure
