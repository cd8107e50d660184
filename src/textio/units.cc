#include "textio/units.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <utility>

#include "textio/held_signals.h"

// The rules of a unit's buffers, which no other file knows:
//
// - The output buffer holds buffer_[0, length_): bytes handed over, not
//   yet written, ending with a whole record. A signal handler may write
//   them out at any instruction, so length_ grows only after its bytes are
//   in place, and only in a HeldSignals scope do a buffer and its length
//   disagree. When a record needs the room they take, what lies before the
//   file's last boundary of kWriteChunk goes out, if that leaves the room,
//   the rest moving to the buffer's start; else all of it.
// - The record under way lies after them, in buffer_[length_, kBufferSize),
//   or, when spilled_, in overflow_, a block of overflow_size_ bytes; either
//   way kSlack more bytes follow its room. It becomes part of the stream
//   only when committed. A record that no longer fits where it is moves to
//   the buffer's start once the bytes before it are written, and to the
//   overflow block when even the whole buffer cannot hold it.
// - The run's own file, which is removed when it is closed, is held: its
//   records are built in pieces of memory instead of buffer_, those lent to
//   it and then a block of its own that grows, and are never written out,
//   so that they cost no system call and no page of the file system. A
//   record that does not fit in its piece moves on, whole, to the next one
//   with room for it. A rewind makes the pieces the file's unwritten
//   content, read one after the other as the window. What was held or
//   unwritten reaches the file before anything else is written to it, and
//   when the file is closed and not removed (its name taken over); a file
//   removed at its close was never written.
// - The input window is in_[in_next_, in_length_), or the same places of
//   read_block_ while one is lent (or of a held file's piece, window_).
//   The at-end flag is set
//   only with the window used up, and everything that clears it empties the
//   window, so no reader is handed a byte past the end of the stream.

namespace textio {

detail::AllUnits detail::units;

namespace {

// The first size of a held file's block of its own: as large as malloc
// serves with pages of their own, which only the records touch.
constexpr std::size_t kHeldStart = 128 * 1024;

// The empty room of a held file before its first record, and its slack.
char no_room[Unit::kSlack];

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
    // The bytes before the record go to the file; it moves down after what
    // stays of them.
    std::size_t kept = 0;
    if (!flush_chunks(used + n, kept)) return {nullptr, nullptr};
    std::memmove(buffer_ + kept, start, used);
    return {buffer_ + kept + used, buffer_ + kBufferSize};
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

// A record that its piece cannot take moves on to a piece that can.
Unit::Room Unit::room_held(char* at, std::size_t n) {
  const std::size_t used = static_cast<std::size_t>(at - (held_ + length_));
  if (length_ + used + n <= held_size_) return {at, held_ + held_size_};
  // A handler may write the pieces out: not while they change.
  HeldSignals held;
  if (!move_on(used, n)) {
    failure_ = {number(), kNoMemory, "malloc failure"};
    return {nullptr, nullptr};
  }
  return {held_ + length_ + used, held_ + held_size_};
}

// Finds room for the record under way, `used` bytes after the records of
// the piece being filled, and n more: the block of its own grows, or the
// record moves, whole, to the next piece that has the room (to a block of
// its own when none has). False, nothing changed, when memory runs out.
bool Unit::move_on(std::size_t used, std::size_t n) {
  const int own = own_ ? pieces_taken_ - 1 : kHeldPieces;
  const int filling = filled_ - 1;  // -1 before the first record
  int next = filling;
  if (filling != own) {
    next = filling + 1;
    while (next < pieces_taken_ && next != own &&
           pieces_[next].size < used + n) {
      ++next;
    }
    if (next == pieces_taken_) {
      if (pieces_taken_ == kHeldPieces) return false;
      const std::size_t size = used + n > kHeldStart ? used + n : kHeldStart;
      char* const bytes = static_cast<char*>(std::malloc(size + kSlack));
      if (bytes == nullptr) return false;
      own_.reset(bytes);
      pieces_[pieces_taken_++] = {bytes, size, 0};
    }
  }
  HeldPiece& to = pieces_[next];
  const std::size_t kept = next == filling ? length_ : 0;
  if (to.size < kept + used + n) {
    // The block of its own grows, with what it holds.
    std::size_t size = to.size;
    while (size < kept + used + n) size *= 2;
    char* const more =
        static_cast<char*>(std::realloc(to.bytes, size + kSlack));
    if (more == nullptr) return false;
    static_cast<void>(own_.release());
    own_.reset(more);
    to.bytes = more;
    to.size = size;
    if (next == filling) held_ = more;
  }
  if (next != filling) {
    std::memcpy(to.bytes, held_ + length_, used);
    if (filling >= 0) pieces_[filling].length = length_;
    for (int k = filling + 1; k < next; ++k) pieces_[k].length = 0;
    filled_ = next + 1;
    held_ = to.bytes;
    length_ = 0;
  }
  held_size_ = to.size;
  return true;
}

void Unit::hold_in(char* block, std::size_t size) {
  // The last piece is always left for a block of its own.
  if (held_ == nullptr || filled_ > 0 || own_ ||
      pieces_taken_ + 1 >= kHeldPieces || size <= kSlack) {
    return;
  }
  pieces_[pieces_taken_++] = {block, size - kSlack, 0};
}

// The content of a rewound held file goes to the file, at its start, where
// nothing was written.
bool Unit::write_unwritten() {
  HeldSignals held;
  for (int k = 0; k < content_; ++k) {
    if (!write_out(pieces_[k].bytes, pieces_[k].length)) return false;
  }
  unwritten_ = false;
  return true;
}

Unit::Room Unit::commit_elsewhere(char* end) {
  if (!flush()) return {nullptr, nullptr};
  {
    HeldSignals held;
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
    HeldSignals held;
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
  if (unwritten_ && !write_unwritten()) return false;
  if (length_ == 0) return true;
  HeldSignals held;
  // A failed write leaves the buffer as it is: the run ends on it.
  if (connected_ && !write_out(buffer_, length_)) return false;
  length_ = 0;
  return true;
}

// Writes out what was handed over up to the file's last boundary of
// kWriteChunk when that leaves `need` bytes of room after the rest, which
// moves to the buffer's start, and all of it otherwise; `kept` is what
// stays. False when the write fails (failure()), the buffer as it was.
bool Unit::flush_chunks(std::size_t need, std::size_t& kept) {
  const std::size_t tail =
      static_cast<std::size_t>((position_ + static_cast<off_t>(length_)) %
                               static_cast<off_t>(kWriteChunk));
  if (tail >= length_ || tail + need > kBufferSize || !connected_) {
    kept = 0;
    return flush();
  }
  HeldSignals held;
  if (!write_out(buffer_, length_ - tail)) return false;
  std::memmove(buffer_, buffer_ + (length_ - tail), tail);
  length_ = tail;
  kept = tail;
  return true;
}

int Unit::refill() {
  if (at_end_) return kEnd;
  if (window_ != nullptr) {
    // The next piece of a held file's content. The file the run created
    // holds nothing of this run's while its pieces are unwritten: they are
    // all of it. Once they were written, the file is read on.
    while (++reading_ < content_) {
      if (pieces_[reading_].length > 0) {
        window_ = pieces_[reading_].bytes;
        in_next_ = 0;
        in_length_ = pieces_[reading_].length;
        return kMore;
      }
    }
    window_ = nullptr;
    in_next_ = in_length_ = 0;
    if (unwritten_) {
      at_end_ = true;
      return kEnd;
    }
  }
  ssize_t r;
  do {
    r = read_block_ ? ::read(fd(), read_block_, read_block_size_)
                    : ::read(fd(), in_, kInputSize);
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

void Unit::read_in_own() {
  if (read_block_ == nullptr) return;
  // Only what is left of the window goes: a unit read no more touches no
  // page of its own.
  if (in_length_ > in_next_) {
    std::memcpy(in_, read_block_ + in_next_, in_length_ - in_next_);
  }
  in_length_ -= in_next_;
  in_next_ = 0;
  read_block_ = nullptr;
  read_block_size_ = 0;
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
    HeldSignals held;
    if (filled_ > 0) pieces_[filled_ - 1].length = length_;
    content_ = filled_;
    unwritten_ = content_ > 0;
    held_ = nullptr;
    held_size_ = 0;
    length_ = 0;
    last_written_ = false;
    at_end_ = false;
    // The window is empty: the first refill takes the first piece.
    reading_ = -1;
    window_ = no_room;
    in_next_ = in_length_ = 0;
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
  for (HeldPiece& piece : pieces_) piece = HeldPiece();
  pieces_taken_ = 0;
  filled_ = 0;
  own_.reset();
  held_ = nullptr;
  held_size_ = 0;
  content_ = 0;
  unwritten_ = false;
  reading_ = 0;
  window_ = nullptr;
  in_next_ = in_length_ = 0;
  read_block_ = nullptr;
  read_block_size_ = 0;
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
    held_ = no_room;
  }
}

void Unit::flush_for_exit() {
  if (!connected_) return;
  // What a held file holds or its rewind left unwritten: the pieces in
  // turn, the last one up to length_ while it is being filled.
  const int pieces = held_ != nullptr ? filled_ : unwritten_ ? content_ : 0;
  for (int k = 0; k < pieces; ++k) {
    const std::size_t n =
        held_ != nullptr && k == filled_ - 1 ? length_ : pieces_[k].length;
    position_ += static_cast<off_t>(write_all(fd_, pieces_[k].bytes, n));
    last_written_ = true;
  }
  unwritten_ = false;
  if (held_ != nullptr) {
    held_ = no_room;
    held_size_ = 0;
    filled_ = 0;
    length_ = 0;
  }
  if (length_ > 0) {
    position_ += static_cast<off_t>(write_all(fd_, buffer_, length_));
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
  HeldSignals held;
  for (int n : {kInput, kOutput, kMarker}) unit(n).close();
  if (flush_console) unit(kStdout).flush_for_exit();
  unit(kStderr).flush_for_exit();
}

}  // namespace textio
