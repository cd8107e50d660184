// A number held as the unevaluated sum of two quadruple-precision numbers,
// hi + lo with |lo| at most half a unit in the last place of hi: some 226
// bits, for the smoothing's reference where the quadruple solve's own
// rounding shows (rows with gaps of 1e15 spacings, lambda near the straight
// line, where the banded system's condition number passes 1e34). The
// operations are Dekker's and Knuth's exact sums and products of two
// quadruple numbers; their results are within a few units of 2^-224 of
// the exact ones. Slow (each one some twenty quadruple operations): for
// hundreds of rows, not millions.
#pragma once

#include <type_traits>

namespace testing_support {

__extension__ typedef __float128 Quad;

struct QuadPair {
  Quad hi = 0, lo = 0;

  // From a double, a quadruple number or a whole number, implicitly, as
  // they convert to Quad: the banded solve writes T(1), h / 3, lambda.
  QuadPair() = default;
  QuadPair(double v) : hi(v) {}
  QuadPair(Quad v) : hi(v) {}
  template <class I, class = std::enable_if_t<std::is_integral<I>::value>>
  QuadPair(I v) : hi(static_cast<Quad>(v)) {}

  explicit operator Quad() const { return hi + lo; }
  explicit operator double() const { return static_cast<double>(hi + lo); }
};

namespace quad_pair_detail {

// a + b exactly as a sum and its error.
inline QuadPair two_sum(Quad a, Quad b) {
  QuadPair r;
  r.hi = a + b;
  const Quad bb = r.hi - a;
  r.lo = (a - (r.hi - bb)) + (b - bb);
  return r;
}

// The same where |a| >= |b|.
inline QuadPair quick_two_sum(Quad a, Quad b) {
  QuadPair r;
  r.hi = a + b;
  r.lo = b - (r.hi - a);
  return r;
}

// a in two halves of 57 and 56 bits, whose products are exact.
inline void split(Quad a, Quad& high, Quad& low) {
  const Quad c = (Quad(0x1p57) + 1) * a;
  high = c - (c - a);
  low = a - high;
}

// a b exactly as a product and its error.
inline QuadPair two_product(Quad a, Quad b) {
  Quad ah, al, bh, bl;
  split(a, ah, al);
  split(b, bh, bl);
  QuadPair r;
  r.hi = a * b;
  r.lo = ((ah * bh - r.hi) + ah * bl + al * bh) + al * bl;
  return r;
}

}  // namespace quad_pair_detail

inline QuadPair operator+(QuadPair a, QuadPair b) {
  using namespace quad_pair_detail;
  QuadPair s = two_sum(a.hi, b.hi);
  const QuadPair t = two_sum(a.lo, b.lo);
  s = quick_two_sum(s.hi, s.lo + t.hi);
  return quick_two_sum(s.hi, s.lo + t.lo);
}

inline QuadPair operator-(QuadPair a) {
  a.hi = -a.hi;
  a.lo = -a.lo;
  return a;
}

inline QuadPair operator-(QuadPair a, QuadPair b) { return a + -b; }

inline QuadPair operator*(QuadPair a, QuadPair b) {
  using namespace quad_pair_detail;
  QuadPair p = two_product(a.hi, b.hi);
  return quick_two_sum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

// Three quotients of the leading parts, each taken off the remainder.
inline QuadPair operator/(QuadPair a, QuadPair b) {
  using namespace quad_pair_detail;
  const Quad q1 = a.hi / b.hi;
  QuadPair r = a - b * QuadPair(q1);
  const Quad q2 = r.hi / b.hi;
  r = r - b * QuadPair(q2);
  const Quad q3 = r.hi / b.hi;
  return quick_two_sum(q1, q2) + QuadPair(q3);
}

inline QuadPair& operator+=(QuadPair& a, QuadPair b) { return a = a + b; }
inline QuadPair& operator-=(QuadPair& a, QuadPair b) { return a = a - b; }

}  // namespace testing_support
