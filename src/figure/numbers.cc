#include "figure/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>

#include "figure/ticks.h"
#include "textio/chars.h"

namespace figure {
namespace {

constexpr int kMostDecimals = 10;  // to read each tick as its value
constexpr int kMostDistinct = 17;  // to tell ticks apart that differ
constexpr int kLongDigits = 8;     // beyond this an offset is tried
constexpr int kMostDigits = 16;    // a mantissa's decimals, all a double has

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

int digits(const std::string& text) {
  int n = 0;
  for (char c : text) n += textio::is_digit(c) ? 1 : 0;
  return n;
}

// Texts of values, one a value, and whether values that differ read apart.
struct Written {
  std::vector<std::string> texts;
  int longest = 0;  // the most digits of a text
  bool distinct = false;
  bool reads = true;  // every text reads as its value to the tolerance
};

// True when no two of `values` that differ have the same text. Rounding to
// a fixed form keeps the order, so neighbours in value order decide.
bool read_apart(const std::vector<double>& values,
                const std::vector<std::string>& texts) {
  std::vector<std::size_t> order(values.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return values[a] < values[b];
  });
  for (std::size_t i = 1; i < order.size(); ++i) {
    const std::size_t a = order[i - 1], b = order[i];
    if (values[a] != values[b] && texts[a] == texts[b]) return false;
  }
  return true;
}

// The texts of `values` with d decimals; whether they tell `ticks` apart,
// of which the values are the ticks themselves, scaled or less an offset
// (where ticks that differ may have come to one value).
Written with_decimals(const std::vector<double>& values, int d,
                      const std::vector<double>& ticks) {
  Written w;
  for (double v : values) {
    w.texts.push_back(fixed(v, d));
    w.longest = std::max(w.longest, digits(w.texts.back()));
  }
  w.distinct = read_apart(ticks, w.texts);
  return w;
}

bool reads_back(const std::vector<double>& values, int d, double tolerance) {
  for (double v : values) {
    if (std::fabs(std::strtod(fixed(v, d).c_str(), nullptr) - v) > tolerance) {
      return false;
    }
  }
  return true;
}

// The fewest decimals, up to ten, with which every value reads back as
// itself to `tolerance`, and more, up to 17, where ticks that differ would
// read alike.
Written fewest(const std::vector<double>& values, double tolerance,
               const std::vector<double>& ticks) {
  int d = 0;
  while (d < kMostDecimals && !reads_back(values, d, tolerance)) ++d;
  const bool reads = reads_back(values, d, tolerance);
  Written w = with_decimals(values, d, ticks);
  while (!w.distinct && d < kMostDistinct) {
    w = with_decimals(values, ++d, ticks);
  }
  w.reads = reads;
  return w;
}

double largest_of(const std::vector<double>& values) {
  double largest = 0.0;
  for (double v : values) largest = std::fmax(largest, std::fabs(v));
  return largest;
}

// The power of ten of |v| > 0 as its decimal form tells it: 9.99e-5 -> -5.
int power_of(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*e", kMostDigits, v);
  return std::atoi(std::strchr(text, 'e') + 1);
}

// v / 10^k from v's own decimal digits, so that no power of ten overflows
// (5e-324 is 4.94... times 10^-324).
double shifted(double v, int k) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*e", kMostDigits, v);
  const int e = std::atoi(std::strchr(text, 'e') + 1);
  std::snprintf(std::strchr(text, 'e'), 16, "e%d", e - k);
  return std::strtod(text, nullptr);
}

// A decimal without the zeros that end its fraction: "1.500" -> "1.5",
// "2.000" -> "2".
std::string trimmed(std::string text) {
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string times_ten(int k) {
  return "\\times 10^{" + std::to_string(k) + "}";
}

// The numbers of an axis before they are put in math mode.
struct Form {
  Written written;
  std::string once;  // written once for the axis, after "\times": "", or
                     // "\times 10^{k}" and/or "+offset"
};

// Every value with the same decimals, read back to `tolerance` (by default
// a billionth of the largest), or, when every value other than zero would
// need more than four digits, divided by 10^k, k the power of ten of the
// largest, unless that writes no value shorter; `ticks` are what the values
// stand for, which must read apart.
Form plain_or_scaled(const std::vector<double>& values, double tolerance,
                     const std::vector<double>& ticks) {
  Form plain{fewest(values, tolerance, ticks), ""};
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i] != 0.0 && digits(plain.written.texts[i]) <= 4) return plain;
  }
  const double largest = largest_of(values);
  if (largest == 0.0) return plain;
  const int k = power_of(largest);
  std::vector<double> mantissas;
  for (double v : values) mantissas.push_back(v == 0.0 ? 0.0 : shifted(v, k));
  // The tolerance at that scale, at least the mantissas' own billionth:
  // a billionth of 5e-324 is no double.
  const double scaled_tolerance =
      std::fmax(shifted(tolerance, k), 1e-9 * largest_of(mantissas));
  Form scaled{fewest(mantissas, scaled_tolerance, ticks), times_ten(k)};
  // A factor that leaves the numbers as long (2024.2 as 2.0242) is no help,
  // unless without it the values do not read as themselves or read alike.
  const Written& p = plain.written;
  const Written& s = scaled.written;
  if (p.distinct && p.reads && s.longest >= p.longest) return plain;
  if (!s.distinct && p.distinct) return plain;
  return scaled;
}

// The offset of values that lie close together: the lowest rounded down to
// a multiple of 10^p, 10^p above their span (or up to one, where the lowest
// is that multiple but for its own rounding: 1e45 is a double just below),
// as written in `text` ("+2024.239", "+1\times 10^{15}" or
// "+1\times 10^{-40}", where that is shorter than the decimals) and read
// back from it; 0 when they do not lie close (the offset would be 0, or the
// span is not finite).
double offset_of(const std::vector<double>& values, std::string& text) {
  if (values.size() < 2) return 0.0;
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  const double span = *hi - *lo;
  if (!(span > 0.0) || !std::isfinite(span)) return 0.0;
  const int p = power_of(span) + 1;
  if (p < -300 || p > 300) return 0.0;
  const double o = multiple_below(*lo, p);
  if (o == 0.0 || !std::isfinite(o)) return 0.0;
  std::string t = trimmed(fixed(std::fabs(o), std::max(0, -p)));
  std::string written = t;
  if (digits(t) > kLongDigits) {
    // 1000000000000000 as 1\times 10^{15}: its digits down to 10^p, the
    // power as printf carries it (9.99...e44 rounded up is 1e45, not 10).
    char e_form[64];
    std::snprintf(e_form, sizeof e_form, "%.*e",
                  std::min(power_of(std::fabs(o)) - p, kMostDigits),
                  std::fabs(o));
    char* e = std::strchr(e_form, 'e');
    const int k = std::atoi(e + 1);
    *e = '\0';
    const std::string mantissa = trimmed(e_form);
    // The power costs about two digits more.
    if (digits(mantissa) + 2 < digits(t)) {
      written = mantissa + times_ten(k);
      t = mantissa + "e" + std::to_string(k);
    }
  }
  text = (o < 0 ? "-" : "+") + written;
  const double back = std::strtod(t.c_str(), nullptr);
  return o < 0 ? -back : back;
}

// Values that lie close together as their differences from an offset
// written once; an empty form when there is no offset. The differences are
// exact (the offset lies within a factor 2 of each value) but for the
// values' own rounding, a few units in the last place of the largest.
Form with_offset(const std::vector<double>& values) {
  std::string text;
  const double o = offset_of(values, text);
  if (o == 0.0) return {};
  std::vector<double> differences;
  double largest = 0.0, widest = 0.0;
  for (double v : values) {
    differences.push_back(v - o);
    largest = std::fmax(largest, std::fabs(v));
    widest = std::fmax(widest, std::fabs(v - o));
  }
  const double ulp = std::nextafter(largest, HUGE_VAL) - largest;
  Form f =
      plain_or_scaled(differences, std::fmax(1e-9 * widest, 64 * ulp), values);
  f.once += text;
  return f;
}

// Each value in its own scientific form, with the fewest digits that read
// as the value to a billionth of itself and tell the values apart; the
// last way, which always holds, since 17 digits tell every double.
Form each_scientific(const std::vector<double>& values) {
  Form f;
  for (int d = 0; d <= kMostDigits; ++d) {
    Written w;
    bool reads = true;
    for (double v : values) {
      // The value's own digits, rounded once: "6.19e-304".
      char text[64];
      std::snprintf(text, sizeof text, "%.*e", d, v == 0.0 ? 0.0 : v);
      char* e = std::strchr(text, 'e');
      reads = reads &&
              std::fabs(std::strtod(text, nullptr) - v) <= 1e-9 * std::fabs(v);
      const int k = std::atoi(e + 1);
      *e = '\0';
      w.texts.push_back(std::string(text) + times_ten(k));
      w.longest = std::max(w.longest, digits(w.texts.back()));
    }
    w.distinct = read_apart(values, w.texts);
    f.written = w;
    if (w.distinct && reads) break;
  }
  return f;
}

std::string math(const std::string& text) { return "$" + text + "$"; }

}  // namespace

AxisNumbers axis_numbers(const std::vector<double>& ticks) {
  std::vector<double> values;
  double largest = 0.0;
  for (double t : ticks) {
    if (!std::isfinite(t)) continue;
    values.push_back(t);
    largest = std::fmax(largest, std::fabs(t));
  }
  Form form = plain_or_scaled(values, 1e-9 * largest, values);
  if (!form.written.distinct || form.written.longest > kLongDigits) {
    Form offset = with_offset(values);
    if (offset.written.distinct &&
        (!form.written.distinct ||
         offset.written.longest < form.written.longest)) {
      form = offset;
    }
  }
  if (!form.written.distinct) form = each_scientific(values);
  AxisNumbers numbers;
  std::size_t next = 0;
  for (double t : ticks) {
    numbers.texts.push_back(std::isfinite(t) ? math(form.written.texts[next++])
                                             : std::string());
  }
  if (!form.once.empty()) numbers.factor = math(form.once);
  return numbers;
}

}  // namespace figure
