#include "datafile/load.h"

#include <string>
#include <vector>

#include "datafile/smooth_points.h"
#include "gtest/gtest.h"
#include "scratch.h"

namespace {

using datafile::DataOptions;
using datafile::DataSet;
using Values = std::vector<double>;

// The names of the chosen columns come from the last line above the data
// with as many fields (the units below the names here); the notes come in a
// fixed order.
TEST(LoadTest, NamesRowsAndNotes) {
  const struct {
    std::string text;
    int y;
    std::string x_name, y_name;
    std::size_t rows;
    Values x, y_values;
    std::vector<std::string> notes;
  } cases[] = {
      {"# scan\ntime,voltage,current\ns,V,A\n0,1,2\n1,3,4\n",
       3,
       "s",
       "A",
       2,
       {0, 1},
       {2, 4},
       {"d: note: 1 line above the header (line 3) skipped"}},
      {"t\nt v\n2 1\n1 NA\n0 2\n",
       2,
       "t",
       "v",
       2,
       {0, 2},
       {2, 1},
       {"d: note: 1 line above the header (line 2) skipped",
        "d: note: 1 row with a missing value (empty, NA or NaN) skipped: "
        "line 4",
        "d: note: x descends; the points are written in ascending order"}},
      {"0 1\n1 2\n", 2, "", "", 2, {0, 1}, {1, 2}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    DataOptions o;
    o.y.number = c.y;
    const DataSet d = datafile::data_from_text(c.text, "d", o);
    ASSERT_TRUE(d.done) << d.error;
    EXPECT_EQ(c.x_name, d.x_name);
    EXPECT_EQ(c.y_name, d.y_name);
    EXPECT_EQ(c.rows, d.rows);
    EXPECT_EQ(c.x, d.x);
    EXPECT_EQ(c.y_values, d.y);
    EXPECT_EQ(c.notes, d.notes);
    EXPECT_FALSE(d.smoothed);
  }
}

// A smoothed set says so, with the fit's figures and its note last.
TEST(LoadTest, SmoothedSetCarriesTheFit) {
  DataOptions o;
  o.smooth = true;
  o.lambda = 1e9;
  const DataSet d =
      datafile::data_from_text("x y\n3 1\n2 0\n1 1\n0 0\n", "d", o);
  ASSERT_TRUE(d.done) << d.error;
  EXPECT_TRUE(d.smoothed);
  EXPECT_EQ(1e9, d.lambda);
  EXPECT_EQ(Values({0, 1, 2, 3}), d.x);
  // The least-squares line through the four rows: 0.2 + 0.2 x.
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(0.2 + 0.2 * d.x[i], d.y[i], 1e-6);
  EXPECT_NEAR(0.4472136, d.rms, 1e-6);
  EXPECT_NEAR(0.6, d.largest, 1e-6);
  ASSERT_EQ(2u, d.notes.size());
  EXPECT_EQ(
      "d: note: smoothed 4 rows with lambda 1e+09; residuals: RMS 0.4472, "
      "largest 0.6",
      d.notes[1]);
}

// A smoothed set keeps its rows: smoothed again at a larger lambda its
// points keep their x (the rows --max keeps, in ascending order of a file
// whose x descends) and come nearer the least-squares line, and at 0 they
// are the cross-validated fit again.
TEST(LoadTest, SmoothedSetIsSmoothedAgainAtAnotherLambda) {
  std::string text;
  for (int i = 400; i >= 0; --i) {
    text += std::to_string(i) + " " + std::to_string(i % 7) + "\n";
  }
  DataOptions o;
  o.smooth = true;
  o.max = 41;
  DataSet d = datafile::data_from_text(text, "d", o);
  ASSERT_TRUE(d.done) << d.error;
  ASSERT_TRUE(d.smoother);
  const DataSet chosen = d;
  ASSERT_EQ(41u, chosen.x.size());
  EXPECT_EQ(0.0, chosen.x.front());
  EXPECT_EQ(400.0, chosen.x.back());
  double before = chosen.rms;
  for (double factor : {2.0, 4.0, 1e12}) {
    SCOPED_TRACE(factor);
    ASSERT_EQ(datafile::SmoothStatus::kFitted,
              datafile::smooth_points(d, chosen.lambda * factor));
    EXPECT_EQ(chosen.lambda * factor, d.lambda);
    EXPECT_EQ(chosen.x, d.x);
    EXPECT_GT(d.rms, before);
    before = d.rms;
  }
  // The last is the least-squares line, whose residuals over 0 to 6 repeated
  // have an RMS of 2 (the line is flat to within 0.01).
  EXPECT_NEAR(2.0, d.rms, 0.01);
  ASSERT_EQ(datafile::SmoothStatus::kFitted, datafile::smooth_points(d, 0.0));
  EXPECT_EQ(chosen.lambda, d.lambda);
  EXPECT_EQ(chosen.y, d.y);
}

// A file read in pieces gives what its text gives whole; a file that
// cannot be read says so.
TEST(LoadTest, FileAndTextAgree) {
  testing_support::ScratchDir dir;
  std::string text = "t v\n";
  for (int i = 0; i < 200000; ++i)
    text += std::to_string(i) + (i % 1000 == 7 ? " NA\n" : " 0.5\n");
  testing_support::write_file(dir.file("d.txt"), text);
  DataOptions o;
  o.max = 300;
  const DataSet file = datafile::load_points(dir.file("d.txt"), o);
  const DataSet whole = datafile::data_from_text(text, dir.file("d.txt"), o);
  ASSERT_TRUE(file.done) << file.error;
  EXPECT_EQ(whole.x, file.x);
  EXPECT_EQ(whole.y, file.y);
  EXPECT_EQ(whole.notes, file.notes);
  EXPECT_EQ(199800u, file.rows);
  EXPECT_EQ(300u, file.x.size());

  const DataSet none = datafile::load_points(dir.file("none.txt"), o);
  EXPECT_FALSE(none.done);
  EXPECT_TRUE(none.refused);
  EXPECT_EQ(
      "cannot read " + dir.file("none.txt") + ": No such file or directory",
      none.error);
}

}  // namespace
