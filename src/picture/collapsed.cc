#include "picture/collapsed.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "textio/fields.h"

namespace picture {
namespace {

// The placed values' fields in the curve record: F8.1.
constexpr int kWidth = 8;
constexpr int kDecimals = 1;

// The tenths that the field of v shows, as a whole number in n, when v
// alone tells them for sure: v well inside the field's range and v * 10 not
// a whole number plus a half, to within far more than the error of that
// product (below 2^-33 at these magnitudes); then the product rounded to a
// whole number is what the field shows. False for anything else: not
// finite, too wide, or near a tie.
bool tenths(double v, double& n) {
  if (!(std::fabs(v) < 99999.0)) return false;
  // Adding and taking away 1.5 * 2^52 rounds to a whole number.
  constexpr double kRound = 6755399441055744.0;
  const double t = v * 10.0;
  n = (t + kRound) - kRound;
  return std::fabs(t - n) <= 0.4999;
}

// The rule itself, on the fields' text.
bool collapsed_text(const double pxy[6]) {
  char field[6][kWidth];
  for (int k = 0; k < 6; ++k)
    textio::fixed(pxy[k], kWidth, kDecimals, field[k]);
  if (field[0][0] == '*' || field[1][0] == '*') return false;
  for (int k = 2; k < 6; ++k) {
    if (std::memcmp(field[k], field[k % 2], kWidth) != 0) return false;
  }
  return true;
}

}  // namespace

bool collapsed(const double pxy[6]) {
  // The tenths tell most curves apart, the start and end x most often, and
  // without a conversion; the text decides only what they leave open.
  bool sure = true;
  for (int c = 0; c < 2; ++c) {
    double first = 0.0, n = 0.0;
    const bool first_known = tenths(pxy[c], first);
    for (int k : {c + 4, c + 2}) {
      const bool known = tenths(pxy[k], n) && first_known;
      if (known && n != first) return false;
      sure = sure && known;
    }
  }
  return sure || collapsed_text(pxy);
}

}  // namespace picture
