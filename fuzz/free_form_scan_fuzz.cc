// The scan of free-form items on arbitrary bytes, with no unit in sight.
// Each scan must stay inside its text (the text lies in a block of exactly
// its size), a scan that decides on part of the text must decide the same
// on all of it, the short way must agree with the general scan wherever it
// takes an item, and a plain value must be the standard conversion of the
// same number written in the standard form. A part that needs more, made
// shorter as a reader makes a long one, joined by the rest must read as the
// whole text does.
//
// Input: one byte of flags (bit 0: an integer item, bit 1: the stream goes
// on after the text), one byte that picks where the text is cut for the
// partial scan; the rest is the text.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "double_bits.h"
#include "harness.h"
#include "textio/free_form_scan.h"
#include "textio/free_form_standard.h"

namespace {

using textio::ItemScan;
using textio::ScanStatus;

using testing_support::bits;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The text in a block of its own size, so that a read past it is caught.
struct Text {
  explicit Text(const std::string& s)
      : size(s.size()), bytes(new char[s.size() ? s.size() : 1]) {
    std::memcpy(bytes.get(), s.data(), s.size());
  }
  const char* begin() const { return bytes.get(); }
  const char* end() const { return bytes.get() + size; }
  std::size_t size;
  std::unique_ptr<char[]> bytes;
};

std::string describe(const ItemScan& r, const char* begin) {
  return "status " + std::to_string(static_cast<int>(r.status)) + " next " +
         std::to_string(r.next - begin) + " value " + std::to_string(r.value) +
         " repeat " + std::to_string(r.repeat);
}

bool failure(ScanStatus s) { return s >= ScanStatus::kBadNumber; }

bool same(const ItemScan& a, const char* a_begin, const ItemScan& b,
          const char* b_begin) {
  if (a.status != b.status || a.next - a_begin != b.next - b_begin) {
    return false;
  }
  if (a.status == ScanStatus::kValue && bits(a.value) != bits(b.value)) {
    return false;
  }
  return (a.status != ScanStatus::kValue && a.status != ScanStatus::kNull) ||
         a.repeat == b.repeat;
}

// The value of a double item as the value syntax gives it, when the text
// holds a plain one (no repeat count, at most 40 digits): its number in
// the standard form, converted by strtod. False for anything else.
bool model_value(const std::string& s, double& value) {
  std::size_t i = 0;
  for (;;) {
    if (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n')) {
      ++i;
    } else if (i + 1 < s.size() && s[i] == '\r' && s[i + 1] == '\n') {
      i += 2;
    } else {
      break;
    }
  }
  std::string number;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') number += '-';
    ++i;
  }
  std::string digits;
  for (; i < s.size() && is_digit(s[i]); ++i) number += s[i], digits += s[i];
  if (i < s.size() && s[i] == '*') return false;
  if (i < s.size() && s[i] == '.') {
    number += s[i++];
    for (; i < s.size() && is_digit(s[i]); ++i) number += s[i], digits += s[i];
  }
  if (digits.empty() || digits.size() > 40) return false;
  if (i < s.size()) {
    const char c = s[i];
    const bool letter = c == 'e' || c == 'E' || c == 'd' || c == 'D';
    if (letter || c == '+' || c == '-') {
      if (letter) ++i;
      std::string exponent = "e";
      if (i < s.size() && (s[i] == '+' || s[i] == '-')) exponent += s[i++];
      const std::size_t first = i;
      for (; i < s.size() && is_digit(s[i]); ++i) exponent += s[i];
      if (i == first || i - first > 8) return false;
      number += exponent;
    }
  }
  value = std::strtod(number.c_str(), nullptr);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  fuzz::Bytes bytes(data, size);
  const std::uint8_t flags = bytes.byte();
  const bool integer_item = flags & 1;
  const bool stream_end = !(flags & 2);
  const std::uint8_t cut_byte = bytes.byte();
  const std::string text = bytes.rest();
  const Text whole(text);

  const ItemScan r =
      textio::scan_item(whole.begin(), whole.end(), integer_item, stream_end);
  if (r.next < whole.begin() || r.next > whole.end()) {
    fuzz::mismatch("scan_item stopped outside its text", "inside",
                   describe(r, whole.begin()));
  }
  if (stream_end && r.status == ScanStatus::kMore) {
    fuzz::mismatch("scan_item wants more text after the stream's end",
                   "a decision", "kMore");
  }

  // The same scan on a part of the text that the stream goes on after.
  const std::size_t cut = text.empty() ? 0 : cut_byte % (text.size() + 1);
  const Text part(text.substr(0, cut));
  const ItemScan p =
      textio::scan_item(part.begin(), part.end(), integer_item, false);
  if (p.status != ScanStatus::kMore && r.status != ScanStatus::kMore &&
      !(failure(p.status) && failure(r.status)) &&
      !same(p, part.begin(), r, whole.begin())) {
    fuzz::mismatch("a decision on part of the text", describe(r, whole.begin()),
                   describe(p, part.begin()));
  }

  // What a reader keeps of a part that needs more, made shorter and joined
  // by the rest of the text, reads as the whole does.
  if (p.status == ScanStatus::kMore && r.status != ScanStatus::kMore) {
    const std::size_t from = static_cast<std::size_t>(p.next - part.begin());
    std::string kept = text.substr(from, cut - from);
    long long shift = 0;
    kept.resize(textio::shorten_item(kept.data(), kept.size(), shift));
    const Text joined(kept + text.substr(cut));
    const ItemScan j = textio::scan_item(joined.begin(), joined.end(),
                                         integer_item, stream_end, shift);
    // j's place in the whole text.
    const std::ptrdiff_t at = (j.next - joined.begin()) -
                              static_cast<std::ptrdiff_t>(kept.size()) +
                              static_cast<std::ptrdiff_t>(cut);
    ItemScan moved = j;
    moved.next = whole.begin() + std::min<std::ptrdiff_t>(
                                     std::max<std::ptrdiff_t>(at, 0),
                                     static_cast<std::ptrdiff_t>(text.size()));
    const bool alike = failure(r.status)
                           ? j.status == r.status
                           : moved.next - whole.begin() == at &&
                                 same(moved, whole.begin(), r, whole.begin());
    if (!alike) {
      fuzz::mismatch("a shortened part joined by the rest",
                     describe(r, whole.begin()),
                     describe(j, joined.begin()) + " of a joined text of " +
                         std::to_string(kept.size()) + " kept");
    }
  }

  const ItemScan s = textio::scan_standard_item(whole.begin(), whole.end(),
                                                integer_item, stream_end);
  if (s.status != ScanStatus::kDeclined &&
      !same(s, whole.begin(), r, whole.begin())) {
    fuzz::mismatch("the short way against scan_item",
                   describe(r, whole.begin()), describe(s, whole.begin()));
  }

  double want;
  if (!integer_item && r.status == ScanStatus::kValue && r.repeat == 1 &&
      model_value(text, want) && bits(want) != bits(r.value)) {
    fuzz::mismatch("the value of a plain number", std::to_string(want),
                   std::to_string(r.value));
  }
  return 0;
}
