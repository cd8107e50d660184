// A free-form value far longer than a unit's window: read in time linear in
// its length (this test's TIMEOUT is what a rescan of the text kept after
// each refill would overrun), as the scan of the whole text reads it.
#include <cstddef>
#include <string>

#include "double_bits.h"
#include "gtest/gtest.h"
#include "scratch.h"
#include "textio/free_form.h"
#include "textio/free_form_scan.h"
#include "textio/units.h"

namespace {

using testing_support::bits;

// A quadratic scan takes some 40 s on the longest; the others, a few MB
// each, show each kind of run that the reader cuts.
constexpr std::size_t kLength = 64 << 20;
constexpr std::size_t kShorter = 4 << 20;

// The value of `text` as a double item scanned whole, at the stream's end.
double whole_scan(const std::string& text) {
  return textio::scan_item(text.data(), text.data() + text.size(), false, true)
      .value;
}

// Reads two double items from unit 5 holding `text`.
void read_two(const std::string& text, double& first, double& second) {
  textio::Unit& u = textio::unit(textio::kStdin);
  u.connect(testing_support::fd_with(text), nullptr, textio::Access::kRead);
  first = second = -7.0;
  textio::read(textio::kStdin, first, second);
  u.close();
}

struct LongCase {
  std::string text;
  double expected;
};

TEST(LongValueTest, ValuesOfManyMegabytesReadAsTheirWholeText) {
  const LongCase cases[] = {
      // Placed by its digits beyond the 40 that count.
      {"3" + std::string(kLength, '3') + "e-" + std::to_string(kLength),
       10.0 / 3.0},
      // Placed by the zeros of its fraction.
      {"0." + std::string(kShorter, '0') + "25e+" +
           std::to_string(kShorter - 4),
       2.5e-5},
      // Blanks before the separator, and an exponent of leading zeros.
      {"-1.5" + std::string(kShorter, ' ') + ",", -1.5},
      {"7e" + std::string(kShorter, '0') + "2", 700.0},
  };
  for (const LongCase& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 12));
    double first, second;
    read_two(c.text + " 4\n", first, second);
    EXPECT_EQ(c.expected, first);
    EXPECT_EQ(bits(whole_scan(c.text + " ")), bits(first));
    EXPECT_EQ(4.0, second);
  }
}

}  // namespace
