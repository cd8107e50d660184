// A free-form value far longer than a unit's window: read as the scan of the
// whole text reads it, in time linear in its length.
#include <algorithm>
#include <cstddef>
#include <string>

#include "cpu_seconds.h"
#include "double_bits.h"
#include "gtest/gtest.h"
#include "scratch.h"
#include "textio/free_form.h"
#include "textio/free_form_scan.h"
#include "textio/units.h"

namespace {

using testing_support::bits;
using testing_support::cpu_seconds;

// A value of kLength digits, and others of a few MB that show each kind of
// run that the reader cuts.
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

// The reads of a value of n digits and more, timed; `least` is the fastest
// so far, since other work can only add time.
class ReadTimes {
 public:
  explicit ReadTimes(std::size_t n)
      : text_("3" + std::string(n, '3') + "e-" + std::to_string(n) + " 4\n") {}
  void run(int times) {
    for (int k = 0; k < times; ++k) {
      double first, second;
      const double start = cpu_seconds();
      read_two(text_, first, second);
      least_ = std::min(least_, cpu_seconds() - start);
      EXPECT_EQ(10.0 / 3.0, first);
    }
  }
  double least() const { return least_; }

 private:
  std::string text_;
  double least_ = 1e9;
};

// Eight times the digits take about eight times as long to read; a rescan
// of the text kept after each refill takes many times that. The ratio of
// the least times is held to 24: one that looks larger is measured again,
// a few times at most, since a busy machine can slow any one read.
TEST(LongValueTest, ReadingTimeIsLinearInTheLength) {
  ReadTimes small(kLength / 16), large(kLength / 2);
  small.run(3);
  const auto linear = [&] { return large.least() < 24.0 * small.least(); };
  for (int round = 0; round < 3 && (round == 0 || !linear()); ++round) {
    large.run(1);
  }
  EXPECT_TRUE(linear()) << small.least() << " s for " << kLength / 16
                        << " digits, " << large.least() << " s for "
                        << kLength / 2;
}

}  // namespace
