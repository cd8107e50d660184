// Numbered text streams: 0 standard error, 5 standard input, 6 standard
// output, and 1, 2, 3 connected to files by name (input, output, marker).
//
// Each unit buffers on its file descriptor itself, so that the failure and
// signal paths can flush, cut and close it with plain system calls at any
// moment: the bytes buffer_[0, length_) are always whole, finished text.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace textio {

constexpr int kStderr = 0;
constexpr int kInput = 1;
constexpr int kOutput = 2;
constexpr int kMarker = 3;
constexpr int kStdin = 5;
constexpr int kStdout = 6;

/// What get() returns besides a byte value 0..255.
constexpr int kEnd = -1;    // end of the stream; the at-end flag is now set
constexpr int kError = -2;  // error of the stream itself; see Unit::error()

/// How a descriptor may be used.
enum class Access { kReadWrite, kRead, kWrite, kReadOnlyOutput };

class Unit {
 public:
  static constexpr std::size_t kBufferSize = 32768;
  static constexpr std::size_t kNameSize = 4096;  // a path, with its end

  int number() const { return number_; }
  /// Units 1 to 3 carry a name (possibly empty); the console units do not.
  bool named() const { return number_ >= 1 && number_ <= 3; }
  const char* name() const { return name_; }
  /// The name's length; a name that holds a NUL is longer than name() shows.
  std::size_t name_length() const { return name_length_; }
  bool connected() const { return connected_; }
  /// The descriptor, or -1 when not connected.
  int fd() const { return descriptor(); }

  /// True unless the unit is connected for reading only.
  bool writable() const {
    return access_ != Access::kRead && access_ != Access::kReadOnlyOutput;
  }
  /// True when its last statement was a write.
  bool last_written() const { return last_written_; }

  /// Appends bytes to the stream; nothing reaches the descriptor before the
  /// buffer fills or flush(). A system write that fails on a file (units 1
  /// to 3: a full disk, say) ends the run with the failure report for that
  /// error and the operation "write"; on the console it goes unnoticed.
  void put(const char* s, std::size_t n) {
    if (length_ + n > kBufferSize) return put_beyond_buffer(s, n);
    std::memcpy(buffer_ + length_, s, n);
    // The bytes must be in place before the length that makes them visible
    // to a signal handler.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    length_ = length_ + n;
  }
  void flush();
  /// The free part of the buffer, [spare(), buffer_end()), where a record
  /// can be built before it is handed over by commit(end): the bytes up to
  /// `end` are then part of the stream.
  char* spare() { return buffer_ + length_; }
  char* buffer_end() { return buffer_ + kBufferSize; }
  void commit(const char* end) {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    length_ = static_cast<std::size_t>(end - buffer_);
  }

  /// Next byte of the input, kEnd (sets the at-end flag) or kError.
  int get() {
    if (in_next_ < in_length_) {
      return static_cast<unsigned char>(in_[in_next_++]);
    }
    return refill_and_get();
  }
  /// The byte get() would return, without consuming it.
  int peek() {
    if (in_next_ < in_length_) return static_cast<unsigned char>(in_[in_next_]);
    int c = refill_and_get();
    if (c >= 0) --in_next_;
    return c;
  }
  /// The input already taken from the descriptor that get() returns next:
  /// `count` bytes at `data`, none when the buffer is used up.
  struct Buffered {
    const char* data;
    std::size_t count;
  };
  Buffered buffered() const { return {in_ + in_next_, in_length_ - in_next_}; }
  /// Consumes the first n bytes of buffered(); n must not exceed its count.
  void consume(std::size_t n) { in_next_ += n; }
  /// The input read from the descriptor and not yet consumed.
  struct Window {
    const char* begin;
    const char* end;
  };
  Window window() const { return {in_ + in_next_, in_ + in_length_}; }
  /// Consumes the window up to `to`, a place in it.
  void consume(const char* to) {
    in_next_ = static_cast<std::size_t>(to - in_);
  }
  /// Reads more input into a window used up: 1, or kEnd (the at-end flag is
  /// set) or kError, the window staying empty.
  int refill();
  bool at_end() const { return at_end_; }
  /// System error number of the last kError.
  int error() const { return error_; }
  /// Makes a unit last written ready for reading at its current position;
  /// false when its descriptor cannot be read.
  bool ready_for_reading();
  /// Marks the unit as written by the current statement; nothing is
  /// flushed.
  void begin_write() { last_written_ = true; }

  /// Flushes, cuts the file at the end of what was written (false, with
  /// errno, when the cut fails) and positions it at its start for reading
  /// with the at-end flag cleared.
  bool rewind();

  /// Connects the unit to an open descriptor under a name (may be null).
  void connect(int fd, const char* name, Access access);
  /// Connects the unit, for reading and writing, to a file that this run
  /// has just created under that name: its device and inode are recorded,
  /// and close() removes it while the name still refers to it.
  void connect_own(int fd, const char* name);
  /// Records the name of a unit whose open is being tried, or its first
  /// kNameSize - 1 characters; a null name is the empty name.
  void set_name(const char* name);
  void set_name(std::string_view name);
  /// Flushes, cuts a file last written at its current position, removes a
  /// file of connect_own() while its name still refers to it, and closes
  /// it. Uses only system calls that are safe in a signal handler, provided
  /// the unit is not being changed at that moment by a flush.
  void close();
  /// Flushes like close() but leaves the descriptor open.
  void flush_for_exit();

 private:
  friend Unit& unit(int number);
  // What system calls get: -1 (refused as a bad descriptor) when the unit
  // is not connected.
  int descriptor() const { return connected_ ? fd_ : -1; }
  // put() when the bytes do not fit in the buffer as it is.
  void put_beyond_buffer(const char* s, std::size_t n);
  void write_out(const char* s, std::size_t n);
  // get() once the buffer is used up: reads more, or meets the end or an
  // error.
  int refill_and_get();

  // Every member starts as zero, so that the units, buffers and all, take
  // no room in the program file and no page before it is used. The state
  // comes before the arrays, so that a unit's state and a short name share
  // one page, and a buffer's pages are touched only as far as it is used.
  int number_ = 0;  // set by unit()
  bool connected_ = false;
  int fd_ = 0;  // while connected
  Access access_ = Access::kReadWrite;
  bool last_written_ = false;
  bool at_end_ = false;
  int error_ = 0;
  off_t position_ = 0;  // file offset just past the last byte written
  std::size_t name_length_ = 0;
  bool temporary_ = false;  // the run's own file, removed when closed
  dev_t device_ = 0;        // and where it is
  ino_t inode_ = 0;
  volatile std::size_t length_ = 0;  // bytes of buffer_ not yet written
  std::size_t in_next_ = 0;
  std::size_t in_length_ = 0;
  char name_[kNameSize] = {};
  char buffer_[kBufferSize] = {};
  char in_[kBufferSize] = {};
};

namespace detail {
extern Unit units[7];  // by number; 4 is unused
}

/// The unit of that number (0, 1, 2, 3, 5 or 6); any other number aborts.
inline Unit& unit(int number) {
  if (number < 0 || number > 6 || number == 4) std::abort();
  Unit& u = detail::units[number];
  u.number_ = number;
  return u;
}

/// Connects units 0, 5 and 6 to standard error, input and output.
void connect_console();

/// Opens unit 1 for reading; 0 on success, else a system error number
/// (EISDIR for a directory, EINVAL for a name that holds a NUL, ENAMETOOLONG
/// for one of kNameSize characters or more). Never fails the run.
int open_input(std::string_view name);

/// Opens unit 2 or 3 for writing without emptying it, creating it when
/// absent; an existing file that can only be read is connected read-only.
/// A `temporary` file is created or refused (EEXIST for any existing name),
/// and is the run's own, removed when the unit is closed (connect_own). 0 or
/// a system error number, with the names refused as by open_input.
int open_output(int number, std::string_view name, bool temporary);

/// Closes units 1, 2 and 3 as at a normal end: files last written are cut at
/// their current position, and the run's own file is removed. Console
/// output is flushed when `flush_console`.
void close_all(bool flush_console);

/// Returns every unit to its state at the start of the process: no
/// descriptor, no name, nothing buffered. Descriptors are not closed. For
/// harnesses that run the program many times in one process.
void reset_units();

}  // namespace textio
