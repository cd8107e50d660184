// Free-form reads of integer and double items, in varying sequences, on
// arbitrary bytes.
//
// Input: one byte that picks the unit (bit 0: the input file, unit 1, else
// standard input) and the number of statements (1 to 4); then, for each
// statement, a byte for its number of items (0 to 24) and three bytes of
// item kinds (bit i set: item i is an integer); the rest is the unit's text.
// With bit 3 of the first byte set, each '~' of the text stands for 40,000
// more of the character before it: values far longer than a unit's window.
// A read that fails must end in one of the free-form reports, whole.

#include <cstddef>
#include <cstdint>
#include <string>

#include "harness.h"
#include "textio/free_form.h"
#include "textio/units.h"

namespace {

constexpr int kMostItems = 24;
constexpr std::size_t kStretch = 40000;

// The text with each '~' made kStretch copies of the character before it.
std::string stretched(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '~' && !out.empty()) {
      out.append(kStretch, out.back());
    } else {
      out += c;
    }
  }
  return out;
}

struct Statement {
  int items;
  std::uint32_t kinds;
  bool has_integer() const {
    std::uint32_t used = (std::uint32_t{1} << items) - 1;
    return (kinds & used) != 0;
  }
};

// The first line of a failure report that a free-form read may give.
bool expected_first_line(const std::string& line, bool integer_items,
                         bool started_at_end) {
  if (started_at_end) return line == "read start: end of file";
  if (line == "list in: end of file") return true;
  if (line == "invalid integer: read unexpected character")
    return integer_items;
  return line == "invalid number: incomprehensible list input" ||
         line == "exponent field: incomprehensible list input" ||
         line == "bad repetition count: incomprehensible list input";
}

void check_report(const std::string& report, int n, bool integer_items,
                  bool started_at_end) {
  std::string first = report.substr(0, report.find('\n'));
  if (!expected_first_line(first, integer_items, started_at_end)) {
    fuzz::mismatch("unexpected failure of a free-form read",
                   started_at_end ? "read start: end of file" : "a list report",
                   report);
  }
  std::string rest =
      std::string("apparent state: unit ") +
      (n == textio::kInput ? "1 named points.dat" : "5 (unnamed)") +
      "\nlast format: list io\n"
      "lately reading sequential formatted external IO\n";
  if (report != first + "\n" + rest) {
    fuzz::mismatch("report lines of a free-form read", first + "\n" + rest,
                   report);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  static fuzz::ScratchFile input;
  static fuzz::ScratchFile report;
  fuzz::throw_on_abnormal_end();  // only sets the hook: cheap to repeat

  fuzz::Bytes bytes(data, size);
  const std::uint8_t head = bytes.byte();
  const int n = (head & 1) ? textio::kInput : textio::kStdin;
  Statement statements[4];
  const int count = 1 + (head >> 1) % 4;
  for (int s = 0; s < count; ++s) {
    statements[s].items = bytes.byte() % (kMostItems + 1);
    std::uint32_t kinds = 0;
    for (int k = 0; k < 3; ++k) kinds = kinds << 8 | bytes.byte();
    statements[s].kinds = kinds;
  }
  input.fill((head & 8) ? stretched(bytes.rest()) : bytes.rest());
  report.fill("");

  const int free_before = fuzz::lowest_free_descriptor();
  input.connect(n, n == textio::kInput ? "points.dat" : nullptr,
                textio::Access::kRead);
  report.connect(textio::kStderr, nullptr, textio::Access::kWrite);

  int s = 0;
  bool started_at_end = false;
  try {
    for (; s < count; ++s) {
      started_at_end = textio::unit(n).at_end();
      std::int32_t integers[kMostItems] = {};
      double doubles[kMostItems] = {};
      textio::ListRead read(n);
      for (int i = 0; i < statements[s].items; ++i) {
        if (statements[s].kinds >> i & 1) {
          read >> integers[i];
        } else {
          read >> doubles[i];
        }
      }
      read.end();
      if (started_at_end) {
        fuzz::mismatch("a read started at the end did not fail",
                       "read start: end of file", "no failure");
      }
    }
  } catch (const fuzz::Abandoned&) {
    check_report(report.contents(), n, statements[s].has_integer(),
                 started_at_end);
  }
  fuzz::release_units();
  if (fuzz::lowest_free_descriptor() != free_before) {
    fuzz::mismatch("a descriptor was left open", "none", "one");
  }
  return 0;
}
