// What the fuzz targets share: the abnormal end turned into an exception,
// scratch files behind the units, and a reader of the fuzzer's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "textio/units.h"

namespace fuzz {

/// Thrown in place of the abort that ends a run after its failure report.
struct Abandoned {};

/// Makes every abnormal end throw Abandoned. Call once, at the start.
void throw_on_abnormal_end();

/// An unlinked temporary file, reused for every input.
class ScratchFile {
 public:
  ScratchFile();
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  /// Replaces the contents with bytes [data, data + n), positioned at 0.
  void fill(const std::uint8_t* data, std::size_t n);
  void fill(const std::string& text);
  /// Connects the unit to a descriptor of its own on this file.
  void connect(int unit, const char* name, textio::Access access) const;
  /// Everything the file holds.
  std::string contents() const;

 private:
  int fd_;
};

/// Closes the descriptors that units still hold and returns every unit to
/// its start state, ready for the next input.
void release_units();

/// The lowest free descriptor: the same number before and after an input
/// unless the input left a descriptor open.
int lowest_free_descriptor();

/// Prints what went wrong and aborts, so that the fuzzer keeps the input.
[[noreturn]] void mismatch(const std::string& what, const std::string& expected,
                           const std::string& actual);

/// Reads the fuzzer's bytes from the front; zeros once they run out.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size)
      : data_(data), size_(size) {}
  bool empty() const { return size_ == 0; }
  std::uint8_t byte();
  std::uint32_t u32();
  std::uint64_t u64();
  /// The bytes not yet read, as text.
  std::string rest() const;

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

}  // namespace fuzz
