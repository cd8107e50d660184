// A curve y = f(x) as zarn-fit meets it in its unit tests: its rows evenly
// over [a, b] as the data, the spline through them sampled on zarn's grid,
// and the drawing of an option cut from that sampling.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "dialogue/drawing.h"
#include "fit/conditions.h"
#include "gtest/gtest.h"

namespace fit_test {

struct Sampled {
  fit::Data data;
  dialogue::Sampling sampling;
};

/// npts rows (2 to nmax) at x = a + (b - a) i / (npts - 1), sampled.
inline std::unique_ptr<Sampled> sample_curve(
    std::int32_t npts, double a, double b,
    const std::function<double(double)>& f) {
  std::unique_ptr<Sampled> s(new Sampled);
  s->data.points.npts = npts;
  for (std::int32_t i = 0; i < npts; ++i) {
    const double x = a + (b - a) * i / (npts - 1);
    s->data.points.x[i] = x;
    s->data.points.y[i] = f(x);
  }
  EXPECT_EQ(0, dialogue::sample(s->data.points.x, s->data.points.y, npts,
                                s->sampling));
  EXPECT_TRUE(fit::fit_data(s->data));
  return s;
}

/// The segments of `option` cut from the sampling.
inline std::unique_ptr<dialogue::Drawing> drawing_of(const Sampled& s,
                                                     std::int32_t option) {
  std::unique_ptr<dialogue::Drawing> d(new dialogue::Drawing);
  dialogue::cut(option, s.sampling, *d);
  return d;
}

}  // namespace fit_test
