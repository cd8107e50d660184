// The state behind a unit, for units.h and units.cc alone; its rules are
// units.cc's.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace textio {

enum class Access { kReadWrite, kRead, kWrite, kReadOnlyOutput };

namespace detail {

// Frees a block of malloc's.
struct FreeBlock {
  void operator()(char* p) const { std::free(p); }
};

// Every member starts as zero, so that the units take no room in the program
// file and no page before they are used; the state comes before the arrays,
// so that it shares a page with a short name.
struct UnitState {
  // The output buffer holds a chunk written at once, on a boundary of the
  // file that is a multiple of its size (the file system then keeps it in
  // large pages of its cache), and room for the record across its end. It
  // starts on a page of its own, so that it takes the fewest pages.
  static constexpr std::size_t kWriteChunk = 65536;
  static constexpr std::size_t kBufferSize = kWriteChunk + 256;
  static constexpr std::size_t kInputSize = 32768;  // of one read
  static constexpr std::size_t kNameSize = 4096;    // a path, with its end
  static constexpr std::size_t kSlack = 16;

  bool connected_ = false;
  int fd_ = 0;
  Access access_ = Access::kReadWrite;
  bool last_written_ = false;
  bool at_end_ = false;
  bool temporary_ = false;  // the run's own file, removed when closed
  bool spilled_ = false;    // the record under way is in overflow_
  int error_ = 0;
  dev_t device_ = 0;  // of the run's own file
  ino_t inode_ = 0;
  off_t position_ = 0;  // file offset just past the last byte written
  std::size_t name_length_ = 0;
  volatile std::size_t length_ = 0;  // bytes handed over, not yet written
  std::size_t in_next_ = 0;          // the window: in_[in_next_, in_length_)
  std::size_t in_length_ = 0;
  // A block lent to read into in place of in_, and its size, or null.
  char* read_block_ = nullptr;
  std::size_t read_block_size_ = 0;
  std::unique_ptr<char[]> overflow_;  // a record longer than the buffer
  std::size_t overflow_size_ = 0;
  // The run's own file holds its records in memory, unwritten, in pieces
  // taken in turn: those lent to it (hold_in), then a block of its own that
  // grows. held_ is the piece being filled, with held_size_ bytes of room
  // and kSlack more after them (an empty room before the first record);
  // null for every other file, whose records go to buffer_.
  struct HeldPiece {
    char* bytes = nullptr;
    std::size_t size = 0;    // its room
    std::size_t length = 0;  // of the records in it, once it is left
  };
  static constexpr int kHeldPieces = 8;
  HeldPiece pieces_[kHeldPieces] = {};
  int pieces_taken_ = 0;  // lent, and the one of its own when there is one
  int filled_ = 0;        // pieces begun: held_ is the last of them
  std::unique_ptr<char, FreeBlock> own_;
  char* held_ = nullptr;
  std::size_t held_size_ = 0;
  // After a rewind: the first content_ pieces hold the file's content, not
  // yet written while unwritten_, and are read in turn, reading_ the one
  // the window lies in, window_ its bytes (null when the window is in_).
  int content_ = 0;
  bool unwritten_ = false;
  int reading_ = 0;
  const char* window_ = nullptr;
  char name_[kNameSize] = {};
  alignas(4096) char buffer_[kBufferSize + kSlack] = {};
  char in_[kInputSize] = {};
};

}  // namespace detail
}  // namespace textio
