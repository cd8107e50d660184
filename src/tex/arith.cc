#include "tex/arith.h"

namespace tex {

// The three routines keep TeX's own steps (its 2^15 splits included), so
// that a result and its error flag are TeX's for every input.

Scaled Arith::xn_over_d(Scaled x, Scaled n, Scaled d) {
  const bool positive = x >= 0;
  if (!positive) x = -x;
  const Scaled t = (x % 32768) * n;
  Scaled u = (x / 32768) * n + (t / 32768);
  const Scaled v = (u % d) * 32768 + (t % 32768);
  if (u / d >= 32768) {
    error = true;
  } else {
    u = 32768 * (u / d) + (v / d);
  }
  remainder = positive ? v % d : -(v % d);
  return positive ? u : -u;
}

Scaled Arith::nx_plus_y(Scaled n, Scaled x, Scaled y) {
  if (n < 0) {
    x = -x;
    n = -n;
  }
  if (n == 0) return y;
  if (x <= (kMaxDimen - y) / n && -x <= (kMaxDimen + y) / n) return n * x + y;
  error = true;
  return 0;
}

Scaled Arith::x_over_n(Scaled x, Scaled n) {
  if (n == 0) {
    error = true;
    remainder = x;
    return 0;
  }
  Scaled q;
  if (x >= 0) {
    q = x / n;
    remainder = x % n;
  } else {
    q = -((-x) / n);
    remainder = -((-x) % n);
  }
  return q;
}

Scaled round_decimals(const char* digits, int k) {
  Scaled a = 0;
  while (k > 0) {
    --k;
    a = (a + (digits[k] - '0') * 2 * kUnity) / 10;
  }
  return (a + 1) / 2;
}

}  // namespace tex
