// Eight digits at a time: the tricks on a word of eight characters, the
// first in its lowest byte (bytes::load_word), that the free-form scan's
// short way reads digits with, and the data file reader's short way tells
// a long number by.
#pragma once

#include <cstddef>
#include <cstdint>

#include "textio/bytes.h"

namespace textio {
namespace digit_words {

inline constexpr std::uint64_t kEachByte = 0x0101010101010101;

// How many of the eight characters of `word`, the first in its lowest byte,
// are digits before the first that is not: 0 to 8. With the digits turned
// into 0 to 9 by the exclusive or, a byte is marked when its high half is
// not zero or 6 added carries into it. Only the lowest mark counts: a carry
// out of a byte reaches the bytes above it alone, and below the first
// non-digit every byte is a digit, which never carries.
inline std::size_t leading_digits(std::uint64_t word) {
  const std::uint64_t t = word ^ 0x30 * kEachByte;
  const std::uint64_t marks = (t | (t + 0x06 * kEachByte)) & 0xF0 * kEachByte;
  return marks == 0 ? 8 : bytes::low_zero_bytes(marks);
}

// The number written by the first n of the eight digits of `word`, n from 0
// to 8: moved to the top of the word, the bytes below them zero act as
// leading zeros; then pairs of digits, pairs of those and the two halves,
// each combined by one multiply.
inline std::uint64_t digits_value(std::uint64_t word, std::size_t n) {
  if (n == 0) return 0;
  word <<= 8 * (8 - n);
  word = ((word & 0x0F * kEachByte) * ((10u << 8) + 1)) >> 8;
  word = ((word & 0x00FF00FF00FF00FF) * ((100u << 16) + 1)) >> 16;
  return ((word & 0x0000FFFF0000FFFF) * ((10000ull << 32) + 1)) >> 32;
}

inline constexpr std::uint64_t kPowerOfTen[9] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
};

}  // namespace digit_words
}  // namespace textio
