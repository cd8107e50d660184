// A double's bits, so that tests compare values bit for bit (a negative
// zero, a not-a-number) and print them in full.
#pragma once

#include <cstdint>
#include <cstring>

namespace testing_support {

inline std::uint64_t bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

}  // namespace testing_support
