// The scan of free-form items, on text alone: what each item gives, that a
// scan which decides on part of a text decides the same on all of it, and
// that the short way agrees with the general one on the same text.
#include "textio/free_form_scan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "double_bits.h"
#include "gtest/gtest.h"
#include "test_random.h"
#include "textio/free_form_standard.h"

namespace {

using textio::ItemScan;
using textio::ScanStatus;

constexpr double kInf = std::numeric_limits<double>::infinity();

using testing_support::bits;

const char* name(ScanStatus s) {
  static const char* const kNames[] = {
      "kFound",     "kValue",       "kNull",     "kComma",
      "kSlash",     "kMore",        "kEnd",      "kDeclined",
      "kBadNumber", "kBadExponent", "kBadCount", "kNotInteger",
  };
  return kNames[static_cast<int>(s)];
}

// A scan's result with its place as an offset into the text it was given.
struct Result {
  ScanStatus status;
  std::size_t next;
  double value;
  std::int64_t repeat;
};

Result item(const std::string& text, bool integer_item, bool stream_end) {
  const ItemScan r = textio::scan_item(text.data(), text.data() + text.size(),
                                       integer_item, stream_end);
  return {r.status, static_cast<std::size_t>(r.next - text.data()), r.value,
          r.repeat};
}

// Whether two results say the same; values bit for bit where they count.
bool same(const Result& a, const Result& b) {
  const bool valued = a.status == ScanStatus::kValue;
  return a.status == b.status && a.next == b.next &&
         (!valued || bits(a.value) == bits(b.value)) &&
         (!(valued || a.status == ScanStatus::kNull) || a.repeat == b.repeat);
}

std::string show(const Result& r) {
  return std::string(name(r.status)) + " next " + std::to_string(r.next) +
         " value " + std::to_string(r.value) + " repeat " +
         std::to_string(r.repeat);
}

TEST(FreeFormScanTest, CommentExamples) {
  auto value = [](const char* text, bool integer_item = false) {
    return item(text, integer_item, true).value;
  };
  Result r = item(" 2.5 ,3", false, true);
  EXPECT_EQ(ScanStatus::kValue, r.status);
  EXPECT_EQ(2.5, r.value);
  EXPECT_EQ(6u, r.next);
  EXPECT_EQ(0.015, value("1.5-2"));
  EXPECT_EQ(10.0, value("1D1"));
  r = item("3*7", false, true);
  EXPECT_EQ(7.0, r.value);
  EXPECT_EQ(3, r.repeat);
  r = item("2*,", false, true);
  EXPECT_EQ(ScanStatus::kNull, r.status);
  EXPECT_EQ(2, r.repeat);
  EXPECT_EQ(2u, r.next);
  r = item("-,", false, true);
  EXPECT_EQ(ScanStatus::kNull, r.status);
  EXPECT_EQ(2u, r.next);
  EXPECT_EQ(ScanStatus::kBadNumber, item("\r5", false, true).status);
  EXPECT_EQ(500.0, value("5+2", true));
  EXPECT_EQ(ScanStatus::kNotInteger, item("2.5", true, true).status);
  EXPECT_EQ(ScanStatus::kBadCount, item("0*7", true, true).status);

  const char* const separator = "  ,5";
  ItemScan s = textio::skip_separator(separator, separator + 4, true);
  EXPECT_EQ(ScanStatus::kFound, s.status);
  EXPECT_EQ(separator + 3, s.next);
  const char* const line_end = " \n";
  s = textio::skip_separator(line_end, line_end + 2, true);
  EXPECT_EQ(line_end + 1, s.next);
  const char* const line = "5 6\n7";
  s = textio::skip_line(line, line + 5, true);
  EXPECT_EQ(ScanStatus::kFound, s.status);
  EXPECT_EQ(line + 4, s.next);

  auto standard = [](const std::string& text) {
    return textio::scan_standard_item(text.data(), text.data() + text.size(),
                                      false, true);
  };
  // The short way reads a plain value only with room after it, as in a
  // unit's window; blanks give the room here.
  const std::string room(40, ' ');
  EXPECT_EQ(-12.5, standard("  -12.5 ,3" + room).value);
  EXPECT_EQ(1500.0, standard("1.5e3/" + room).value);
  EXPECT_EQ(ScanStatus::kDeclined, standard("1.5D3 " + room).status);
  EXPECT_EQ(ScanStatus::kDeclined, standard("+5. " + room).status);
}

struct ItemCase {
  const char* text;
  bool integer_item;
  ScanStatus status;
  double value;
  std::int64_t repeat;
  std::size_t next;
};

// Every form of the value syntax, the failures and where each stops, with
// the stream ending after the text.
TEST(FreeFormScanTest, ItemsAndWhereTheyStop) {
  const ItemCase cases[] = {
      {"3", true, ScanStatus::kValue, 3, 1, 1},
      {"  +3  ", true, ScanStatus::kValue, 3, 1, 6},
      {"3 4", true, ScanStatus::kValue, 3, 1, 2},
      {"12abc", true, ScanStatus::kValue, 12, 1, 2},
      {"007", true, ScanStatus::kValue, 7, 1, 3},
      {"1+2", true, ScanStatus::kValue, 100, 1, 3},
      {"5-1", true, ScanStatus::kValue, 0.5, 1, 3},
      {"2.5", true, ScanStatus::kNotInteger, 0, 1, 1},
      {"1e2", true, ScanStatus::kNotInteger, 0, 1, 1},
      {"abc", true, ScanStatus::kBadNumber, 0, 1, 0},
      {",x", true, ScanStatus::kComma, 0, 1, 1},
      {"/x", true, ScanStatus::kSlash, 0, 1, 1},
      {"-,", true, ScanStatus::kNull, 0, 1, 2},
      {"+/", true, ScanStatus::kNull, 0, 1, 1},
      {"\n\n 3\n", true, ScanStatus::kValue, 3, 1, 4},
      {"\r\n3", true, ScanStatus::kValue, 3, 1, 3},
      {"\r3", true, ScanStatus::kBadNumber, 0, 1, 0},
      {" \r", true, ScanStatus::kBadNumber, 0, 1, 1},
      {"", true, ScanStatus::kEnd, 0, 1, 0},
      {" \n\t", true, ScanStatus::kEnd, 0, 1, 3},
      {"3*7", true, ScanStatus::kValue, 7, 3, 3},
      {"3*7 ,", true, ScanStatus::kValue, 7, 3,
       3},  // its separator comes later
      {"3*", true, ScanStatus::kNull, 0, 3, 2},
      {"3* 5", true, ScanStatus::kNull, 0, 3, 2},
      {"3*\r\n", true, ScanStatus::kNull, 0, 3, 2},
      {"3*\rx", true, ScanStatus::kBadNumber, 0, 1, 3},
      {"0*7", true, ScanStatus::kBadCount, 0, 1, 2},
      {"-2*7", true, ScanStatus::kBadCount, 0, 1, 3},
      {"*7", true, ScanStatus::kBadCount, 0, 1, 1},
      {"1+", true, ScanStatus::kBadExponent, 0, 1, 2},
      {"1+100000000", true, ScanStatus::kBadExponent, 0, 1, 10},
      {"2.5 3", false, ScanStatus::kValue, 2.5, 1, 4},
      {"2.5,3", false, ScanStatus::kValue, 2.5, 1, 4},
      {"2.5 \t, 3", false, ScanStatus::kValue, 2.5, 1, 6},
      {"2.5 ,, 3", false, ScanStatus::kValue, 2.5, 1, 5},
      {"2.5\n3", false, ScanStatus::kValue, 2.5, 1, 3},
      {"2.5/", false, ScanStatus::kValue, 2.5, 1, 3},
      {"1d1", false, ScanStatus::kValue, 10, 1, 3},
      {".5E1", false, ScanStatus::kValue, 5, 1, 4},
      {"-.5e-1", false, ScanStatus::kValue, -0.05, 1, 6},
      {"+5.", false, ScanStatus::kValue, 5, 1, 3},
      {"1.5-2", false, ScanStatus::kValue, 0.015, 1, 5},
      {"1e400", false, ScanStatus::kValue, kInf, 1, 5},
      {"-1D+400", false, ScanStatus::kValue, -kInf, 1, 7},
      {"7-400", false, ScanStatus::kValue, 0, 1, 5},
      {"2*3*4", false, ScanStatus::kValue, 3, 2, 3},
      {"2*-,", false, ScanStatus::kNull, 0, 2, 3},
      {"1.5x", false, ScanStatus::kValue, 1.5, 1, 3},
      {".", false, ScanStatus::kBadNumber, 0, 1, 1},
      {"-.,", false, ScanStatus::kBadNumber, 0, 1, 2},
      {"e5", false, ScanStatus::kBadNumber, 0, 1, 0},
      {"1e", false, ScanStatus::kBadExponent, 0, 1, 2},
      {"1e+", false, ScanStatus::kBadExponent, 0, 1, 3},
      {"1D-x", false, ScanStatus::kBadExponent, 0, 1, 3},
      {"1e100000000", false, ScanStatus::kBadExponent, 0, 1, 10},
      {"0e100000000", false, ScanStatus::kBadExponent, 0, 1, 10},
      {"1e099999999", false, ScanStatus::kValue, kInf, 1, 11},
      {"1 *5", false, ScanStatus::kValue, 1, 1, 2},
  };
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << '"' << c.text << '"' << (c.integer_item ? " integer" : ""));
    const Result r = item(c.text, c.integer_item, true);
    EXPECT_EQ(name(c.status), std::string(name(r.status)));
    EXPECT_EQ(c.next, r.next);
    if (c.status == ScanStatus::kValue) {
      EXPECT_EQ(c.value, r.value);
    }
    if (c.status == ScanStatus::kValue || c.status == ScanStatus::kNull) {
      EXPECT_EQ(c.repeat, r.repeat);
    }
  }
}

// Random items of every form: values with and without a sign, point and
// exponent of either kind, repeat counts of values and of nulls, commas and
// slashes, failures, each followed by one of the characters that can end
// it, between blanks and line ends of every kind.
std::string random_items(testing_support::TestRandom& r, int count) {
  const char* const befores[] = {"", " ", "\n", "\r\n", " \t\n  ", ","};
  const char* const afters[] = {" ",    "\t", ",", " , ", "/",    "\n",
                                "\r\n", "x",  "*", "",    "  ,,", "\r"};
  const char* const signs[] = {"", "", "-", "+"};
  const char* const letters[] = {"e", "E", "d", "D", "", "e+", "D-", "E-"};
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += befores[r.below(6)];
    if (r.below(10) == 0) text += std::to_string(r.below(4)) + "*";
    if (r.below(12) == 0) {
      text += r.below(2) == 0 ? "," : "/";
      continue;
    }
    text += signs[r.below(4)];
    text += r.digits(r.below(6) == 0 ? r.below(30) : r.below(4));
    if (r.below(3) != 0)
      text += "." + r.digits(r.below(4) == 0 ? r.below(25) : r.below(9));
    if (r.below(4) == 0) {
      text += letters[r.below(8)];
      text += r.digits(r.below(5));
    }
    text += afters[r.below(12)];
  }
  return text;
}

// A scan that decides on a text decides the same on any longer one, and
// one that needs more text says so: what the reader relies on when a value
// crosses the end of the unit's window.
TEST(FreeFormScanTest, ADecisionOnPartOfATextHoldsForAllOfIt) {
  testing_support::TestRandom r(0x5deece66du);
  for (int round = 0; round < 300; ++round) {
    const std::string text = random_items(r, 1 + static_cast<int>(r.below(3)));
    for (bool integer_item : {false, true}) {
      const Result whole = item(text, integer_item, true);
      ASSERT_NE(ScanStatus::kMore, whole.status) << text;
      const bool failure = whole.status >= ScanStatus::kBadNumber;
      for (std::size_t k = 0; k <= text.size(); ++k) {
        const Result part = item(text.substr(0, k), integer_item, false);
        if (part.status == ScanStatus::kMore) continue;
        SCOPED_TRACE(testing::Message() << '"' << text << "\" cut at " << k
                                        << (integer_item ? " integer" : ""));
        // A failure is a failure on any text; where it is found matters not.
        if (failure && part.status >= ScanStatus::kBadNumber) continue;
        ASSERT_TRUE(same(whole, part)) << show(whole) << " / " << show(part);
        ASSERT_LE(part.next, k);
      }
    }
  }
}

// An item with long runs: of leading zeros, of digits, of zeros in the
// fraction and the exponent, of blanks after it; sometimes a repeat count.
std::string random_long_item(testing_support::TestRandom& r) {
  const std::size_t lengths[] = {0, 1, 3, 40, 41, 42, 43, 90, 250};
  auto run = [&r, &lengths](bool zeros) {
    const std::size_t n = lengths[r.below(9)];
    return zeros ? std::string(n, '0') : r.digits(n);
  };
  const char* const signs[] = {"", "-", "+"};
  const char* const letters[] = {"e", "E", "d", "D", "", "e-", "D+", "-"};
  const char* const afters[] = {" ", ",", "/", "\n", "x", "*", "\r\n", ""};
  std::string text;
  if (r.below(6) == 0) text += run(true) + std::to_string(r.below(4)) + "*";
  text += signs[r.below(3)];
  text += run(true);
  if (r.below(2) == 0) text += std::to_string(1 + r.below(9)) + run(false);
  if (r.below(3) != 0) text += "." + run(true) + run(false);
  if (r.below(3) == 0) {
    text += letters[r.below(8)];
    text += run(true) + r.digits(r.below(10));
  }
  if (r.below(2) == 0) text += std::string(lengths[r.below(9)], ' ');
  text += afters[r.below(8)];
  return text;
}

// The text a reader keeps of an item that needs more, made shorter and
// joined by the rest, reads as the whole item does: the same status, the
// same value bit for bit, and the same place after it.
TEST(FreeFormScanTest, AShortenedItemReadsAsTheWholeItem) {
  testing_support::TestRandom r(0x9e3779b97f4a7c15u);
  int shortened = 0;
  for (int round = 0; round < 3000; ++round) {
    const std::string text = random_long_item(r);
    for (bool integer_item : {false, true}) {
      const Result whole = item(text, integer_item, true);
      for (std::size_t k = 0; k <= text.size(); k += 1 + r.below(7)) {
        std::string part = text.substr(0, k);
        if (item(part, integer_item, false).status != ScanStatus::kMore) {
          continue;
        }
        long long shift = 0;
        part.resize(textio::shorten_item(part.data(), part.size(), shift));
        if (part.size() < k) ++shortened;
        const std::string joined = part + text.substr(k);
        const ItemScan got =
            textio::scan_item(joined.data(), joined.data() + joined.size(),
                              integer_item, true, shift);
        SCOPED_TRACE(testing::Message() << '"' << text << "\" cut at " << k
                                        << (integer_item ? " integer" : ""));
        ASSERT_EQ(name(whole.status), std::string(name(got.status)));
        if (whole.status >= ScanStatus::kBadNumber) continue;
        ASSERT_EQ(
            whole.next - k,
            static_cast<std::size_t>(got.next - joined.data()) - part.size());
        ASSERT_EQ(bits(whole.value), bits(got.value));
        ASSERT_EQ(whole.repeat, got.repeat);
      }
    }
  }
  EXPECT_GT(shortened, 1000);  // the runs were long enough to be cut
}

// Shortened texts as the header shows them, and a number placed only by the
// digits left out of it.
TEST(FreeFormScanTest, ShortenedTexts) {
  std::string text = "1" + std::string(100, '0');
  long long shift = 0;
  text.resize(textio::shorten_item(text.data(), text.size(), shift));
  EXPECT_EQ("1" + std::string(40, '0'), text);
  EXPECT_EQ(60, shift);

  text = "1.5" + std::string(9, ' ');
  shift = 0;
  text.resize(textio::shorten_item(text.data(), text.size(), shift));
  EXPECT_EQ("1.5 ", text);
  EXPECT_EQ(0, shift);

  // 0.(400 zeros)25e+700 is 2.5e299, and 1(400 digits)e-420 is 1e-20 or
  // so: what the whole text gives, once its zeros are left out.
  const std::string texts[] = {
      "0." + std::string(400, '0') + "25e+700",
      "1" + std::string(400, '7') + "e-420",
      "-" + std::string(400, '0') + "3." + std::string(400, '9') + "d0",
  };
  for (const std::string& whole : texts) {
    SCOPED_TRACE(whole);
    std::string part = whole.substr(0, whole.size() - 3);
    shift = 0;
    part.resize(textio::shorten_item(part.data(), part.size(), shift));
    EXPECT_LT(part.size(), 200u);
    part += whole.substr(whole.size() - 3) + " ";
    const ItemScan got = textio::scan_item(
        part.data(), part.data() + part.size(), false, true, shift);
    EXPECT_EQ(bits(std::strtod(whole.c_str(), nullptr)), bits(got.value));
  }
}

// The value of a number written in a random form, against the standard
// conversion of the same number written plainly.
TEST(FreeFormScanTest, ValuesMatchTheStandardConversion) {
  testing_support::TestRandom r(0x2545f4914f6cdd1du);
  const char* const letters[] = {"e", "E", "d", "D", ""};
  for (int round = 0; round < 100000; ++round) {
    const bool minus = r.below(2) == 0;
    // At most 40 digits, all of which count.
    const std::string whole = r.digits(r.below(r.below(4) == 0 ? 21 : 8));
    const std::string fraction = r.digits(r.below(r.below(4) == 0 ? 20 : 10));
    if (whole.size() + fraction.size() == 0) continue;
    const long exponent =
        r.below(3) == 0
            ? 0
            : static_cast<long>(r.below(r.below(5) == 0 ? 801 : 61)) -
                  (r.below(5) == 0 ? 400 : 30);
    std::string text = minus ? "-" : (r.below(3) == 0 ? "+" : "");
    text += whole + (fraction.empty() && r.below(2) ? "" : "." + fraction);
    const char* const letter = letters[r.below(5)];
    if (exponent != 0 || r.below(4) == 0) {
      text += letter;
      if (exponent >= 0 && (*letter == '\0' || r.below(2) == 0)) text += "+";
      text += std::to_string(exponent);
    }
    const std::string plain = (minus ? "-" : "") + whole + "." + fraction +
                              "e" + std::to_string(exponent);
    const double want = std::strtod(plain.c_str(), nullptr);
    const Result got = item(text + " ", false, true);
    ASSERT_EQ(ScanStatus::kValue, got.status) << text;
    ASSERT_EQ(bits(want), bits(got.value))
        << text << ": got " << got.value << ", want " << want;
    ASSERT_EQ(text.size() + 1, got.next) << text;
  }
}

// The short way against the general scan on the same text: wherever it
// takes an item, the general scan gives that item and stops there too.
// Texts of the shapes that programs write point files in, and others.
TEST(FreeFormScanTest, TheShortWayAgreesWithTheGeneralScan) {
  testing_support::TestRandom r(0x853c49e6748fea9bu);
  const char* const formats[] = {"%.6f",  "%.4f", "%.10f", "%.17g", "%.15E",
                                 "%.18e", "%.3e", "%g",    "%.0f"};
  const char* const separators[] = {" ",    "\t", ",", " , ", "\n",
                                    "\r\n", "  ", "/", " \n", "x"};
  // The short way's guards: more than 40 characters, whose rounding the
  // general scan makes on 40 digits, and exponents of nine digits or more,
  // which it refuses.
  std::string text =
      "1.00000000000000011102230246251565404236316680908203126 0e100000000 "
      "1e000000001 -2.5E-0000000003 9007199254740993 9.007199254740993e15 "
      "-9223372036854776832e-3 1.2345678901234567890e5 0.0000000000000000001 "
      // Up to nineteen digits with an exponent of up to three, and what the
      // short way leaves to the rest.
      "1.234e+005 1.5e1234 1.5e 1.5e+ 1.5E-x 1.2345678901234567e-300 "
      "0.1234567890123456789e27 -7.000000000000000000e+00 "
      "1.00000000000000011e0 "
      "12345678.5 0.00000000000000000000000000001e4,2.5e-7/ ";
  for (int k = 0; k < 20000; ++k) {
    if (r.below(8) == 0) {
      text += random_items(r, 1);
      continue;
    }
    if (r.below(8) == 0) {
      // A long mantissa near a halfway case, or a long exponent of leading
      // zeros.
      if (r.below(2) == 0) {
        text += "1." + std::string(r.below(20), '0') + r.digits(r.below(45));
      } else {
        text += r.digits(1 + r.below(3)) + (r.below(2) ? "e" : "E-") +
                std::string(r.below(12), '0') + r.digits(1 + r.below(3));
      }
      text += separators[r.below(10)];
      continue;
    }
    double v = std::ldexp(static_cast<double>(r.next() >> 11),
                          static_cast<int>(r.below(80)) - 60);
    if (r.below(2) == 0) v = -v;
    char number[64];
    std::snprintf(number, sizeof number, formats[r.below(9)], v);
    text += number;
    text += separators[r.below(10)];
  }
  const char* p = text.data();
  const char* const end = text.data() + text.size();
  int taken = 0;
  while (p < end) {
    const ItemScan fast = textio::scan_standard_item(p, end, false, true);
    const ItemScan general = textio::scan_item(p, end, false, true);
    if (fast.status != ScanStatus::kDeclined) {
      ++taken;
      ASSERT_EQ(name(general.status), std::string(name(fast.status)))
          << std::string(p, std::min<std::size_t>(40, end - p));
      ASSERT_EQ(general.next, fast.next)
          << std::string(p, std::min<std::size_t>(40, end - p));
      ASSERT_EQ(bits(general.value), bits(fast.value))
          << std::string(p, std::min<std::size_t>(40, end - p));
    }
    // On to the next item, or past what the general scan cannot read.
    p = general.status == ScanStatus::kValue ||
                general.status == ScanStatus::kNull ||
                general.status == ScanStatus::kComma ||
                general.status == ScanStatus::kSlash
            ? (general.next > p ? general.next : p + 1)
            : p + 1;
  }
  EXPECT_GT(taken, 10000);
}

}  // namespace
