#include "tex/dot_span.h"

#include "curve/bisection.h"

namespace tex {
namespace {

Scaled magnitude(Scaled v) { return v < 0 ? -v : v; }

// The multiplication of dot k fails: ((k s + d) / n) k beyond TeX's range.
bool multiplication_fails(Scaled k, Scaled n, Scaled d, Scaled s) {
  Arith a;
  const Scaled v = a.x_over_n(k * s + d, n);
  a.nx_plus_y(v, k, 0);
  return a.error;
}

// f(k) = k |k s + d| bounds the multiplication from above: n times
// |((k s + d) / n) k|, truncated, is at most f(k). The first k in [lo, hi]
// where f(k) > limit, which holds from that k on; -1 when none.
Scaled first_above(Scaled lo, Scaled hi, Scaled d, Scaled s, Scaled limit) {
  const auto f = [&](Scaled k) { return k * magnitude(k * s + d); };
  if (lo > hi || f(hi) <= limit) return -1;
  return curve::first_where(lo, hi, [&](Scaled k) { return f(k) > limit; });
}

}  // namespace

DotFailure first_dot_failure(Scaled n, Scaled d, Scaled s) {
  // The scan of k s fails first at k = M / |s| + 1; every dot before it is
  // scanned, and there k |k s + d| stays below 2^51.
  const Scaled scanned_to =
      s == 0 ? n
             : (kMaxDimen / magnitude(s) < n ? kMaxDimen / magnitude(s) : n);
  const DotFailure scan =
      scanned_to < n ? DotFailure{scanned_to + 1, false} : DotFailure{};

  // The multiplication can fail only where f(k) > M n, and that holds
  // from some k on: where d and s differ in sign, up to the zero of k s + d,
  // |k s + d| <= |d| <= M and k <= n keep f(k) <= M n, and after the zero
  // (throughout, where they agree in sign) f rises.
  const Scaled candidate = first_above(0, scanned_to, d, s, kMaxDimen * n);
  // From there the dots are placed one by one, as TeX does, until one
  // fails or the scan does.
  if (candidate >= 0) {
    for (Scaled k = candidate; k <= scanned_to; ++k) {
      if (multiplication_fails(k, n, d, s)) return {k, true};
    }
  }
  return scan;
}

}  // namespace tex
