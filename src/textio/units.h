// Numbered text streams: 0 standard error, 5 standard input, 6 standard
// output, and 1, 2, 3 connected to files by name (input, output, marker).
// Writers see a unit as a record sink, readers as a byte source; the rules
// of the buffers behind both are units.cc's alone.
#pragma once

#include <atomic>
#include <cstdlib>
#include <string_view>

#include "textio/unit_state.h"

namespace textio {

constexpr int kStderr = 0, kInput = 1, kOutput = 2, kMarker = 3, kStdin = 5,
              kStdout = 6;
/// What refill() returns.
constexpr int kMore = 1, kEnd = -1, kError = -2;

class Unit : private detail::UnitState {
 public:
  using UnitState::kBufferSize;
  using UnitState::kInputSize;
  using UnitState::kNameSize;
  using UnitState::kSlack;  // bytes past a room's end that may be stored to
  using UnitState::kWriteChunk;

  /// Record sink: a record is built in a room, [at, end) and kSlack bytes
  /// after it, and handed over whole. A record may outgrow the buffer.
  struct Room {
    char* at;
    char* end;
  };
  /// The room of a new record; no other may be under way.
  Room record_room() { return {out() + length_, out() + out_size()}; }
  /// Room for n more bytes after `at`, the end of the record under way so
  /// far; the record moves with the room when it must. A null room when
  /// memory for it runs out or a write fails (failure()).
  Room room(char* at, std::size_t n);
  /// Hands over the record under way up to `end`: the next one's room. When
  /// a record that outgrew the buffer cannot be written, calls failed()
  /// (failure() tells why), which ends the run, and is a null room if it
  /// returns.
  template <typename Failed>
  Room commit(char* end, Failed failed);
  /// Hands over n bytes of whole records; writes out as flush() does.
  bool put(const char* s, std::size_t n);
  /// Writes out what was handed over, between records. False when a write
  /// to units 1 to 3 fails (failure()); on the console it goes unnoticed.
  bool flush();
  /// What the unit's last failed operation was: the failure code and the
  /// operation that a report names ("write" and the system error, or
  /// "malloc failure" and kNoMemory), with the unit's number.
  struct Failure {
    int unit;
    int code;
    const char* operation;
  };
  static constexpr int kNoMemory = 113;
  Failure failure() const { return failure_; }
  bool writable() const {
    return access_ != Access::kRead && access_ != Access::kReadOnlyOutput;
  }
  void begin_write() { last_written_ = true; }  // a write statement starts

  /// Byte source: the input read and not yet consumed.
  struct Window {
    const char* begin;
    const char* end;
  };
  Window window() const { return {in() + in_next_, in() + in_length_}; }
  /// Consumes the window up to `to`, a place in it.
  void consume(const char* to) {
    in_next_ = static_cast<std::size_t>(to - in());
  }
  /// Reads more into a window used up: kMore, kEnd (the at-end flag set)
  /// or kError (error() is the system error).
  int refill();
  bool at_end() const { return at_end_; }
  int error() const { return error_; }
  /// Lends a file unit [block, block + size) to read into, up to kInputSize
  /// bytes of it, in place of its own buffer, until read_in_own(); the
  /// caller leaves the block alone meanwhile. Before the unit's first read.
  void read_in(char* block, std::size_t size) {
    read_block_ = block;
    read_block_size_ = size < kInputSize ? size : kInputSize;
  }
  /// Reads in its own buffer again, the window's bytes moved there.
  void read_in_own();
  /// Whether the unit may be read.
  bool readable() const { return access_ != Access::kWrite; }
  /// Writes out a unit last written, to be read; false when that write
  /// fails (failure()).
  bool end_writing() { return !last_written_ || end_writing_now(); }

  /// Units 1 to 3 carry a name (possibly empty, or holding a NUL).
  bool named() const {
    const int n = number();
    return n >= 1 && n <= 3;
  }
  std::string_view name() const { return {name_, name_length_}; }
  bool connected() const { return connected_; }
  int fd() const { return connected_ ? fd_ : -1; }
  /// Connects the unit to an open descriptor under a name (may be null).
  void connect(int fd, const char* name, Access access);
  /// Connects a file this run has just created, which close() removes
  /// while its name still refers to it. Its records stay in memory until
  /// they are read back, and reach the file only when it is not removed.
  void connect_own(int fd, const char* name);
  /// Lends the run's own file, before its first record, [block, block +
  /// size) to hold its records in, before memory of its own; the caller
  /// leaves the block alone until the unit is connected again. Ignored for
  /// another file, after the first record and beyond a few blocks.
  void hold_in(char* block, std::size_t size);
  void set_name(std::string_view name);  // its first kNameSize - 1 bytes
  /// Writes out, cuts a file last written (false, with errno, when the write
  /// or the cut fails) and reads it again from its start.
  bool rewind();
  /// Writes out, cuts a file last written, removes the run's own file (then
  /// writing nothing) and closes it, with system calls safe in a signal
  /// handler.
  void close();
  void flush_for_exit();  // writes out as close() does, closing nothing

 private:
  int number() const;  // its place among the units
  // Where the records are built and the window's bytes lie.
  char* out() { return held_ ? held_ : buffer_; }
  std::size_t out_size() const { return held_ ? held_size_ : kBufferSize; }
  const char* in() const {
    return window_ ? window_ : read_block_ ? read_block_ : in_;
  }
  Room room_held(char* at, std::size_t n);
  bool move_on(std::size_t used, std::size_t n);
  bool write_unwritten();
  Room commit_elsewhere(char* end);
  bool end_writing_now();
  bool write_out(const char* s, std::size_t n);
  bool flush_chunks(std::size_t need, std::size_t& kept);
  Failure failure_ = {0, 0, nullptr};
};

namespace detail {
// The units by number, 4 unused; never destroyed, so that the end of the
// process reads no page of a unit.
union AllUnits {
  Unit by_number[7];
  constexpr AllUnits() : by_number() {}
  ~AllUnits() {}
};
extern AllUnits units;
}  // namespace detail

/// Closes units 1, 2 and 3 as at a normal end: files last written are cut at
/// their current position, and the run's own file is removed. Console
/// output is flushed when `flush_console`. Safe in a signal handler.
void close_all(bool flush_console);

/// The unit of that number (0, 1, 2, 3, 5 or 6); any other number aborts.
inline Unit& unit(int number) {
  if (number < 0 || number > 6 || number == 4) std::abort();
  return detail::units.by_number[number];
}

inline int Unit::number() const {
  return static_cast<int>(this - detail::units.by_number);
}

template <typename Failed>
Unit::Room Unit::commit(char* end, Failed failed) {
  if (spilled_) {
    const Room r = commit_elsewhere(end);
    if (r.at == nullptr) failed();
    return r;
  }
  // The bytes are in place before the length that shows them to a handler.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  char* const out = this->out();
  length_ = static_cast<std::size_t>(end - out);
  return {end, out + out_size()};
}

}  // namespace textio
