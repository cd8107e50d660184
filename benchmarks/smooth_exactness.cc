// How far the smoothing's curve lies from the same equations solved in
// quadruple precision, as the rows grow, beside the banded system solved
// in double and in long double; and how far each lies from the truth the
// noise was added to. With --gaps, how far the curve and the
// cross-validation score lie from the same solved in twice quadruple
// precision on rows in clusters with wide gaps between them. Not a test: it
// prints a table and exits 0.
//
//   smooth_exactness [ROWS...]   (default 10000 100000 1000000 10000000)
//   smooth_exactness --gaps
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "banded_smoothing.h"
#include "datafile/smooth.h"
#include "datafile/spline_filter.h"
#include "test_random.h"

namespace {

using testing_support::banded_smoothing;
using testing_support::Quad;
using testing_support::QuadPair;

struct Rows {
  std::vector<double> x, y, truth;
};

// n rows of a sine over 100 units at x rounded to a multiple of 1e-9 (as
// a file would hold them), with normal noise of 0.1.
Rows noisy_rows(std::size_t n) {
  testing_support::TestRandom r(2025);
  const auto uniform = [&r] {
    return static_cast<double>(r.next() >> 11) * 0x1p-53;
  };
  Rows rows;
  for (std::size_t i = 0; i < n; ++i) {
    const double x = std::round(100.0 * static_cast<double>(i) /
                                static_cast<double>(n) * 1e9) /
                     1e9;
    const double u = 1.0 - uniform(), v = uniform();
    const double noise =
        std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
    rows.x.push_back(x);
    rows.truth.push_back(std::sin(x));
    rows.y.push_back(rows.truth.back() + 0.1 * noise);
  }
  return rows;
}

// The largest distance of `values` from the quadruple solve, over the y
// range.
template <class T>
double gap(const std::vector<T>& values, const std::vector<Quad>& exact,
           double range) {
  Quad largest = 0;
  for (std::size_t i = 0; i < exact.size(); ++i) {
    const Quad d = Quad(values[i]) - exact[i];
    largest = std::max(largest, d < 0 ? -d : d);
  }
  return static_cast<double>(largest) / range;
}

template <class T>
double rms_from_truth(const std::vector<T>& values, const Rows& rows) {
  double sum = 0.0;
  for (std::size_t i = 0; i < rows.truth.size(); ++i) {
    const double d = static_cast<double>(values[i]) - rows.truth[i];
    sum += d * d;
  }
  return std::sqrt(sum / static_cast<double>(rows.truth.size()));
}

// A sine with normal noise of 0.1 in clusters of the given sizes, their
// rows one unit apart, `gap` units from the last row of a cluster to the
// first of the next.
Rows clustered_rows(const std::vector<std::size_t>& sizes, double gap) {
  testing_support::TestRandom r(2027);
  const auto uniform = [&r] {
    return static_cast<double>(r.next() >> 11) * 0x1p-53;
  };
  Rows rows;
  double at = 0.0;
  for (std::size_t size : sizes) {
    for (std::size_t i = 0; i < size; ++i, at += 1.0) {
      const double u = 1.0 - uniform(), v = uniform();
      const double noise =
          std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
      rows.x.push_back(at);
      rows.truth.push_back(std::sin(0.1 * static_cast<double>(rows.x.size())));
      rows.y.push_back(rows.truth.back() + 0.1 * noise);
    }
    at += gap - 1.0;
  }
  return rows;
}

// The gaps' table: for each shape of clusters and width of gap, the
// largest distance of the curve from the solve in twice quadruple
// precision over the y range at the cross-validated lambda, a thousand
// times it and a thousandth, and the score's distance from the solve's
// over it at each (the filter's score on the rows as they stand).
void print_gaps() {
  const struct {
    const char* name;
    std::vector<std::size_t> sizes;
  } shapes[] = {
      {"one gap, clusters of 100", {100, 100}},
      {"7 gaps, clusters of 2, 20, 1, 20, 1, 1, 20, 3",
       {2, 20, 1, 20, 1, 1, 20, 3}},
      {"3 gaps, pairs", {2, 2, 2, 2}},
  };
  std::printf(
      "| Rows | Gap / spacing | lambda (GCV) | Curve | 1000 times | A "
      "thousandth | Score, at the three |\n"
      "|---|---:|---:|---:|---:|---:|---:|\n");
  for (const auto& shape : shapes) {
    for (double gap : {1e3, 1e6, 1e9, 1e12, 1e15}) {
      const Rows rows = clustered_rows(shape.sizes, gap);
      const auto [low, high] =
          std::minmax_element(rows.y.begin(), rows.y.end());
      const double range = *high - *low;
      datafile::Smoother smoother(rows.x, rows.y);
      const double chosen = smoother.cross_validated_lambda();
      const double lambdas[] = {chosen, chosen * 1e3, chosen * 1e-3};
      datafile::Lanes lanes;
      lanes.fill(chosen);
      for (std::size_t k = 0; k < 3; ++k) lanes[k] = lambdas[k];
      datafile::FilterRows unscaled;
      unscaled.x = rows.x.data();
      unscaled.y = rows.y.data();
      unscaled.n = rows.x.size();
      unscaled.unit = 2.0;  // spacings x[i] - x[i - 1]
      const datafile::Lanes scores = datafile::gcv_scores(unscaled, lanes);
      double curve[3], score = 0.0;
      for (std::size_t k = 0; k < 3; ++k) {
        const auto exact =
            banded_smoothing<QuadPair>(rows.x, rows.y, lambdas[k]);
        const datafile::Smoothed s = smoother.fit(lambdas[k]);
        curve[k] = 0.0;
        for (std::size_t i = 0; i < s.fitted.size(); ++i) {
          const QuadPair d = QuadPair(s.fitted[i]) - exact.fitted[i];
          curve[k] = std::max(curve[k], std::fabs(static_cast<double>(d)));
        }
        curve[k] /= range;
        const double reference = static_cast<double>(exact.score());
        score = std::max(score, std::fabs(scores[k] - reference) / reference);
      }
      std::printf("| %s | %.0e | %.4g | %.1e | %.1e | %.1e | %.1e |\n",
                  shape.name, gap, chosen, curve[0], curve[1], curve[2], score);
      std::fflush(stdout);
    }
  }
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--gaps") == 0) {
    print_gaps();
    return 0;
  }
  std::vector<std::size_t> sizes;
  for (int i = 1; i < argc; ++i) {
    sizes.push_back(static_cast<std::size_t>(std::atoll(argv[i])));
  }
  if (sizes.empty()) sizes = {10000, 100000, 1000000, 10000000};
  std::printf(
      "| Rows | lambda (GCV) | Smoothing | Banded, double | Banded, long "
      "double | RMS from the truth | Smoothing's time |\n"
      "|---:|---:|---:|---:|---:|---:|---:|\n");
  for (std::size_t n : sizes) {
    const Rows rows = noisy_rows(n);
    const auto [low, high] = std::minmax_element(rows.y.begin(), rows.y.end());
    const double range = *high - *low;
    const auto start = std::chrono::steady_clock::now();
    const datafile::Smoothed s = datafile::smooth(rows.x, rows.y, 0.0);
    const double took = seconds_since(start);
    const std::vector<Quad> exact =
        banded_smoothing<Quad>(rows.x, rows.y, s.lambda).fitted;
    const double in_double =
        gap(banded_smoothing<double>(rows.x, rows.y, s.lambda).fitted, exact,
            range);
    const double in_long =
        gap(banded_smoothing<long double>(rows.x, rows.y, s.lambda).fitted,
            exact, range);
    std::printf("| %zu | %.4g | %.1e | %.1e | %.1e | %.3e | %.3f s |\n", n,
                s.lambda, gap(s.fitted, exact, range), in_double, in_long,
                rms_from_truth(s.fitted, rows), took);
    std::fflush(stdout);
  }
  return 0;
}
