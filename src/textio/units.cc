#include "textio/units.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <utility>

#include "textio/signal_block.h"

// The rules of a unit's buffers, which no other file knows:
//
// - The output buffer holds buffer_[0, length_): bytes handed over, whole
//   records, not yet written. A signal handler may write them out at any
//   instruction, so length_ grows only after its bytes are in place, and
//   only under a SignalBlock does a buffer and its length disagree.
// - The record under way lies after them, in buffer_[length_, kBufferSize),
//   or, when spilled_, in overflow_, a block of overflow_size_ bytes; either
//   way kSlack more bytes follow its room. It becomes part of the stream
//   only when committed. A record that no longer fits where it is moves to
//   the buffer's start once the bytes before it are written, and to the
//   overflow block when even the whole buffer cannot hold it.
// - The run's own file, which is removed when it is closed, is held: its
//   records are built in held_ instead of buffer_, a block that grows and
//   is never written out, so that they cost no system call and no page of
//   the file system. A rewind makes that block the file's unwritten
//   content and the window. What was held or unwritten reaches the file
//   before anything else is written to it, and when the file is closed and
//   not removed (its name taken over); a file removed at its close was
//   never written.
// - The input window is in_[in_next_, in_length_). The at-end flag is set
//   only with the window used up, and everything that clears it empties the
//   window, so no reader is handed a byte past the end of the stream.

namespace textio {

Unit detail::units[7];

namespace {

// The first block of a held file: as large as malloc serves with pages of
// their own, which only the records touch.
constexpr std::size_t kHeldStart = 4 * Unit::kBufferSize;

// Writes all of s, retrying after interrupts; a failing write is given up
// silently and reports how much reached the file.
std::size_t write_all(int fd, const char* s, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    ssize_t r = ::write(fd, s + done, n - done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += static_cast<std::size_t>(r);
  }
  return done;
}

}  // namespace

bool Unit::write_out(const char* s, std::size_t n) {
  std::size_t done = write_all(fd(), s, n);
  position_ += static_cast<off_t>(done);
  if (done < n && named()) {
    // A file that cannot take its text (a full disk) would otherwise be
    // left incomplete behind a run that looks finished.
    failure_ = {number(), errno ? errno : EIO, "write"};
    return false;
  }
  return true;
}

Unit::Room Unit::room(char* at, std::size_t n) {
  if (held_) return room_held(at, n);
  char* const start = spilled_ ? overflow_.get() : buffer_ + length_;
  const std::size_t used = static_cast<std::size_t>(at - start);
  if (!spilled_ && used + n <= kBufferSize) {
    if (used + n <= kBufferSize - length_) return {at, buffer_ + kBufferSize};
    // The bytes before the record go to the file; it moves to the start.
    if (!flush()) return {nullptr, nullptr};
    std::memmove(buffer_, start, used);
    return {buffer_ + used, buffer_ + kBufferSize};
  }
  if (used + n > overflow_size_) {
    std::size_t size = overflow_size_ == 0 ? 2 * kBufferSize : overflow_size_;
    while (size < used + n) size *= 2;
    char* const more = new (std::nothrow) char[size + kSlack];
    if (more == nullptr) {
      failure_ = {number(), kNoMemory, "malloc failure"};
      return {nullptr, nullptr};
    }
    std::memcpy(more, start, used);
    overflow_.reset(more);
    overflow_size_ = size;
  } else if (!spilled_) {
    std::memcpy(overflow_.get(), start, used);
  }
  spilled_ = true;
  return {overflow_.get() + used, overflow_.get() + overflow_size_};
}

// A held file's block grows to take the record, which moves with it.
Unit::Room Unit::room_held(char* at, std::size_t n) {
  const std::size_t used =
      static_cast<std::size_t>(at - (held_.get() + length_));
  const std::size_t need = length_ + used + n;
  if (need <= held_size_) return {at, held_.get() + held_size_};
  std::size_t size = held_size_;
  while (size < need) size *= 2;
  // A handler may write the block out: not while it moves.
  SignalBlock block(kBlockedSignals);
  char* const more =
      static_cast<char*>(std::realloc(held_.get(), size + kSlack));
  if (more == nullptr) {
    failure_ = {number(), kNoMemory, "malloc failure"};
    return {nullptr, nullptr};
  }
  static_cast<void>(held_.release());
  held_.reset(more);
  held_size_ = size;
  return {more + length_ + used, more + size};
}

// The content of a rewound held file goes to the file, at its start, where
// nothing was written.
bool Unit::write_unwritten() {
  SignalBlock block(kBlockedSignals);
  if (!write_out(unwritten_.get(), unwritten_length_)) return false;
  unwritten_length_ = 0;
  return true;
}

Unit::Room Unit::commit_elsewhere(char* end) {
  if (!flush()) return {nullptr, nullptr};
  {
    SignalBlock block(kBlockedSignals);
    if (!write_out(overflow_.get(),
                   static_cast<std::size_t>(end - overflow_.get()))) {
      return {nullptr, nullptr};
    }
  }
  spilled_ = false;
  return record_room();
}

bool Unit::put(const char* s, std::size_t n) {
  if (n > kBufferSize && !held_) {
    // Too long for the buffer: written out at once, after what it holds.
    if (!flush()) return false;
    SignalBlock block(kBlockedSignals);
    return write_out(s, n);
  }
  Room r = record_room();
  if (static_cast<std::size_t>(r.end - r.at) < n) r = room(r.at, n);
  if (r.at == nullptr) return false;
  std::memcpy(r.at, s, n);
  return commit(r.at + n, [] {}).at != nullptr;
}

bool Unit::flush() {
  if (held_) return true;  // its records stay in memory
  if (unwritten_length_ > 0 && !write_unwritten()) return false;
  if (length_ == 0) return true;
  SignalBlock block(kBlockedSignals);
  // A failed write leaves the buffer as it is: the run ends on it.
  if (connected_ && !write_out(buffer_, length_)) return false;
  length_ = 0;
  return true;
}

int Unit::refill() {
  if (at_end_) return kEnd;
  window_ = nullptr;  // the window's bytes from memory are used up
  ssize_t r;
  do {
    r = ::read(fd(), in_, kBufferSize);
  } while (r < 0 && errno == EINTR);
  if (r < 0) {
    error_ = errno;
    return kError;
  }
  in_next_ = 0;
  in_length_ = static_cast<std::size_t>(r);
  if (r == 0) {
    at_end_ = true;
    return kEnd;
  }
  return kMore;
}

bool Unit::end_writing_now() {
  if (!flush()) return false;
  last_written_ = false;
  return true;
}

bool Unit::rewind() {
  if (held_) {
    // Nothing was written: the file ends where its records end, and they
    // are read back from memory.
    SignalBlock block(kBlockedSignals);
    unwritten_length_ = length_;
    unwritten_ = std::move(held_);
    held_size_ = 0;
    length_ = 0;
    last_written_ = false;
    at_end_ = false;
    window_ = unwritten_.get();
    in_next_ = 0;
    in_length_ = unwritten_length_;
    return true;
  }
  if (!flush()) return false;
  if (last_written_ && ::ftruncate(fd(), position_) != 0) return false;
  last_written_ = false;
  position_ = 0;
  at_end_ = false;
  window_ = nullptr;
  in_next_ = in_length_ = 0;
  return ::lseek(fd(), 0, SEEK_SET) == 0;
}

void Unit::set_name(std::string_view name) {
  std::size_t n = name.size() < kNameSize ? name.size() : kNameSize - 1;
  if (n > 0) std::memcpy(name_, name.data(), n);
  name_[n] = '\0';
  name_length_ = n;
}

void Unit::connect(int fd, const char* name, Access access) {
  set_name(name ? std::string_view(name) : std::string_view());
  access_ = access;
  temporary_ = false;
  last_written_ = false;
  at_end_ = false;
  error_ = 0;
  position_ = 0;
  length_ = 0;
  spilled_ = false;
  held_.reset();
  held_size_ = 0;
  unwritten_.reset();
  unwritten_length_ = 0;
  window_ = nullptr;
  in_next_ = in_length_ = 0;
  fd_ = fd;
  connected_ = true;
}

void Unit::connect_own(int fd, const char* name) {
  connect(fd, name, Access::kReadWrite);
  struct stat st;
  if (::fstat(fd, &st) == 0) {
    device_ = st.st_dev;
    inode_ = st.st_ino;
    temporary_ = true;
    // Without the block the file is written as any other.
    held_.reset(static_cast<char*>(std::malloc(kHeldStart + kSlack)));
    if (held_) held_size_ = kHeldStart;
  }
}

void Unit::flush_for_exit() {
  if (!connected_) return;
  if (unwritten_length_ > 0) {
    position_ +=
        static_cast<off_t>(write_all(fd_, unwritten_.get(), unwritten_length_));
    unwritten_length_ = 0;
    last_written_ = true;
  }
  if (length_ > 0) {
    position_ += static_cast<off_t>(write_all(fd_, out(), length_));
    length_ = 0;
  }
}

void Unit::close() {
  if (!connected_) return;
  bool removed = false;
  if (temporary_) {
    // Removed only while its name still refers to it, and before its
    // descriptor is given up, so that no file put in its place can have
    // taken its device and inode; what it holds is then never written. A
    // failed removal leaves it, unreported, and written as any other.
    temporary_ = false;
    struct stat st;
    if (::lstat(name_, &st) == 0 && st.st_dev == device_ &&
        st.st_ino == inode_) {
      removed = ::unlink(name_) == 0;
    }
  }
  if (!removed) {
    flush_for_exit();
    if (last_written_) {
      // Position as the bytes written so far count it, so that the cut is
      // exact even when the buffer was written by this call.
      off_t end = position_;
      (void)::ftruncate(fd_, end);
    }
  }
  connected_ = false;
  ::close(fd_);
}

void close_all(bool flush_console) {
  // No signal handler may close the units while they are being closed here.
  SignalBlock block(kBlockedSignals);
  for (int n : {kInput, kOutput, kMarker}) unit(n).close();
  if (flush_console) unit(kStdout).flush_for_exit();
  unit(kStderr).flush_for_exit();
}

}  // namespace textio
