// Byte helpers of the text layer: characters tested, eight characters taken
// or stored as one word, short copies. Internal to src/textio and the data
// file reader's short way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "textio/chars.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace textio {
namespace bytes {

using textio::is_digit;

/// The eight characters at p as one word, the first in the lowest byte
/// whatever the machine's byte order.
inline std::uint64_t load_word(const char* p) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);  // one load
  return word;
#else
  std::uint64_t word = 0;
  for (int i = 0; i < 8; ++i) {
    word |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
  }
  return word;
#endif
}

/// Stores the eight bytes of v at p, the lowest byte first.
inline void store_word(std::uint64_t v, char* p) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  std::memcpy(p, &v, sizeof v);
#else
  for (int i = 0; i < 8; ++i) p[i] = static_cast<char>(v >> 8 * i & 0xFF);
#endif
}

/// Stores the four bytes of v at p, the lowest byte first.
inline void store_half(std::uint32_t v, char* p) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  std::memcpy(p, &v, sizeof v);
#else
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>(v >> 8 * i & 0xFF);
#endif
}

/// The number of zero bytes below the lowest one that is not zero; v must
/// not be zero.
inline unsigned low_zero_bytes(std::uint64_t v) {
#if defined(__GNUC__)
  return static_cast<unsigned>(__builtin_ctzll(v)) >> 3;
#else
  unsigned k = 0;
  for (; (v & 0xFF) == 0; v >>= 8) ++k;
  return k;
#endif
}

/// Copies n characters, the places overlapping neither. Most texts copied
/// are a few characters: two overlapping stores of fixed size cost less
/// than a call.
inline void copy_short(char* to, const char* s, std::size_t n) {
  if (n >= 8) {
    if (n > 16) {
      std::memcpy(to, s, n);
      return;
    }
    std::memcpy(to, s, 8);
    std::memcpy(to + n - 8, s + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, s, 4);
    std::memcpy(to + n - 4, s + n - 4, 4);
  } else if (n >= 2) {
    std::memcpy(to, s, 2);
    std::memcpy(to + n - 2, s + n - 2, 2);
  } else if (n == 1) {
    *to = *s;
  }
}

/// Whether any of the n characters at p is c: sixteen or eight at a time,
/// the last piece overlapping the ones before.
inline bool holds(const char* p, std::size_t n, char c) {
#if defined(__SSE2__)
  if (n >= 16) {
    const __m128i pattern = _mm_set1_epi8(c);
    const auto any = [&pattern](const char* at) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      return _mm_movemask_epi8(_mm_cmpeq_epi8(v, pattern)) != 0;
    };
    for (std::size_t i = 0; i + 16 < n; i += 16) {
      if (any(p + i)) return true;
    }
    return any(p + n - 16);
  }
#endif
  if (n < 8) return std::memchr(p, c, n) != nullptr;
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  const std::uint64_t pattern = kOnes * static_cast<unsigned char>(c);
  const auto any_zero = [](std::uint64_t v) {
    return ((v - kOnes) & ~v & kHighs) != 0;
  };
  for (std::size_t i = 0; i + 8 < n; i += 8) {
    if (any_zero(load_word(p + i) ^ pattern)) return true;
  }
  return any_zero(load_word(p + n - 8) ^ pattern);
}

/// Writes n blanks at p.
inline void fill_blanks(char* p, std::size_t n) {
  static constexpr char kBlanks[] = "                ";  // sixteen
  if (n > 16) {
    std::memset(p, ' ', n);
  } else {
    copy_short(p, kBlanks, n);
  }
}

}  // namespace bytes
}  // namespace textio
