// Point files as their intake reads them, one statement of all the pairs,
// over texts that fill the unit's buffer several times and values of every
// shape, plain or not: each value must come out as the standard conversion
// of its text, or as the item's value before the read where it is null.
#include <signal.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "double_bits.h"
#include "gtest/gtest.h"
#include "scratch.h"
#include "test_random.h"
#include "textio/free_form.h"
#include "textio/units.h"

namespace {

using textio::unit;

constexpr double kPreset = -7.0;

void feed(const std::string& text) {
  textio::Unit& u = unit(5);
  if (u.connected() && u.fd() > 2) u.close();
  u.connect(testing_support::fd_with(text), nullptr, textio::Access::kRead);
}

using testing_support::bits;

// A point file's text with the value each of its items must receive.
struct PointText {
  std::string text;
  std::vector<double> items;
};

using Random = testing_support::TestRandom;

// Values of every length either side of the point around the digits that
// the plain scan takes, the forms it leaves to the general scan (exponents,
// whole numbers, repeat counts, too many digits), null items, and every
// kind of separator.
PointText random_point_text(Random& r, std::size_t at_least) {
  const char* const separators[] = {" ",  "  ",   "\t",      ",",    " , ",
                                    "\n", "\r\n", " \n\n  ", ", \n", " \t"};
  const char* const signs[] = {"", "", "-", "+"};
  PointText p;
  while (p.text.size() < at_least || p.items.size() % 2 != 0) {
    const std::size_t kind = r.below(20);
    if (kind == 0) {  // a null item
      p.text += r.below(2) == 0 ? "\n," : "\r\n ,";
      p.items.push_back(kPreset);
      continue;
    }
    std::string number = signs[r.below(4)];
    const std::size_t before = r.below(10) == 0 ? r.below(21) : r.below(4);
    const std::size_t after = r.below(10) == 0 ? r.below(21) : r.below(9);
    number += r.digits(before);
    if (after > 0 || r.below(3) != 0) number += "." + r.digits(after);
    if (before + after == 0) number += "0";
    std::string text = number;
    double value = std::strtod(number.c_str(), nullptr);
    std::size_t copies = 1;
    if (kind == 1) {  // an exponent
      const std::string exponent = std::to_string(r.below(41));
      text += (r.below(2) == 0 ? "e-" : "-") + exponent;
      value = std::strtod((number + "e-" + exponent).c_str(), nullptr);
    } else if (kind == 2) {  // a repeat count, of a value or of nulls
      copies = 2 + r.below(2);
      if (r.below(3) == 0) {
        text = std::to_string(copies) + "*";
        value = kPreset;
      } else {
        text = std::to_string(copies) + "*" + text;
      }
    }
    p.text += text + separators[r.below(10)];
    p.items.insert(p.items.end(), copies, value);
  }
  p.text += "\n77\n";  // read after the statement: the rest of the line only
  return p;            // goes with it
}

// Reads n pairs from unit 5 in one statement, null values as kPreset.
void read_pairs(std::vector<double>& x, std::vector<double>& y, std::size_t n) {
  x.assign(n, 0.5);
  y.assign(n, 0.5);
  textio::ListRead statement(5);
  statement.pairs(x.data(), y.data(), static_cast<std::int32_t>(n), kPreset);
  statement.end();
}

TEST(FreeFormPointsTest, PairsReadAsTheStandardConversionOfTheirText) {
  Random r(0x9e3779b97f4a7c15u);
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    const PointText p =
        random_point_text(r, 3 * textio::Unit::kInputSize + 1000);
    const std::size_t n = p.items.size() / 2;
    feed(p.text);
    std::vector<double> x, y;
    read_pairs(x, y, n);
    for (std::size_t i = 0; i < n; ++i) {
      ASSERT_EQ(bits(p.items[2 * i]), bits(x[i]))
          << "x of pair " << i << ": " << x[i];
      ASSERT_EQ(bits(p.items[2 * i + 1]), bits(y[i]))
          << "y of pair " << i << ": " << y[i];
    }
    std::int32_t after = 0;
    textio::read(5, after);
    EXPECT_EQ(77, after);
  }
}

// A value placed at each offset around the end of the first buffer load,
// after pairs that filled the buffer up to it; the values that follow must
// read the same whatever the offset.
TEST(FreeFormPointsTest, PairsAcrossBufferRefills) {
  const std::string values[] = {"0.006000", "-1234567.1234567", "-5",
                                "3.5e2",    "12345678.9",       "2*4.5"};
  const char* const separators[] = {" ", "  ,", " ,", "\r\n"};
  const std::size_t refill = textio::Unit::kInputSize;
  for (const std::string& v : values) {
    const bool repeat = v.find('*') != std::string::npos;
    const double value =
        std::strtod(repeat ? v.c_str() + 2 : v.c_str(), nullptr);
    for (const char* separator : separators) {
      for (std::size_t at = refill - 30; at <= refill + 2; ++at) {
        SCOPED_TRACE(testing::Message()
                     << v << " then '" << separator << "' at " << at);
        const std::string filler = "1.5 2.5\n";  // one pair
        const std::size_t pairs = at / filler.size();
        std::string text;
        for (std::size_t i = 0; i < pairs; ++i) text += filler;
        text += std::string(at - text.size(), ' ') + v + separator;
        text += repeat ? "8.25,,\n" : "7.75 8.25 -9\n";  // null at the end
        feed(text);
        std::vector<double> x, y;
        read_pairs(x, y, pairs + 2);
        ASSERT_EQ(1.5, x[pairs - 1]);
        ASSERT_EQ(2.5, y[pairs - 1]);
        EXPECT_EQ(value, x[pairs]);
        EXPECT_EQ(repeat ? value : 7.75, y[pairs]);
        EXPECT_EQ(8.25, x[pairs + 1]);
        EXPECT_EQ(repeat ? kPreset : -9.0, y[pairs + 1]);
      }
    }
  }
}

// Characters next to digits inside the eight that are looked at together
// (bytes just outside '0' to '9', with the top bit set, NUL) end the digits
// there and nowhere else: the value is what precedes them. Each value is
// already buffered when its read starts, as in a point file.
TEST(FreeFormPointsTest, CharactersBesideDigitsEndTheValue) {
  const char others[] = {':',    '/',    '@',    '\x7f', '\x80', '\xaf', '\xb0',
                         '\xb9', '\xba', '\xff', '\0',   '\x1f', '.'};
  const std::string fraction = "1234567";
  // Far more than the read looks at, so that it looks at the whole word.
  const std::string rest = "9 5\n" + std::string(40, ' ') + "\n8\n";
  for (char other : others) {
    for (std::size_t at = 0; at <= fraction.size(); ++at) {
      const std::string number = "3." + fraction.substr(0, at);
      SCOPED_TRACE(testing::Message()
                   << number << " then byte "
                   << int{static_cast<unsigned char>(other)});
      feed("1\n" + number + other + rest);
      std::int32_t first = 0;
      textio::read(5, first);  // brings the value into the buffer
      double value = kPreset;
      textio::read(5, value);
      EXPECT_EQ(std::strtod(number.c_str(), nullptr), value);
      std::int32_t next = 0;
      textio::read(5, next);
      EXPECT_EQ(8, next);
    }
    for (std::size_t at = 1; at <= 3; ++at) {
      const std::string number = std::string("-987").substr(0, at + 1);
      SCOPED_TRACE(testing::Message()
                   << number << " then byte "
                   << int{static_cast<unsigned char>(other)});
      feed("1\n" + number + other + ".5" + rest);
      std::int32_t first = 0;
      textio::read(5, first);
      double value = kPreset;
      textio::read(5, value);
      EXPECT_EQ(std::strtod(number.c_str(), nullptr), value);
    }
  }
}

// Failures met inside the pairs, after values taken from the buffer: the
// reports are those of the general scan.
TEST(FreeFormPointsDeathTest, FailuresAfterBufferedValues) {
  const struct {
    const char* text;
    const char* first_line;
  } cases[] = {
      {"1.5 2.5\r3.5 4.5\n", "invalid number: incomprehensible list input"},
      {"1.5 2.5 3.5x 4.5\n", "invalid number: incomprehensible list input"},
      {"1.5 2.5 3.5e 4.5\n", "exponent field: incomprehensible list input"},
      {"1.5 2.5 0*3.5 4.5\n",
       "bad repetition count: incomprehensible list input"},
      {"1.5 2.5 3.5\n", "list in: end of file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EXIT(
        {
          unit(textio::kStderr).connect(2, nullptr, textio::Access::kWrite);
          feed(std::string("1\n") + c.text);
          std::int32_t first = 0;
          textio::read(5, first);  // brings the pairs into the buffer
          std::vector<double> x;
          std::vector<double> y;
          read_pairs(x, y, 2);
        },
        testing::KilledBySignal(SIGABRT),
        "^" + std::string(c.first_line) +
            "\napparent state: unit 5 \\(unnamed\\)\nlast format: list io\n"
            "lately reading sequential formatted external IO\n$");
  }
}

}  // namespace
