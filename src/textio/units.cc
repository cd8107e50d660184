#include "textio/units.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "textio/failure.h"
#include "textio/statement.h"

namespace textio {

Unit detail::units[7];

namespace {

using detail::units;

// Blocks the signals whose handlers close the units, for the few
// instructions in which a buffer and its length disagree with the file, or
// a file this run created is not yet recorded as its own.
class SignalBlock {
 public:
  SignalBlock() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGABRT);
    sigaddset(&set, SIGFPE);
    sigprocmask(SIG_BLOCK, &set, &saved_);
  }
  ~SignalBlock() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;

 private:
  sigset_t saved_;
};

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

// The name as the system takes it, ended by a NUL, in path; 0, or the error
// for a name that names no file: one that holds a NUL, or one too long for a
// path.
int system_path(std::string_view name, char (&path)[Unit::kNameSize]) {
  if (name.find('\0') != std::string_view::npos) return EINVAL;
  if (name.size() >= Unit::kNameSize) return ENAMETOOLONG;
  std::memcpy(path, name.data(), name.size());
  path[name.size()] = '\0';
  return 0;
}

}  // namespace

void Unit::write_out(const char* s, std::size_t n) {
  std::size_t done = write_all(descriptor(), s, n);
  position_ += static_cast<off_t>(done);
  if (done < n && named()) {
    // A file that cannot take its text (a full disk) would otherwise be
    // left incomplete behind a run that looks finished.
    int err = errno ? errno : EIO;
    StatementRecord& st = statement();
    st.unit = number_;
    st.writing = true;
    Fail(err, "write");
  }
}

void Unit::put_beyond_buffer(const char* s, std::size_t n) {
  flush();
  if (n > kBufferSize) {
    SignalBlock block;
    write_out(s, n);
    return;
  }
  put(s, n);  // the buffer is empty now: they fit
}

void Unit::flush() {
  if (length_ == 0) return;
  SignalBlock block;
  if (connected_) write_out(buffer_, length_);
  length_ = 0;
}

// The at-end flag is only ever set with the buffer used up, and every
// change that clears it empties the buffer, so the inline part of get() never
// hands out a byte past the end.
int Unit::refill_and_get() {
  const int r = refill();
  if (r != 1) return r;
  return static_cast<unsigned char>(in_[in_next_++]);
}

int Unit::refill() {
  if (at_end_) return kEnd;
  ssize_t r;
  do {
    r = ::read(descriptor(), in_, kBufferSize);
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
  return 1;
}

bool Unit::ready_for_reading() {
  if (access_ == Access::kWrite) return false;
  if (last_written_) {
    flush();
    last_written_ = false;
  }
  return true;
}

bool Unit::rewind() {
  flush();
  if (last_written_ && ::ftruncate(descriptor(), position_) != 0) return false;
  last_written_ = false;
  position_ = 0;
  at_end_ = false;
  in_next_ = in_length_ = 0;
  return ::lseek(descriptor(), 0, SEEK_SET) == 0;
}

void Unit::set_name(const char* name) {
  set_name(name ? std::string_view(name) : std::string_view());
}

void Unit::set_name(std::string_view name) {
  std::size_t n = name.size() < kNameSize ? name.size() : kNameSize - 1;
  if (n > 0) std::memcpy(name_, name.data(), n);
  name_[n] = '\0';
  name_length_ = n;
}

void Unit::connect(int fd, const char* name, Access access) {
  set_name(name);
  access_ = access;
  temporary_ = false;
  last_written_ = false;
  at_end_ = false;
  error_ = 0;
  position_ = 0;
  length_ = 0;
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
  }
}

void Unit::flush_for_exit() {
  if (connected_ && length_ > 0) {
    position_ += static_cast<off_t>(write_all(fd_, buffer_, length_));
    length_ = 0;
  }
}

void Unit::close() {
  if (!connected_) return;
  flush_for_exit();
  if (last_written_) {
    // Position as the bytes written so far count it, so that the cut is
    // exact even when the buffer was written by this call.
    off_t end = position_;
    (void)::ftruncate(fd_, end);
  }
  if (temporary_) {
    // Removed only while its name still refers to it, and before its
    // descriptor is given up, so that no file put in its place can have
    // taken its device and inode. A failed removal leaves it, unreported.
    temporary_ = false;
    struct stat st;
    if (::lstat(name_, &st) == 0 && st.st_dev == device_ &&
        st.st_ino == inode_) {
      (void)::unlink(name_);
    }
  }
  connected_ = false;
  ::close(fd_);
}

void connect_console() {
  // A console descriptor that is closed is taken by /dev/null, so that no
  // file opened later can become standard input or output by accident.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
      int null = ::open("/dev/null", O_RDWR);
      if (null >= 0 && null != fd) {
        ::dup2(null, fd);
        ::close(null);
      }
    }
  }
  unit(kStderr).connect(2, nullptr, Access::kWrite);
  unit(kStdin).connect(0, nullptr, Access::kRead);
  unit(kStdout).connect(1, nullptr, Access::kWrite);
}

int open_input(std::string_view name) {
  Unit& u = unit(kInput);
  u.set_name(name);
  char path[Unit::kNameSize];
  if (int err = system_path(name, path)) return err;
  int fd;
  do {
    fd = ::open(path, O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return EISDIR;
  }
  u.connect(fd, path, Access::kRead);
  return 0;
}

int open_output(int number, std::string_view name, bool temporary) {
  Unit& u = unit(number);
  u.set_name(name);
  char path[Unit::kNameSize];
  if (int err = system_path(name, path)) return err;
  if (temporary) {
    // From the file's creation until it is recorded as the run's own, no
    // handled signal may end the run: the file would be left behind.
    SignalBlock block;
    int fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    u.connect_own(fd, path);
    return 0;
  }
  int create = O_CREAT | O_CLOEXEC;
  int fd = ::open(path, O_RDWR | create, 0666);
  if (fd >= 0) {
    u.connect(fd, path, Access::kReadWrite);
    return 0;
  }
  int saved = errno;
  if (saved == EACCES) {
    // A file that may be written but not read is still an output file.
    fd = ::open(path, O_WRONLY | create, 0666);
    if (fd >= 0) {
      u.connect(fd, path, Access::kWrite);
      return 0;
    }
  }
  if (saved == EACCES || saved == EROFS) {
    // An existing file that can only be read is connected all the same; the
    // first write to it is refused and it stays unchanged.
    fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      struct stat st;
      if (::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode)) {
        u.connect(fd, path, Access::kReadOnlyOutput);
        return 0;
      }
      ::close(fd);
    }
  }
  return saved;
}

void close_all(bool flush_console) {
  // No signal handler may close the units while they are being closed here.
  SignalBlock block;
  for (int n : {kInput, kOutput, kMarker}) unit(n).close();
  if (flush_console) unit(kStdout).flush_for_exit();
  unit(kStderr).flush_for_exit();
}

void reset_units() {
  for (Unit& u : units) u = Unit();
}

}  // namespace textio
