#include "figure/log_ticks.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "figure/ticks.h"

namespace figure {
namespace {

constexpr int kAllPowers = 8;  // decades up to which every power is a tick
constexpr int kMostMajor = 8;  // major ticks at most, beyond that
constexpr int kMinorSpan = 6;  // decades up to which minor ticks are drawn
constexpr double kSlack = 1e-9;
constexpr double kFarthest = 400;  // decades: beyond any double's log10  // of
                                   // a decade, for the ends' rounding

// The double nearest 10^k, as its decimal reads.
double power_of_ten(int k) {
  return std::strtod(("1e" + std::to_string(k)).c_str(), nullptr);
}

std::string power_text(long k) { return "$10^{" + std::to_string(k) + "}$"; }

// True when `v` is the double nearest a power of ten, that power in `k`.
bool is_power_of_ten(double v, int& k) {
  if (!(v > 0.0) || !std::isfinite(v)) return false;
  const double guess = std::round(std::log10(v));
  if (guess < -400 || guess > 400) return false;
  k = static_cast<int>(guess);
  return power_of_ten(k) == v;
}

// a / b rounded down, for b > 0.
long floor_div(long a, long b) { return a / b - (a % b < 0 ? 1 : 0); }

// The multiples of `step` among the whole k in [first, last], as ticks.
void powers(long first, long last, long step, LogTicks& t) {
  for (long k = -floor_div(-first, step) * step; k <= last; k += step) {
    t.major.push_back(static_cast<double>(k));
    t.numbers.texts.push_back(power_text(k));
  }
}

// The places k + log10(m) within [lo, hi] of the multipliers m of `kinds`
// (between 1 and 9), k over the powers that reach into the range, and
// their values m 10^k, each the double nearest its decimal.
struct Multiples {
  std::vector<double> places, values;
};
Multiples multiples(double lo, double hi, std::initializer_list<int> kinds) {
  Multiples found;
  const long below = static_cast<long>(std::floor(lo));
  const long above = static_cast<long>(std::floor(hi));
  for (long k = below; k <= above; ++k) {
    const int power = static_cast<int>(k);
    for (int m : kinds) {
      const double place =
          static_cast<double>(k) + std::log10(static_cast<double>(m));
      if (place < lo - kSlack || place > hi + kSlack) continue;
      found.places.push_back(place);
      // 2 x 10^-3 as 2 / 1000, one rounding: 0.002 as its decimal reads.
      found.values.push_back(power >= 0 ? m * power_of_ten(power)
                                        : m / power_of_ten(-power));
    }
  }
  return found;
}

// The ticks of an axis that holds fewer than two powers of ten.
LogTicks narrow_ticks(double lo, double hi) {
  LogTicks t;
  Multiples round = multiples(lo, hi, {1, 2, 5});
  if (round.places.size() >= 2) {
    t.major = round.places;
    t.minor = multiples(lo, hi, {3, 4, 6, 7, 8, 9}).places;
    t.numbers = axis_numbers(round.values);
    return t;
  }
  const std::vector<double> values =
      round_ticks(std::pow(10.0, lo), std::pow(10.0, hi));
  std::vector<double> positive;
  for (double v : values) {
    if (v > 0.0) positive.push_back(v);  // not a 0 that rounding gave
  }
  for (double v : positive) t.major.push_back(std::log10(v));
  t.numbers = axis_numbers(positive);
  return t;
}

}  // namespace

LogTicks log_ticks(double lo, double hi) {
  LogTicks t;
  // No double's log10 lies beyond kFarthest: such ends have no ticks.
  if (!(lo < hi) || !(lo >= -kFarthest) || !(hi <= kFarthest)) return t;
  const long first = static_cast<long>(std::ceil(lo - kSlack));
  const long last = static_cast<long>(std::floor(hi + kSlack));
  if (last - first + 1 < 2) return narrow_ticks(lo, hi);
  long step = 1;
  // The decades between the first power of ten and the last decide: the
  // margin the frame leaves past the data adds none.
  const long decades = last - first;
  if (decades > kAllPowers) {
    // 2, 5, 10, 20, 50, ...: the first that leaves at most kMostMajor.
    const auto count = [&](long s) {
      return floor_div(last, s) - floor_div(first - 1, s);
    };
    for (long scale = 1; step == 1; scale *= 10) {
      for (long m : {2L, 5L, 10L}) {
        if (count(m * scale) <= kMostMajor) {
          step = m * scale;
          break;
        }
      }
    }
  }
  powers(first, last, step, t);
  if (decades <= kMinorSpan) {
    t.minor = multiples(lo, hi, {2, 3, 4, 5, 6, 7, 8, 9}).places;
  }
  return t;
}

LogTicks log_hand_ticks(const std::vector<double>& values) {
  LogTicks t;
  for (double v : values) {
    int k = 0;
    if (!is_power_of_ten(v, k)) {
      t = LogTicks();
      for (double w : values) t.major.push_back(std::log10(w));
      t.numbers = axis_numbers(values);
      return t;
    }
    t.major.push_back(k);
    t.numbers.texts.push_back(power_text(k));
  }
  return t;
}

}  // namespace figure
