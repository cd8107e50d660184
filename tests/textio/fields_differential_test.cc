// Iw, Fw.d and Ew.d against text built independently from the formatted-
// print conversion under the field rules, on about a million random values
// and on the values where rounding and the width rules are hardest: exact
// ties and their neighbours, the edges of every field's range, subnormals,
// powers of two and of ten, zeros and values that are not finite.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "field_oracle.h"
#include "gtest/gtest.h"
#include "textio/fields.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

struct Field {
  int w;
  int d;
};

// The system's fields first, then others that reach every d from 0 to 6,
// the leading-0 drop (w = d + 1), the larger d of the exact conversion,
// widths that hold whole numbers up to 2^53, and widths either side of 15
// with few decimals.
constexpr Field kFixedFields[] = {
    {8, 1},   {9, 2},  {10, 4}, {1, 0},  {4, 0},   {2, 1},   {3, 2},
    {7, 3},   {12, 5}, {15, 6}, {7, 6},  {24, 12}, {30, 17}, {30, 19},
    {40, 20}, {20, 0}, {25, 3}, {15, 1}, {16, 2},  {11, 3},
};
constexpr Field kExponentFields[] = {{15, 6}, {9, 3}, {8, 1}, {30, 17}};

// Runs both conversions on each value and keeps the first few mismatches.
class Checker {
 public:
  void fixed(double x, int w, int d) {
    std::string got(static_cast<std::size_t>(w), '#');
    textio::fixed(x, w, d, &got[0]);
    compare('F', x, w, d, testing_support::oracle_fixed(x, w, d), got);
  }
  void integer(std::int32_t v, int w) {
    std::string got(static_cast<std::size_t>(w), '#');
    textio::integer(v, w, &got[0]);
    compare('I', static_cast<double>(v), w, 0,
            testing_support::oracle_integer(v, w), got);
  }
  void exponent(double x, int w, int d) {
    std::string got(static_cast<std::size_t>(w), '#');
    textio::exponent(x, w, d, &got[0]);
    compare('E', x, w, d, testing_support::oracle_exponent(x, w, d), got);
  }
  // Every fixed field, with x and -x.
  void all_fixed(double x) {
    for (const Field& f : kFixedFields) {
      fixed(x, f.w, f.d);
      fixed(-x, f.w, f.d);
    }
  }
  // Fw.d of b and of the 20 doubles on either side of it, with both signs.
  void fixed_around(double b, int w, int d) {
    double up = b;
    double down = b;
    for (int i = 0; i <= 20; ++i) {
      fixed(up, w, d);
      fixed(-up, w, d);
      fixed(down, w, d);
      fixed(-down, w, d);
      up = std::nextafter(up, kInf);
      down = std::nextafter(down, 0.0);
    }
  }
  void all_exponent(double x) {
    for (const Field& f : kExponentFields) {
      exponent(x, f.w, f.d);
      exponent(-x, f.w, f.d);
    }
  }
  void done() const { EXPECT_EQ(0, failures_) << report_; }

 private:
  void compare(char kind, double x, int w, int d, const std::string& want,
               const std::string& got) {
    if (want == got) return;
    if (++failures_ > 10) return;
    char line[160];
    std::snprintf(line, sizeof line, "%c%d.%d of %a (%.17g): want \"%s\"", kind,
                  w, d, x, x, want.c_str());
    report_ += line;
    report_ += " got \"" + got + "\"\n";
  }

  int failures_ = 0;
  std::string report_;
};

double from_bits(std::uint64_t bits) {
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// 10^k as the nearest double.
double power_of_ten(int k) {
  char text[16];
  std::snprintf(text, sizeof text, "1e%d", k);
  return std::strtod(text, nullptr);
}

// Any double at all. Beyond 1e20 every fixed field of the list is all
// asterisks and the fixed-point text is long to build, so each such value
// goes through one field only.
TEST(FieldsDifferentialTest, RandomBitPatterns) {
  std::mt19937_64 random(20261222);
  Checker check;
  constexpr int kFields = sizeof kFixedFields / sizeof kFixedFields[0];
  for (int i = 0; i < (1 << 16); ++i) {
    const double x = from_bits(random());
    if (std::fabs(x) < 1e20) {
      check.all_fixed(x);
    } else {
      const Field& f = kFixedFields[i % kFields];
      check.fixed(x, f.w, f.d);
    }
    check.all_exponent(x);
  }
  check.done();
}

// Values spread over each field's own range and a little beyond it, and
// values of every size from 1e-25 to 1e25.
TEST(FieldsDifferentialTest, RandomValuesInEachFieldsRange) {
  std::mt19937_64 random(7);
  Checker check;
  for (const Field& f : kFixedFields) {
    SCOPED_TRACE(testing::Message() << "F" << f.w << "." << f.d);
    const double bound = 1.1 * power_of_ten(f.w - f.d - 1);
    std::uniform_real_distribution<double> in_range(-bound, bound);
    std::uniform_real_distribution<double> near_one(-1.0, 1.0);
    std::uniform_real_distribution<double> magnitude(-25.0, 25.0);
    for (int i = 0; i < (1 << 15); ++i) {
      check.fixed(in_range(random), f.w, f.d);
      check.fixed(near_one(random), f.w, f.d);
      const double x = std::pow(10.0, magnitude(random));
      check.fixed(random() & 1 ? x : -x, f.w, f.d);
    }
  }
  std::uniform_real_distribution<double> magnitude(-320.0, 308.0);
  for (int i = 0; i < (1 << 15); ++i) {
    const double x = std::pow(10.0, magnitude(random));
    check.all_exponent(random() & 1 ? x : -x);
  }
  check.done();
}

// Exact ties (2k + 1) / 2^(d+1), which lie halfway at d decimals, the
// nearest doubles to (k + 0.5) / 10^d, and the neighbours of both.
TEST(FieldsDifferentialTest, HalfwayCasesAndTheirNeighbours) {
  std::mt19937_64 random(3);
  Checker check;
  for (const Field& f : kFixedFields) {
    SCOPED_TRACE(testing::Message() << "F" << f.w << "." << f.d);
    const double scale = power_of_ten(f.d);
    const double top = power_of_ten(f.w - f.d);
    std::uniform_int_distribution<std::int64_t> any_k(
        0, static_cast<std::int64_t>(std::fmin(top * scale, 0x1p52)));
    for (int i = 0; i < 4000; ++i) {
      const std::int64_t k = i < 200 ? i : any_k(random);
      const double ties[] = {
          std::ldexp(static_cast<double>(2 * k + 1), -(f.d + 1)),
          (static_cast<double>(k) + 0.5) / scale,
      };
      for (double x : ties) {
        for (double y : {std::nextafter(x, 0.0), x, std::nextafter(x, kInf)}) {
          check.fixed(y, f.w, f.d);
          check.fixed(-y, f.w, f.d);
        }
      }
    }
  }
  check.done();
}

// 999999.95 in F8.1 and the like: the halfway values at the widest texts
// that fit, positive and negative, where the leading 0 may be dropped, with
// the 20 doubles on either side.
TEST(FieldsDifferentialTest, ValuesNextToEveryOverflowBound) {
  Checker check;
  for (const Field& f : kFixedFields) {
    SCOPED_TRACE(testing::Message() << "F" << f.w << "." << f.d);
    const double half = 0.5 / power_of_ten(f.d);
    const double bounds[] = {
        power_of_ten(f.w - f.d - 1) - half,  // widest positive text
        power_of_ten(f.w - f.d - 2) - half,  // widest negative text
        power_of_ten(f.w - f.d - 1),
        power_of_ten(f.w - f.d - 2),
        1.0 - half,  // where a leading 0 appears
        1.0,
        half,  // below it a value rounds to zero
    };
    for (double b : bounds) check.fixed_around(b, f.w, f.d);
  }
  check.done();
}

// Where the rounded text gains a digit before the point: the halfway
// values below every power of ten that fits, and the powers themselves,
// with the 20 doubles on either side.
TEST(FieldsDifferentialTest, ValuesWhereTheTextGainsADigit) {
  Checker check;
  for (const Field& f : kFixedFields) {
    SCOPED_TRACE(testing::Message() << "F" << f.w << "." << f.d);
    const double half = 0.5 / power_of_ten(f.d);
    for (int k = 1; k < f.w - f.d && k <= 16; ++k) {
      for (double b : {power_of_ten(k) - half, power_of_ten(k)}) {
        check.fixed_around(b, f.w, f.d);
      }
    }
  }
  check.done();
}

// Values with few bits after the binary point, k / 2^j: whole numbers,
// exact ties and values that lie on a decimal place exactly, and their
// neighbours, which differ from them in the lowest bit only.
TEST(FieldsDifferentialTest, ValuesWithFewBitsAfterThePoint) {
  std::mt19937_64 random(5);
  std::uniform_int_distribution<std::int64_t> any_k(0, 1 << 24);
  Checker check;
  for (int j = 0; j <= 12; ++j) {
    for (int i = 0; i < 400; ++i) {
      const double x =
          std::ldexp(static_cast<double>(i < 100 ? i : any_k(random)), -j);
      for (double y : {std::nextafter(x, 0.0), x, std::nextafter(x, kInf)}) {
        check.all_fixed(y);
      }
    }
  }
  check.done();
}

// Iw on every width from 1 to 16: the values next to every power of ten,
// the extremes of the type and random values of every size.
TEST(FieldsDifferentialTest, IntegerFields) {
  std::vector<std::int32_t> values = {0, INT32_MAX, INT32_MIN, INT32_MIN + 1};
  for (std::int64_t p = 1; p <= INT32_MAX; p *= 10) {
    for (std::int64_t v : {p - 1, p, p + 1}) {
      values.push_back(static_cast<std::int32_t>(v));
      values.push_back(static_cast<std::int32_t>(-v));
    }
  }
  std::mt19937_64 random(13);
  for (int i = 0; i < 20000; ++i) {
    const int bits = static_cast<int>(random() % 32);
    values.push_back(static_cast<std::int32_t>(
        static_cast<std::int64_t>(random() % (std::uint64_t{1} << bits)) *
        (random() & 1 ? 1 : -1)));
  }
  Checker check;
  for (std::int32_t v : values) {
    for (int w = 1; w <= 16; ++w) check.integer(v, w);
  }
  check.done();
}

TEST(FieldsDifferentialTest, SpecialValues) {
  std::vector<double> values = {
      0.0,
      kInf,
      kNan,
      std::numeric_limits<double>::denorm_min(),
      std::numeric_limits<double>::min(),
      std::nextafter(std::numeric_limits<double>::min(), 0.0),
      std::numeric_limits<double>::max(),
      std::numeric_limits<double>::epsilon(),
      0x1p53,
      std::nextafter(0x1p53, 0.0),
      0.04,  // small negatives that round to zero in F8.1
      0.05,
      0.0049,
      0.005001,
  };
  for (int e = -1074; e <= 1023; ++e) values.push_back(std::ldexp(1.0, e));
  for (int k = -30; k <= 30; ++k) {
    const double p = power_of_ten(k);
    values.push_back(std::nextafter(p, 0.0));
    values.push_back(p);
    values.push_back(std::nextafter(p, kInf));
  }
  std::mt19937_64 random(11);
  for (int i = 0; i < 1000; ++i) {
    values.push_back(from_bits(random() & ((std::uint64_t{1} << 52) - 1)));
  }
  Checker check;
  for (double x : values) {
    check.all_fixed(x);
    check.all_exponent(x);
  }
  check.done();
}

}  // namespace
