#include "tool/write_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "textio/signal_block.h"
#include "tool/temporary_file.h"
#include "tool/write_hook.h"

namespace tool {
namespace {

void (*write_hook)() = nullptr;
void (*rename_hook)() = nullptr;

bool starts_with(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Longest chain of symbolic links followed, as the kernel's own limit.
constexpr int kMaxLinks = 40;

enum class Kind { kReplace, kCreate, kInPlace, kDescriptor };

// Where a write to a path lands: the end of its chain of links.
struct Target {
  std::string path;
  Kind kind = Kind::kCreate;
  mode_t mode = 0;  // of a file replaced
  int fd = -1;      // of a descriptor written as it stands
};

constexpr char kOwnDescriptors[] = "/proc/self/fd/";

// The descriptor N of "/proc/self/fd/N", or -1.
int own_descriptor(const std::string& path) {
  if (!starts_with(path, kOwnDescriptors)) return -1;
  const std::string digits = path.substr(sizeof kOwnDescriptors - 1);
  if (digits.empty() || digits.size() > 9 ||
      digits.find_first_not_of("0123456789") != std::string::npos) {
    return -1;
  }
  return std::stoi(digits);
}

std::string failure(const std::string& name, int number) {
  return "cannot write " + name + ": " + std::strerror(number);
}

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Follows the links from `path` by hand, so that a dangling link gives the
// file it would create. A name under /proc is a kernel file, never replaced;
// one of this process's own descriptors there (where /dev/stdout and
// /dev/fd/N lead) is written as it stands, at its offset, so that the text
// lands where the process's own writes to it go. False with errno set when
// a step fails.
bool resolve(const std::string& path, Target& target) {
  std::string p = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    if (starts_with(p, "/proc/")) {
      const int fd = own_descriptor(p);
      target = {p, fd >= 0 ? Kind::kDescriptor : Kind::kInPlace, 0, fd};
      return true;
    }
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0) {
      if (errno != ENOENT) return false;
      target = {p, Kind::kCreate, 0, -1};
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
      }
      // The mode less setuid, setgid and the sticky bit, which means
      // nothing on a regular file.
      target = {p, S_ISREG(st.st_mode) ? Kind::kReplace : Kind::kInPlace,
                static_cast<mode_t>(st.st_mode & 0777), -1};
      return true;
    }
    std::vector<char> link(static_cast<std::size_t>(st.st_size) + 256);
    const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
    if (n < 0) return false;
    std::string next(link.data(), static_cast<std::size_t>(n));
    const std::size_t slash = p.rfind('/');
    if (next.compare(0, 1, "/") != 0 && slash != std::string::npos) {
      next = p.substr(0, slash + 1) + next;
    }
    p = next;
  }
  errno = ELOOP;
  return false;
}

mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool write_in_place(const std::string& path, std::string_view text) {
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  int number = write_all(fd, text) ? 0 : errno;
  if (::close(fd) != 0 && number == 0) number = errno;
  errno = number;
  return number == 0;
}

// The directory that holds `path`.
std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// What the writes to the target would refuse, refused before any is made:
// a file that open(2) for writing would refuse (the effective user's right,
// with root's override of the mode bits), a directory in which no file can
// be made, a descriptor not open for writing. False with errno set.
bool writable(const Target& target) {
  switch (target.kind) {
    case Kind::kDescriptor: {
      const int flags = ::fcntl(target.fd, F_GETFL);
      if (flags < 0) return false;
      if ((flags & O_ACCMODE) == O_RDONLY) {
        errno = EBADF;
        return false;
      }
      return true;
    }
    case Kind::kInPlace:
      return ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) == 0;
    case Kind::kReplace:
      if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) {
        return false;
      }
      break;
    case Kind::kCreate:
      break;
  }
  return ::faccessat(AT_FDCWD, directory_of(target.path).c_str(), W_OK | X_OK,
                     AT_EACCESS) == 0;
}

// The text in a new temporary file beside the target, synced, with the
// mode the target is to have; false with errno set and no file left.
bool write_temporary(const Target& target, std::string_view text,
                     std::string& temporary) {
  const mode_t mode =
      target.kind == Kind::kReplace ? target.mode : new_file_mode();
  const int fd = create_temporary(target.path, temporary);
  if (fd < 0) return false;
  int number = 0;
  if (::fchmod(fd, mode) != 0 || !write_all(fd, text)) number = errno;
  if (number == 0 && write_hook != nullptr) write_hook();
  if (number == 0 && ::fsync(fd) != 0) number = errno;
  if (::close(fd) != 0 && number == 0) number = errno;
  if (number != 0) {
    errno = number;
    discard_temporary(temporary);
    return false;
  }
  return true;
}

bool renamed(Kind kind) {
  return kind == Kind::kReplace || kind == Kind::kCreate;
}

// The signals sent from outside whose default action ends the process,
// held over the renames so that none ends the run between two of them.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGPIPE,
                                  SIGALRM, SIGTERM,   SIGUSR1, SIGUSR2,
                                  SIGPROF, SIGVTALRM, SIGXCPU, SIGXFSZ};

// The temporary files of the set that exist, removed when the set fails.
struct Temporaries {
  std::vector<std::string> names;  // "" where none was made
  ~Temporaries() {
    for (const std::string& t : names) {
      if (!t.empty()) discard_temporary(t);
    }
  }
};

}  // namespace

void set_write_hook(void (*hook)()) { write_hook = hook; }

void set_rename_hook(void (*hook)()) { rename_hook = hook; }

bool write_files(const std::vector<FileText>& files, std::string& error) {
  std::vector<Target> targets(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!resolve(files[i].path, targets[i]) || !writable(targets[i])) {
      error = failure(files[i].path, errno);
      return false;
    }
  }
  Temporaries temporaries;
  temporaries.names.resize(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (renamed(targets[i].kind) &&
        !write_temporary(targets[i], files[i].text, temporaries.names[i])) {
      temporaries.names[i].clear();
      error = failure(files[i].path, errno);
      return false;
    }
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    const Target& t = targets[i];
    if (renamed(t.kind)) continue;
    const bool written = t.kind == Kind::kDescriptor
                             ? write_all(t.fd, files[i].text)
                             : write_in_place(t.path, files[i].text);
    if (!written) {
      error = failure(files[i].path, errno);
      return false;
    }
  }
  const textio::SignalBlock held(kEndingSignals);
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::string& temporary = temporaries.names[i];
    if (temporary.empty()) continue;
    const bool committed = commit_temporary(temporary, targets[i].path);
    temporary.clear();
    if (!committed) {
      error = failure(files[i].path, errno);
      return false;
    }
    if (rename_hook != nullptr && i + 1 < files.size()) rename_hook();
  }
  return true;
}

bool write_file(const std::string& path, std::string_view text,
                std::string& error) {
  return write_files({{path, text}}, error);
}

bool write_stdout(std::string_view text, std::string& error) {
  if (write_all(1, text)) return true;
  error = failure("standard output", errno);
  return false;
}

}  // namespace tool
