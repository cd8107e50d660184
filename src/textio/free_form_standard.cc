#include "textio/free_form_standard.h"

#include <cstddef>

#include "textio/bytes.h"
#include "textio/decimal.h"
#include "textio/digit_words.h"

namespace textio {

ItemScan standard_internal::scan_rest(const char* p, const char* end,
                                      bool stream_end) {
  using bytes::is_digit;
  const ItemScan declined = {p, ScanStatus::kDeclined};
  // Not "inf" or "nan", which the conversion reads too.
  const char* const digits = p < end && *p == '-' ? p + 1 : p;
  if (digits == end || !(is_digit(*digits) || *digits == '.')) return declined;
  double value;
  const char* q = decimal_internal::standard_number(p, end, value);
  if (q == nullptr || q - p > static_cast<std::ptrdiff_t>(kSignificantDigits)) {
    return declined;
  }
  const unsigned ends = q == end ? (stream_end ? kEnds : 0) : class_of(*q);
  if ((ends & kEnds) == 0) return declined;
  // An exponent of nine digits or more ends in nine digits, after at least
  // two characters: "1e100000000".
  if (q - p > 10 && is_digit(q[-9]) &&
      digit_words::leading_digits(bytes::load_word(q - 8)) == 8) {
    const char* run = q - 9;
    while (run > p && is_digit(run[-1])) --run;
    const char* before = run - 1;
    if (run > p && (*before == '+' || *before == '-') && before > p) --before;
    if (run > p && (*before == 'e' || *before == 'E')) return declined;
  }
  // The separator: blanks and tabs, then at most one comma. One blank or
  // tab before anything but another or a comma is the common case.
  if ((ends & kBlank) != 0) {
    ++q;
    if (q < end && (class_of(*q) & (kBlank | kComma)) != 0) {
      while (q < end && (class_of(*q) & kBlank) != 0) ++q;
      if (q < end && *q == ',') ++q;
    }
    if (q == end && !stream_end) return declined;
  } else if ((ends & kComma) != 0) {
    ++q;
  }
  return {q, ScanStatus::kValue, value};
}

}  // namespace textio
