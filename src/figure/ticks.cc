#include "figure/ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "datafile/date.h"
#include "datafile/number.h"

namespace figure {
namespace {

// A step of mantissa times ten to the power: 1, 2, 25 (with the power one
// lower) and 5.
struct Step {
  long mantissa;
  int power;
};

// k times the step, as the double nearest the decimal: an integer times or
// divided by an exact power of ten rounds once.
double multiple(long k, Step step) {
  double n = static_cast<double>(k * step.mantissa);
  double p = std::pow(10.0, std::abs(step.power));
  return step.power >= 0 ? n * p : n / p;
}

double size(Step step) { return multiple(1, step); }

// The first and last k with k times the step within [lo, hi], allowing a
// relative 1e-9 of the step for the rounding of lo / step.
void range(double lo, double hi, Step step, long& first, long& last) {
  double s = size(step);
  first = static_cast<long>(std::ceil(lo / s - 1e-9));
  last = static_cast<long>(std::floor(hi / s + 1e-9));
}

}  // namespace

std::vector<double> round_ticks(double lo, double hi) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) return {};
  if (!(lo < hi)) return {lo};
  // Beyond twelve digits between the range and its ends no step is both
  // round and countable in a long; the ends stand for themselves.
  // Nor is there one for a range beyond the doubles' own (its width or its
  // step's power of ten not finite).
  const double width = hi - lo;
  if (!std::isfinite(width) || width < 1e-300 ||
      std::fmax(std::fabs(lo), std::fabs(hi)) / width > 1e12) {
    return {lo, hi};
  }
  int top = static_cast<int>(std::floor(std::log10(hi - lo)));
  const Step kinds[] = {{1, 0}, {2, 0}, {25, -1}, {5, 0}};
  Step best{0, 0};
  long best_count = 0;
  long best_miss = std::numeric_limits<long>::max();
  // Steps from a tenth of the range's power of ten to ten times it hold
  // every count from many to one, so the choice is among them.
  for (int power = top - 2; power <= top + 1; ++power) {
    for (Step kind : kinds) {
      Step step{kind.mantissa, kind.power + power};
      long first = 0, last = 0;
      range(lo, hi, step, first, last);
      long count = last - first + 1;
      if (count < 4 || count > 8) continue;
      long miss = std::labs(count - 6) * 2 + (kind.mantissa == 25 ? 1 : 0);
      if (miss < best_miss) {
        best = step;
        best_count = count;
        best_miss = miss;
      }
    }
  }
  std::vector<double> ticks;
  if (best_count == 0) return {lo, hi};
  long first = 0, last = 0;
  range(lo, hi, best, first, last);
  for (long k = first; k <= last; ++k) {
    double t = multiple(k, best);
    ticks.push_back(t == 0.0 ? 0.0 : t);  // no negative zero
  }
  return ticks;
}

TickList parse_ticks(std::string_view text) {
  TickList list;
  const std::size_t items =
      static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) + 1;
  if (items > kMostHandTicks) {
    list.error = std::to_string(items) + " ticks given, more than the " +
                 std::to_string(kMostHandTicks) + " an axis takes";
    return list;
  }
  std::size_t item = 1;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = text.find(',', start);
    std::string_view field = text.substr(start, comma == std::string_view::npos
                                                    ? std::string_view::npos
                                                    : comma - start);
    std::string quoted = "'" + std::string(text) + "'";
    if (field.empty()) {
      list.error = "empty item " + std::to_string(item) + " in " + quoted;
      return list;
    }
    double value = 0.0;
    // A date stands for its decimal year, as the data's dates are read.
    if (datafile::plain_decimal(field, '.', value) !=
            datafile::NumberStatus::kNumber &&
        !datafile::decimal_year(field, value)) {
      list.error = "'" + std::string(field) + "' in " + quoted +
                   " is not a number or a date";
      return list;
    }
    list.values.push_back(value);
    if (comma == std::string_view::npos) return list;
    start = comma + 1;
    ++item;
  }
}

double multiple_below(double v, int p) {
  // q 10^p read from its decimal text, so that the product is not rounded
  // twice.
  const auto times_power = [p](double q) {
    char text[400];
    std::snprintf(text, sizeof text, "%.0fe%d", q, p);
    return std::strtod(text, nullptr);
  };
  const double q = std::floor(v / std::pow(10.0, p));
  const double above = times_power(q + 1);
  const double ulp = std::nextafter(std::fabs(v), HUGE_VAL) - std::fabs(v);
  return above - v <= 4 * ulp ? above : times_power(q);
}

}  // namespace figure
