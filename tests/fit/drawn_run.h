// A run of zarn-fit as the tests read it back from its files, and the
// tests' own arithmetic on it: the distance from the data to the drawn
// curve and from the drawn curve to the curve through the data (the
// polyline between neighbouring points and a natural cubic spline of the
// test's own through them), both by dense sampling.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "natural_spline.h"
#include "scratch.h"
#include "test_random.h"

namespace fit_run {

using testing_support::ScratchDir;

/// zarn-fit's default \unitlength in mm, and a length in mm in its units.
constexpr double kUnitMm = 0.25;
constexpr double units(double mm) { return mm / kUnitMm; }

// A data file of `rows` rows x, f(x) for x from lo to hi, with `digits`
// decimals.
inline std::string data_file(int rows, double lo, double hi,
                             const std::function<double(double)>& f,
                             int digits = 10) {
  std::string s = "x,y\n";
  char line[128];
  for (int i = 0; i < rows; ++i) {
    const double x = lo + (hi - lo) * i / (rows - 1);
    std::snprintf(line, sizeof line, "%.*f,%.*f\n", digits, x, digits, f(x));
    s += line;
  }
  return s;
}

struct P {
  double x, y;
};

// The picture as the test reads it: curves (start, control, end) in
// units, and the replies' placement.
struct Drawn {
  std::vector<std::array<P, 3>> curves;
  double xmult = 0, ymult = 0, angle = 0, shift = 0;
  int option = -1;
  std::vector<P> data;  // the point file's points
};

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline Drawn read_run(const ScratchDir& dir, const std::string& name) {
  Drawn d;
  for (const std::string& line :
       lines_of(testing_support::read_file(dir.file(name + ".tex")))) {
    std::array<P, 3> c;
    if (std::sscanf(line.c_str(), "\\qbezier(%lf,%lf )(%lf,%lf )(%lf,%lf )",
                    &c[0].x, &c[0].y, &c[1].x, &c[1].y, &c[2].x,
                    &c[2].y) == 6) {
      d.curves.push_back(c);
    }
  }
  const std::vector<std::string> replies =
      lines_of(testing_support::read_file(dir.file(name + ".replies")));
  EXPECT_EQ(6u, replies.size());
  if (replies.size() == 6) {
    d.option = std::atoi(replies[2].c_str());
    std::sscanf(replies[3].c_str(), "%lf %lf", &d.xmult, &d.ymult);
    d.angle = std::strtod(replies[4].c_str(), nullptr);
    d.shift = std::strtod(replies[5].c_str(), nullptr);
  }
  const std::vector<std::string> points =
      lines_of(testing_support::read_file(dir.file(name + ".dat")));
  for (std::size_t i = 1; i < points.size(); ++i) {
    P p;
    std::sscanf(points[i].c_str(), "%lf %lf", &p.x, &p.y);
    d.data.push_back(p);
  }
  return d;
}

inline P at(const std::array<P, 3>& c, double t) {
  const double u = 1 - t;
  return {u * u * c[0].x + 2 * u * t * c[1].x + t * t * c[2].x,
          u * u * c[0].y + 2 * u * t * c[1].y + t * t * c[2].y};
}

// Distance from q to the curve: the best of 400 steps, then refined.
inline double distance(P q, const std::array<P, 3>& c) {
  const auto d = [&](double t) {
    const P p = at(c, t);
    return std::hypot(p.x - q.x, p.y - q.y);
  };
  double best_t = 0, best = d(0);
  for (int i = 1; i <= 400; ++i) {
    if (d(i / 400.0) < best) best = d(best_t = i / 400.0);
  }
  double lo = std::max(0.0, best_t - 1 / 400.0);
  double hi = std::min(1.0, best_t + 1 / 400.0);
  for (int i = 0; i < 100; ++i) {
    const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
    (d(a) < d(b) ? hi : lo) = d(a) < d(b) ? b : a;
  }
  return std::min(best, d((lo + hi) / 2));
}

// A data point placed as the replies say.
inline P place(const Drawn& d, P p) {
  const double rad = d.angle * 3.141592653589793 / 180;
  const double sx = d.xmult * p.x, sy = d.ymult * p.y;
  return {std::cos(rad) * sx - std::sin(rad) * sy + d.shift,
          std::sin(rad) * sx + std::cos(rad) * sy};
}

// The largest distance from a data point, placed as the replies say, to
// the nearest curve (every curve tried: for small pictures).
inline double largest_distance(const Drawn& d) {
  double largest = 0;
  for (const P& p : d.data) {
    const P q = place(d, p);
    double nearest = HUGE_VAL;
    for (const auto& c : d.curves) nearest = std::min(nearest, distance(q, c));
    largest = std::max(largest, nearest);
  }
  return largest;
}

// Straight pieces in a grid of square cells, for the distance from a point
// to the nearest of them.
class Pieces {
 public:
  explicit Pieces(double cell) : cell_(cell) {}
  void add(P a, P b) {
    const std::size_t k = pieces_.size();
    pieces_.push_back({a, b});
    for (long i = cell_of(std::min(a.x, b.x)); i <= cell_of(std::max(a.x, b.x));
         ++i) {
      for (long j = cell_of(std::min(a.y, b.y));
           j <= cell_of(std::max(a.y, b.y)); ++j) {
        cells_[{i, j}].push_back(k);
      }
    }
  }
  // The distance from q to the nearest piece, searched ring by ring of
  // cells until a ring lies farther than the nearest found; HUGE_VAL where
  // none lies within `reach`.
  double nearest(P q, double reach) const {
    const long ci = cell_of(q.x), cj = cell_of(q.y);
    double best = HUGE_VAL;
    const long rings = static_cast<long>(std::ceil(reach / cell_)) + 1;
    for (long ring = 0; ring <= rings; ++ring) {
      if (static_cast<double>(ring - 1) * cell_ > best) break;
      for (long i = ci - ring; i <= ci + ring; ++i) {
        for (long j = cj - ring; j <= cj + ring; ++j) {
          if (std::labs(i - ci) != ring && std::labs(j - cj) != ring) continue;
          const auto it = cells_.find({i, j});
          if (it == cells_.end()) continue;
          for (std::size_t k : it->second) {
            best = std::min(best, to_piece(q, pieces_[k]));
          }
        }
      }
    }
    return best <= reach ? best : HUGE_VAL;
  }

 private:
  long cell_of(double v) const { return std::lround(std::floor(v / cell_)); }
  static double to_piece(P q, const std::pair<P, P>& s) {
    const double dx = s.second.x - s.first.x, dy = s.second.y - s.first.y;
    const double d2 = dx * dx + dy * dy;
    const double t =
        d2 > 0
            ? std::clamp(((q.x - s.first.x) * dx + (q.y - s.first.y) * dy) / d2,
                         0.0, 1.0)
            : 0.0;
    return std::hypot(q.x - s.first.x - t * dx, q.y - s.first.y - t * dy);
  }
  double cell_;
  std::vector<std::pair<P, P>> pieces_;
  std::map<std::pair<long, long>, std::vector<std::size_t>> cells_;
};

// Each curve as a polyline of steps of at most `step` units along it.
inline std::vector<std::vector<P>> sampled_curves(const Drawn& d, double step) {
  std::vector<std::vector<P>> out;
  for (const auto& c : d.curves) {
    const double reach = std::hypot(c[1].x - c[0].x, c[1].y - c[0].y) +
                         std::hypot(c[2].x - c[1].x, c[2].y - c[1].y);
    const int n = std::max(8, static_cast<int>(std::ceil(reach / step)));
    std::vector<P> line;
    for (int k = 0; k <= n; ++k)
      line.push_back(at(c, k / static_cast<double>(n)));
    out.push_back(line);
  }
  return out;
}

// Both distances of a run, by the test's own arithmetic: the drawn curves
// sampled at steps of a fiftieth of the tolerance, the spline at 16
// chords an interval; a distance beyond four times the tolerance is
// HUGE_VAL (the sampling stops at it).
struct TwoWay {
  double data_to_curve = 0, curve_to_data = 0;
};

inline TwoWay two_way(const Drawn& d, double tolerance) {
  TwoWay w;
  const double step = tolerance / 50, reach = 4 * tolerance;
  Pieces drawn(reach), data(reach);
  const std::vector<std::vector<P>> lines = sampled_curves(d, step);
  for (const auto& line : lines) {
    for (std::size_t k = 0; k + 1 < line.size(); ++k) {
      drawn.add(line[k], line[k + 1]);
    }
  }
  for (const P& p : d.data) {
    w.data_to_curve =
        std::max(w.data_to_curve, drawn.nearest(place(d, p), reach));
    if (w.data_to_curve == HUGE_VAL) break;
  }
  // The data's curve: the polyline and 16 chords an interval of the spline.
  const std::vector<double> m =
      testing_support::natural_second_derivatives(d.data);
  for (std::size_t i = 0; i + 1 < d.data.size(); ++i) {
    const P a = d.data[i], b = d.data[i + 1];
    data.add(place(d, a), place(d, b));
    const double h = b.x - a.x;
    P last = place(d, a);
    for (int k = 1; k <= 16; ++k) {
      const double x = a.x + h * k / 16;
      const double s = (b.x - x) / h, t = (x - a.x) / h;
      const double y =
          s * a.y + t * b.y +
          ((s * s * s - s) * m[i] + (t * t * t - t) * m[i + 1]) * h * h / 6;
      const P next = place(d, {x, y});
      data.add(last, next);
      last = next;
    }
  }
  for (const auto& line : lines) {
    for (const P& q : line) {
      w.curve_to_data = std::max(w.curve_to_data, data.nearest(q, reach));
      if (w.curve_to_data == HUGE_VAL) return w;
    }
  }
  return w;
}

// The run holds both ways within `tolerance` units, as the test measures
// it (its sampling comes within a fiftieth of the tolerance).
inline void expect_both_ways_within(const Drawn& d, double tolerance) {
  const TwoWay w = two_way(d, tolerance);
  EXPECT_LE(w.data_to_curve, tolerance * 1.02);
  EXPECT_LE(w.curve_to_data, tolerance * 1.02);
}

// The run misses `tolerance` one way or the other.
inline bool misses(const Drawn& d, double tolerance) {
  const TwoWay w = two_way(d, tolerance);
  return std::max(w.data_to_curve, w.curve_to_data) > tolerance * 0.98;
}

// The joins whose legs, both `shortest_leg` units or longer, turn more
// than 3 degrees beyond what the test's spline turns between the first
// curve's start and the second's end (its slope's angle at 400 steps);
// legs that point back along each other are no corner. At angle 0.
inline int corners(const Drawn& d, double shortest_leg) {
  const std::vector<double> m =
      testing_support::natural_second_derivatives(d.data);
  const auto slope = [&](double x) {
    std::size_t i = 0;
    while (i + 2 < d.data.size() && d.data[i + 1].x < x) ++i;
    return testing_support::natural_slope(d.data, m, i, x);
  };
  const auto turning = [&](double x0, double x1) {
    double total = 0, last = std::atan2(d.ymult * slope(x0), d.xmult);
    for (int k = 1; k <= 400; ++k) {
      const double a =
          std::atan2(d.ymult * slope(x0 + (x1 - x0) * k / 400), d.xmult);
      total += std::fabs(a - last);
      last = a;
    }
    return total;
  };
  const double degree = 3.141592653589793 / 180;
  int n = 0;
  for (std::size_t j = 0; j + 1 < d.curves.size(); ++j) {
    const auto& c = d.curves[j];
    const auto& next = d.curves[j + 1];
    if (c[2].x != next[0].x || c[2].y != next[0].y) continue;
    const P in{c[2].x - c[1].x, c[2].y - c[1].y};
    const P out{next[1].x - next[0].x, next[1].y - next[0].y};
    if (std::hypot(in.x, in.y) < shortest_leg - 1e-9 ||
        std::hypot(out.x, out.y) < shortest_leg - 1e-9) {
      continue;
    }
    const double turn = std::atan2(std::fabs(in.x * out.y - in.y * out.x),
                                   std::fabs(in.x * out.x + in.y * out.y));
    const double x0 = (c[0].x - d.shift) / d.xmult;
    const double x1 = (next[2].x - d.shift) / d.xmult;
    if (turn > turning(std::min(x0, x1), std::max(x0, x1)) + 3.1 * degree) ++n;
  }
  return n;
}

// A number near a standard normal: the sum of twelve uniforms less six.
inline double noise(testing_support::TestRandom& r) {
  double s = 0;
  for (int i = 0; i < 12; ++i) {
    s += static_cast<double>(r.below(1u << 30)) / (1u << 30);
  }
  return s - 6;
}

// Rows x, f(x) plus noise of standard deviation sigma for x from 0 to
// span, written with `digits` decimals, and the rows as read back.
struct NoisyRows {
  std::string text;
  std::vector<P> rows;
};

inline NoisyRows noisy_rows(std::uint64_t seed, int count, double span,
                            double (*f)(double), double sigma, int digits) {
  testing_support::TestRandom r(seed);
  NoisyRows out{"t,v\n", {}};
  char line[64];
  for (int i = 0; i < count; ++i) {
    const double x = i / (count - 1.0) * span;
    const double y = f(x) + sigma * noise(r);
    std::snprintf(line, sizeof line, "%.*f,%.*f\n", digits, x, digits, y);
    out.text += line;
    out.rows.push_back({std::strtod(line, nullptr),
                        std::strtod(std::strchr(line, ',') + 1, nullptr)});
  }
  return out;
}

// A weekly series as a public record of a gas's concentration is shipped:
// ISO dates, two decimals, a yearly swing on a rising trend, noise, and
// missing values written empty or NA.
inline std::string weekly_series() {
  testing_support::TestRandom r(1974);
  std::string s = "date,ppm\n";
  char line[64];
  int year = 1974, day = 0;  // day of a 364-day year, for the dates
  for (int i = 0; i < 2225; ++i) {
    const double t = year + day / 364.0 - 1974;
    const double ppm = 330 + 1.2 * t + 0.012 * t * t +
                       3 * std::sin(2 * 3.141592653589793 * t) + 0.3 * noise(r);
    const int month = 1 + day / 28, mday = 1 + day % 28;
    if (i % 97 == 13) {
      std::snprintf(line, sizeof line, "%d-%02d-%02d,\n", year, month, mday);
    } else if (i % 131 == 7) {
      std::snprintf(line, sizeof line, "%d-%02d-%02d,NA\n", year, month, mday);
    } else {
      std::snprintf(line, sizeof line, "%d-%02d-%02d,%.2f\n", year, month, mday,
                    ppm);
    }
    s += line;
    day += 7;
    if (day >= 336) day -= 336, ++year;
  }
  return s;
}

// Yearly numbers of an eleven-year cycle, as a public record of sunspots
// is shipped: counts of one decimal, never below zero, with noise.
inline std::string yearly_cycle() {
  testing_support::TestRandom r(1700);
  std::string s = "year,number\n";
  char line[64];
  for (int year = 1700; year <= 2023; ++year) {
    const double c = (year - 1700) / 11.0;
    const double v = 100 * std::fabs(std::sin(3.141592653589793 * c)) *
                         (1 + 0.4 * std::sin(year / 37.0)) +
                     4 * noise(r);
    std::snprintf(line, sizeof line, "%d,%.1f\n", year, v > 0 ? v : 0.0);
    s += line;
  }
  return s;
}

// A line of the summary that starts with `head`, or "".
inline std::string summary_line(const std::string& out,
                                const std::string& head) {
  for (const std::string& line : lines_of(out)) {
    if (line.compare(0, head.size(), head) == 0) return line;
  }
  return "";
}

// The two distances of the summary's "largest distances:" line, in units.
inline TwoWay summarized(const std::string& out) {
  TwoWay w{-1, -1};
  std::sscanf(summary_line(out, "largest distances: ").c_str(),
              "largest distances: data to curve %lf units (%*[^)]), curve to "
              "data %lf units",
              &w.data_to_curve, &w.curve_to_data);
  return w;
}

}  // namespace fit_run
