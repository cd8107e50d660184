#include "picture/collapsed.h"

#include <initializer_list>

#include "picture/tenths.h"
#include "textio/fields.h"

namespace picture {
namespace {

// The placed values' fields in the curve record: F8.1.
constexpr int kWidth = 8;
constexpr int kDecimals = 1;

// The rule itself, on the fields' text.
bool collapsed_text(const double pxy[6]) {
  char fields[6 * kWidth];
  for (int k = 0; k < 6; ++k) {
    textio::fixed(pxy[k], kWidth, kDecimals, fields + k * kWidth);
  }
  return collapsed_fields(fields);
}

}  // namespace

bool collapsed(const double pxy[6]) {
  // The tenths tell most curves apart, the start and end x most often, and
  // without a conversion; the text decides only what they leave open.
  bool sure = true;
  for (int c = 0; c < 2; ++c) {
    double first = 0.0, n = 0.0;
    const bool first_known = field_tenths(pxy[c], first);
    for (int k : {c + 4, c + 2}) {
      const bool known = field_tenths(pxy[k], n) && first_known;
      if (known && n != first) return false;
      sure = sure && known;
    }
  }
  return sure || collapsed_text(pxy);
}

}  // namespace picture
