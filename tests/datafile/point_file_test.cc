/*
 * Checks that the text point_file writes reads back to exactly the same doubles. One set of
 * awkward and pseudo-random values feeds two round trips: through dialogue::read_points on the
 * shared textio units, and through read_prefix followed by read_data_line. Both end in
 * expect_same_bits, which compares bit patterns instead of values. The unit-based trip must
 * reconnect its units for each file, because they outlive a single call.
 */
#include "datafile/point_file.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "datafile/dialect.h"
#include "datafile/reader.h"
#include "dialogue/points.h"
#include "gtest/gtest.h"
#include "scratch.h"
#include "textio/units.h"
#include "tool/format_number.h"

namespace {

using datafile::point_file;

// Comparing with == would let -0.0 pass for 0.0; their bit patterns differ in the sign bit, so a
// lost minus sign shows.
std::uint64_t bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

double from_bits(std::uint64_t b) {
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

TEST(PointFileTest, CommentExamples) {
  EXPECT_EQ("2\n0 1\n2.5 -1\n", point_file({0, 2.5}, {1, -1}));
}

// Reads a point file as zarn does, through its own intake on unit 1.
void read_as_zarn(const std::string& file, std::vector<double>& x,
                  std::vector<double>& y) {
  // The units are shared by the whole process, so one left connected by an earlier call is closed
  // before it gets the new file.
  textio::Unit& in = textio::unit(textio::kInput);
  if (in.connected()) in.close();
  in.connect(testing_support::fd_with(file), "points.dat",
             textio::Access::kRead);
  textio::Unit& console = textio::unit(textio::kStdout);
  // Descriptors 0 to 2 are the process's standard streams and must stay open for the test runner,
  // so only a higher one is closed.
  if (console.connected() && console.fd() > 2) console.close();
  console.connect(testing_support::empty_fd(), nullptr, textio::Access::kWrite);
  // read_points gets bare pointers and no size, so both arrays have room for nmax values.
  std::vector<double> xs(datafile::nmax), ys(datafile::nmax);
  std::int32_t npts = 0;
  // A failed ASSERT_TRUE returns from this helper only: x and y keep the caller's empty vectors,
  // so the size check in expect_same_bits fails too, and the next call closes the units left open.
  ASSERT_TRUE(dialogue::read_points(npts, xs.data(), ys.data())) << file;
  x.assign(xs.begin(), xs.begin() + npts);
  y.assign(ys.begin(), ys.begin() + npts);
  in.close();
  console.close();
}

void expect_same_bits(const std::vector<double>& want,
                      const std::vector<double>& got) {
  ASSERT_EQ(want.size(), got.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    ASSERT_EQ(bits(want[i]), bits(got[i]))
        << i << ": " << tool::format_shortest(want[i]) << " read back as "
        << std::hexfloat << got[i];
  }
}

// Values whose shortest text is awkward: tenths, the ends of the range,
// subnormals, 17 significant digits, negative zero, large whole numbers
// written in fixed form, and random bit patterns of every exponent.
std::vector<std::vector<double>> awkward_point_sets() {
  const double awkward[] = {
      0.1,
      -0.1,
      0.3,
      0.30000000000000004,
      1e-300,
      5e-324,
      -5e-324,
      2.2250738585072014e-308,
      2.225073858507201e-308,
      std::numeric_limits<double>::max(),
      -std::numeric_limits<double>::max(),
      0.0,
      -0.0,
      1.2345678901234567,
      9007199254740993.0,
      123456789012345683968.0,
      1e21,
      1e22,
      1e23,
      1e-5,
      0.001,
      100,
      1.5e-7,
      2.0 / 3.0,
      -1234567.8901234567,
  };
  std::vector<std::vector<double>> sets(1);
  for (double v : awkward) sets[0].push_back(v);
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  for (int s = 0; s < 12; ++s) {
    std::vector<double> values;
    // In a set of 2 * nmax values, the test that cuts to nmax points takes the first half as x and
    // the second half, reversed, as y, so no value is lost to the cut.
    while (values.size() < 2 * datafile::nmax) {
      // The xorshift steps are invertible, so a state that starts nonzero never becomes zero, and
      // the fixed seed gives the same values on each run.
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      const double v = from_bits(state);
      // Infinity minus infinity and NaN minus NaN are both NaN, which equals nothing, so neither
      // gets into the set.
      if (v - v == 0.0) values.push_back(v);  // finite
    }
    sets.push_back(values);
  }
  return sets;
}

TEST(PointFileTest, ZarnsIntakeReadsBackTheSameDoubles) {
  for (const std::vector<double>& values : awkward_point_sets()) {
    // Each value once as x and once as y.
    std::vector<double> x(values), y(values.rbegin(), values.rend());
    x.resize(std::min(x.size(), datafile::nmax));
    y.resize(x.size());
    const std::string file = point_file(x, y);
    std::vector<double> got_x, got_y;
    read_as_zarn(file, got_x, got_y);
    expect_same_bits(x, got_x);
    expect_same_bits(y, got_y);
  }
}

// A point file is a data file too: its count line, of one column, is not
// yet data, and its pairs read back unchanged, blank-separated.
TEST(PointFileTest, DataReaderReadsBackTheSameDoubles) {
  for (const std::vector<double>& values : awkward_point_sets()) {
    const std::vector<double> y(values.rbegin(), values.rend());
    const std::string file = point_file(values, y);
    std::vector<datafile::SourceLine> lines;
    for (std::size_t start = 0, number = 1; start < file.size(); ++number) {
      const std::size_t end = file.find('\n', start);
      // The text is a view into file, which must stay alive and unchanged while lines is in use.
      lines.push_back(
          {number, std::string_view(file).substr(start, end - start)});
      start = end + 1;
    }
    const datafile::Prefix prefix =
        datafile::read_prefix(lines, {}, {{1, ""}, {2, ""}});
    ASSERT_EQ(datafile::PrefixStatus::kRead, prefix.status);
    EXPECT_EQ(datafile::Separator::kBlanks, prefix.dialect.separator);
    // Line numbers start at 1, so 2 is the line after the count, and the loop below starts at
    // index 1 to match.
    EXPECT_EQ(2u, prefix.first_data);
    std::vector<double> got_x, got_y;
    std::vector<std::string_view> fields;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      double px = 0, py = 0;
      datafile::ReadResult fault;
      ASSERT_EQ(datafile::LineKind::kPoint,
                datafile::read_data_line(lines[i].text, {prefix.dialect},
                                         fields, px, py, fault));
      got_x.push_back(px);
      got_y.push_back(py);
    }
    expect_same_bits(values, got_x);
    expect_same_bits(y, got_y);
  }
}

}  // namespace
