// The random numbers of the tests: a small generator whose sequence is the
// same on every platform, so that a failing case can be found again from
// its seed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace testing_support {

/// Marsaglia's xorshift generator on 64 bits; the seed must not be zero.
class TestRandom {
 public:
  explicit TestRandom(std::uint64_t seed) : state_(seed) {}

  /// The next number of the sequence.
  std::uint64_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  /// A number from 0 to bound - 1.
  std::size_t below(std::size_t bound) {
    return static_cast<std::size_t>(next() % bound);
  }
  /// n decimal digits.
  std::string digits(std::size_t n) {
    std::string d(n, '0');
    for (char& c : d) c = static_cast<char>('0' + below(10));
    return d;
  }

 private:
  std::uint64_t state_;
};

}  // namespace testing_support
