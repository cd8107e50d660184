#include "textio/files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "textio/failure.h"
#include "textio/held_signals.h"
#include "textio/statement.h"
#include "textio/units.h"

namespace textio {
namespace {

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

// The unit whose open is tried, named for a report.
Unit& opened(int number, std::string_view name) {
  statement().unit = number;
  Unit& u = unit(number);
  u.set_name(name);
  return u;
}

}  // namespace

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
  Unit& u = opened(kInput, name);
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
  Unit& u = opened(number, name);
  char path[Unit::kNameSize];
  if (int err = system_path(name, path)) return err;
  if (temporary) {
    // From the file's creation until it is recorded as the run's own, no
    // handled signal may end the run: the file would be left behind.
    HeldSignals held;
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

void fail_open(int number, std::string_view name, int code) {
  opened(number, name);
  Fail(code, "open");
}

void rewind(int number) {
  statement().unit = number;
  Unit& u = unit(number);
  if (!u.flush()) fail_unit(u);
  if (!u.rewind()) Fail(kTruncationFailed, "endfile");
}

void reset_units() {
  for (Unit& u : detail::units.by_number) u = Unit();
}

}  // namespace textio
