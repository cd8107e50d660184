/*
 * Reads whole inputs and writes whole outputs with POSIX calls, turning errno into a message
 * through failure(). read_input and write_all repeat calls that a signal interrupts and carry on
 * after short transfers. replace_file does not write into the old file: it finds the real target,
 * fills a temporary file in the same directory and renames it into place, removing the temporary
 * file when a later step fails.
 */
#include "datafile/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace datafile {
namespace {

std::string failure(const char* what, const std::string& path, int number) {
  return std::string("cannot ") + what + " " + path + ": " +
         std::strerror(number);
}

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    // A write that returns 0 sets no errno, so EIO gives the caller a reason to report.
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The file that a write to `path` replaces: the end of a chain of links.
bool target_of(const std::string& path, std::string& target) {
  // A rename onto a link would replace the link itself, so a link is resolved first. Where nothing
  // exists yet, path is the target.
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
    target = path;
    return true;
  }
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return false;
  target = resolved;
  return true;
}

mode_t new_file_mode() {
  // umask() tells the old mask only while setting a new one, so the second call puts it back. Mask
  // 022 gives mode 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool read_input(const std::string& path, std::string& text,
                std::string& error) {
  const bool console = path == "-";
  const int fd = console ? 0 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const std::string name = console ? "standard input" : path;
  if (fd < 0) {
    error = failure("read", name, errno);
    return false;
  }
  text.clear();
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = failure("read", name, errno);
      if (!console) ::close(fd);
      return false;
    }
    if (n == 0) break;
    text.append(buffer.data(), static_cast<std::size_t>(n));
  }
  if (!console) ::close(fd);
  return true;
}

bool write_stdout(std::string_view text, std::string& error) {
  if (write_all(1, text)) return true;
  error = failure("write", "standard output", errno);
  return false;
}

bool replace_file(const std::string& path, std::string_view text,
                  std::string& error) {
  std::string target;
  if (!target_of(path, target)) {
    error = failure("write", path, errno);
    return false;
  }
  struct stat old;
  const mode_t mode = ::stat(target.c_str(), &old) == 0
                          ? static_cast<mode_t>(old.st_mode & 07777)
                          : new_file_mode();
  const std::size_t slash = target.rfind('/');
  const std::string dir =
      slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string base =
      slash == std::string::npos ? target : target.substr(slash + 1);
  // Beside the target, since rename cannot cross file systems: data/out.txt gets
  // data/.out.txt.XXXXXX, whose X's mkstemp fills in.
  std::string temporary = dir + "." + base + ".XXXXXX";
  const int fd = ::mkstemp(&temporary[0]);
  if (fd < 0) {
    error = failure("write", path, errno);
    return false;
  }
  int number = 0;
  // mkstemp creates the file with mode 0600, hence fchmod. fsync comes before the rename so that
  // the new name does not reach the disk ahead of the contents.
  if (::fchmod(fd, mode) != 0 || !write_all(fd, text) || ::fsync(fd) != 0) {
    number = errno;
  }
  // Closed whether or not a step failed; number keeps the first error, since close and unlink may
  // change errno.
  if (::close(fd) != 0 && number == 0) number = errno;
  if (number == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) {
    number = errno;
  }
  if (number == 0) return true;
  ::unlink(temporary.c_str());
  error = failure("write", path, number);
  return false;
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  // Device and inode together identify a file; a path that stat cannot examine makes the answer
  // false.
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace datafile
