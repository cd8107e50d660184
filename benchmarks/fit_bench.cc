// Timings of zarn-fit's plan search on 2001 points: the sizes, segments and
// conditions of every plan it tries, up to the one it chooses.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "dialogue/drawing.h"
#include "fit/search.h"

namespace {

enum Shape { kGaussian, kDampedWave, kRectifiedSine, kNoisy };

// 2001 points of the shape, as a point file holds them.
std::unique_ptr<fit::Data> points(Shape shape) {
  auto d = std::make_unique<fit::Data>();
  d->points.npts = 2001;
  std::uint64_t state = 88172645463325252u;  // xorshift, for the noise
  for (int i = 0; i < 2001; ++i) {
    const double t = i / 2000.0;
    double& x = d->points.x[i];
    double& y = d->points.y[i];
    switch (shape) {
      case kGaussian:  // rounded to six decimals, as a CSV file holds it
        x = -5 + 10 * t;
        y = std::round(std::exp(-x * x / 2) * 1e6) / 1e6;
        break;
      case kDampedWave:
        x = 12 * t;
        y = 1.5 * std::exp(-0.2 * x) * std::sin(1.1 * x);
        break;
      case kRectifiedSine:
        x = 9 * t;
        y = std::fabs(std::sin(x));
        break;
      case kNoisy: {
        x = 6.283185307179586 * t;
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        y = std::sin(x) + 0.05 * (static_cast<double>(state % 2001) / 1000 - 1);
        break;
      }
    }
  }
  return d;
}

void BM_ChoosePlan(benchmark::State& state) {
  const auto data = points(static_cast<Shape>(state.range(0)));
  auto sampling = std::make_unique<dialogue::Sampling>();
  if (dialogue::sample(data->points.x, data->points.y, data->points.npts,
                       *sampling) != 0 ||
      !fit::fit_data(*data)) {
    std::abort();
  }
  fit::Goal goal;
  goal.frame = {100, 62, {}};
  goal.angle = {0.0, "0"};
  goal.conditions.tolerance = 0.25;
  goal.conditions.latex.unitlength = 186467;  // 1mm
  goal.conditions.shortest_leg = fit::shortest_leg_units(186467 / 65536.0);
  int plans = 0;
  std::int32_t option = 0;
  for (auto _ : state) {
    fit::Plan plan = fit::choose_plan(*sampling, *data, goal);
    option = plan.option;
    plans = plan.judged;
    benchmark::DoNotOptimize(option);
  }
  state.counters["plans"] = plans;
  state.counters["option"] = option;
}
BENCHMARK(BM_ChoosePlan)
    ->Arg(kGaussian)
    ->Arg(kDampedWave)
    ->Arg(kRectifiedSine)
    ->Arg(kNoisy)
    ->Unit(benchmark::kMillisecond);

}  // namespace
