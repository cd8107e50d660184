// The score of one lambda takes a pass over the rows, and at ten million
// rows a scan of every decade from interpolation to the straight line (30
// of them) would cost several times the reading of the rows. So the scan
// runs on a sample, every 4^k-th row, of some 25,000 rows, where it costs
// little, and the least score moves up through the samples four times
// larger to all the rows: at each, the least lies near where the smaller
// sample's did, moved as the last two samples say it moves with the rows
// (a larger lambda on the scaled x for more rows, by about the fifth root
// of their ratio on noisy data, a smaller one on exact data). At each
// sample a ladder of rungs a fifth of a decade apart, eight at a pass
// (spline_filter scores eight lambdas in one pass), is laid around that
// place and extended while its least score lies at an end, and the cubic
// through the least rung, its two neighbours and the next rung on the
// side of the least places the minimum between them, to a few thousandths
// of a decade. On all rows and on the sample of a quarter of them, where
// the smaller sample has placed the least to some tenths of a decade, the
// ladder is four rungs at a pass: half the lanes cost little more than half
// a pass of eight where the processor's registers hold only half the
// lanes' state (AVX2), and about a whole one where they hold all
// (AVX-512). At ten million rows the search costs the time of about two
// passes of eight lambdas over all the rows, one of them the confirmation
// (below).
#include "datafile/gcv_search.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <map>

namespace datafile {
namespace {

constexpr std::size_t kSampleRows = 25000;
constexpr std::size_t kSampleRatio = 4;

// The logarithms of lambda where m rows over a span of x end: near
// interpolation (a bend as narrow as one spacing, lambda near span^3 m^-3,
// or near narrow^3 where the rows cluster at a spacing of `narrow`; two
// decades past it, where a score that falls all the way, as on exact data,
// settles) and near the straight line (lambda near span^3 m; a decade past
// it).
struct Range {
  double low, high;
};

Range range_of(std::size_t m, double span, double narrow) {
  const double digits = std::log10(static_cast<double>(m));
  const double cube = 3.0 * std::log10(span);
  const double low = std::min(cube - 3.0 * digits, 3.0 * std::log10(narrow));
  return {low - 2.0, cube + digits + 1.0};
}

// A place on the log10 lambda axis and its score.
struct Least {
  double at, score;
};

// Scores at log10 lambda `at`, in one pass of all the lanes or of the
// first kHalfLanes (`width`), the other lanes' scores then NaN: a pass of
// half the lanes (descend) costs little more than half a whole one where
// the processor's registers do not hold all the lanes' state.
Lanes scores_at(const FilterRows& rows, const Lanes& at,
                std::size_t width = kScoreLanes) {
  Lanes lambda;
  for (std::size_t k = 0; k < kScoreLanes; ++k) {
    lambda[k] = std::pow(10.0, at[k]);
  }
  if (width == kScoreLanes) return gcv_scores(rows, lambda);
  HalfLanes half_lambda;
  std::copy_n(lambda.begin(), kHalfLanes, half_lambda.begin());
  const HalfLanes half = gcv_scores(rows, half_lambda);
  Lanes score;
  score.fill(std::numeric_limits<double>::quiet_NaN());
  std::copy(half.begin(), half.end(), score.begin());
  return score;
}

// The least score of a scan in decades across the range: its log10 lambda.
double scan(const FilterRows& rows, Range r) {
  constexpr std::size_t K = kScoreLanes;
  const std::size_t steps = static_cast<std::size_t>(r.high - r.low) + 1;
  double best = r.low;
  double best_score = std::numeric_limits<double>::infinity();
  for (std::size_t first = 0; first < steps; first += K) {
    Lanes at;
    for (std::size_t k = 0; k < K; ++k) {
      at[k] = r.low + static_cast<double>(std::min(first + k, steps - 1));
    }
    const Lanes score = scores_at(rows, at);
    for (std::size_t k = 0; k < K; ++k) {
      if (score[k] < best_score) {
        best = at[k];
        best_score = score[k];
      }
    }
  }
  return best;
}

// Where the least of the scores of rungs -1, 0 and 1 lies between -1 and
// 1, given the least at 0 and rungs -2 and 2 besides (NaN where not
// scored): the vertex of the parabola through the three, and closer, the
// minimum of the cubic through them and a fourth rung (on the vertex's
// side where it can), where it has one there. 0 where the neighbours are
// missing.
double least_between(double fm, double f0, double fp, double fmm, double fpp) {
  const double curve = fm - 2.0 * f0 + fp;  // 0 or more at the least
  if (!(curve > 0.0 && std::isfinite(curve))) return 0.0;
  const double vertex = std::min(std::max(0.5 * (fm - fp) / curve, -0.5), 0.5);
  // p(t) = f0 + c1 t + c2 t^2 + c3 t^3 through t = -1, 0, 1 and s = +-2,
  // on the vertex's side where that rung was scored.
  const bool below =
      std::isfinite(fmm) && (vertex < 0.0 || !std::isfinite(fpp));
  const double s = below ? -2.0 : 2.0;
  const double fs = below ? fmm : fpp;
  if (!std::isfinite(fs)) return vertex;
  const double c2 = 0.5 * (fm + fp) - f0;
  const double odd = 0.5 * (fp - fm);  // c1 + c3
  const double c3 = ((fs - f0 - c2 * s * s) / s - odd) / 3.0;
  const double c1 = odd - c3;
  // p'(t) = c1 + 2 c2 t + 3 c3 t^2: its root nearest the vertex.
  const double disc = c2 * c2 - 3.0 * c3 * c1;
  if (c3 == 0.0 || disc < 0.0) return vertex;
  const double root = std::sqrt(disc);
  const double t1 = (-c2 + root) / (3.0 * c3);
  const double t2 = (-c2 - root) / (3.0 * c3);
  const double t = std::fabs(t1 - vertex) < std::fabs(t2 - vertex) ? t1 : t2;
  return std::fabs(t) <= 1.0 ? t : vertex;
}

// The minimum near log10 lambda `center`: rungs `step` apart scored in
// passes of `width` (eight, or four where the center is known well),
// first around the center (or from the end of the range
// it lies near, so that a score that falls all the way to the end is taken
// there), then as many more below or above while the least lies at the
// lowest or the highest rung and the range goes on; then the least between
// the least rung's neighbours (least_between).
Least descend(const FilterRows& rows, double center, double step, Range r,
              std::size_t width = kScoreLanes) {
  const double across = step * static_cast<double>(width - 1);
  const double base =
      std::max(std::min(center - 0.5 * across, r.high - across), r.low);
  const auto place = [&](long rung) {
    return base + step * static_cast<double>(rung);
  };
  // Within the range, but for rounding.
  const double slack = 1e-9 * step;
  const auto inside = [&](long rung) {
    return place(rung) > r.low - slack && place(rung) < r.high + slack;
  };
  const auto clamp = [&r](double at) {
    return std::min(std::max(at, r.low), r.high);
  };
  std::map<long, double> scored;
  const auto least = [&scored] {
    auto best = scored.begin();
    for (auto it = scored.begin(); it != scored.end(); ++it) {
      if (it->second < best->second) best = it;
    }
    return best;
  };
  const long lanes = static_cast<long>(width);
  long from = 0;  // the first rung of the next pass
  const long passes = static_cast<long>((r.high - r.low) / step) / lanes + 2;
  for (long pass = 0; pass < passes; ++pass) {
    Lanes at;
    for (long k = 0; k < lanes; ++k) {
      at[static_cast<std::size_t>(k)] = clamp(place(from + k));
    }
    const Lanes score = scores_at(rows, at, width);
    for (long k = 0; k < lanes; ++k) {
      if (inside(from + k)) {
        scored[from + k] = score[static_cast<std::size_t>(k)];
      }
    }
    if (scored.empty()) return {clamp(center), score[0]};
    const long best = least()->first;
    const long lowest = scored.begin()->first;
    const long highest = scored.rbegin()->first;
    if (best == lowest && inside(lowest - 1)) {
      from = lowest - lanes;
    } else if (best == highest && inside(highest + 1)) {
      from = highest + 1;
    } else {
      break;
    }
  }
  const auto best = least();
  const auto score_at = [&scored](long rung) {
    const auto it = scored.find(rung);
    return it == scored.end() ? std::numeric_limits<double>::quiet_NaN()
                              : it->second;
  };
  const long b = best->first;
  const double offset =
      least_between(score_at(b - 1), best->second, score_at(b + 1),
                    score_at(b - 2), score_at(b + 2));
  return {clamp(place(best->first) + offset * step), best->second};
}

// The least score on all rows where the samples may have missed it: eight
// lambdas spread evenly over the range, scored in one pass, and where one
// of them scores below `found`, the minimum near it, found in whole
// decades and then on the ladder; the lower of the two.
Least confirm(const FilterRows& rows, Least found, Range r) {
  constexpr std::size_t K = kScoreLanes;
  Lanes at;
  for (std::size_t k = 0; k < K; ++k) {
    at[k] = r.low + (r.high - r.low) * static_cast<double>(k) /
                        static_cast<double>(K - 1);
  }
  const Lanes score = scores_at(rows, at);
  const std::size_t best = static_cast<std::size_t>(
      std::min_element(score.begin(), score.end()) - score.begin());
  if (!(score[best] < found.score)) return found;
  const Least coarse = descend(rows, at[best], 1.0, r);
  const Least fine = descend(rows, coarse.at, 0.2, r);
  return fine.score < found.score ? fine : found;
}

}  // namespace

double cross_validated(const FilterRows& rows, double narrow) {
  // The samples, every stride-th row, from the smallest up.
  FilterRows sample = rows;
  while ((rows.n - 1) / (sample.stride * kSampleRatio) + 1 >= kSampleRows) {
    sample.stride *= kSampleRatio;
  }
  const double span = (rows.x[rows.n - 1] * 0.5 - rows.x[0] * 0.5) * rows.unit;
  const auto range = [&](const FilterRows& s) {
    return range_of(s.size(), span, narrow * static_cast<double>(s.stride));
  };
  const bool sampled = sample.stride > 1;
  // Eight rungs a fifth of a decade apart span the least's move from one
  // sample to the next, which varies by some tenths of a decade from data
  // to data and with the noise, so that one pass mostly finds it inside.
  const double first = scan(sample, range(sample));
  Least best = descend(sample, first, 0.2, range(sample));
  double slope = 0.2;  // of log10 lambda in log10 rows, until measured
  while (sample.stride > 1) {
    const double smaller = static_cast<double>(sample.size());
    sample.stride /= kSampleRatio;
    const double growth =
        std::log10(static_cast<double>(sample.size()) / smaller);
    const std::size_t width =
        sample.stride <= kSampleRatio ? kHalfLanes : kScoreLanes;
    const Least found =
        descend(sample, best.at + slope * growth, 0.2, range(sample), width);
    slope = std::min(std::max((found.at - best.at) / growth, -3.0), 1.0);
    best = found;
  }
  // The scan saw every decade of the range on the first sample only: rows
  // that a sample's stride passes over (a peak between them, a period near
  // the stride) can score lower on all rows far from where it led.
  if (sampled) best = confirm(rows, best, range(rows));
  return std::pow(10.0, best.at);
}

}  // namespace datafile
