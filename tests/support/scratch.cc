/*
 * Scratch storage comes in two forms: named directories that live as long as their ScratchDir, and
 * nameless files that last until their descriptors are closed, which is left to the caller.
 */
#include "scratch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace testing_support {

ScratchDir::ScratchDir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp && *tmp ? tmp : "/tmp") + "/zarn-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so it needs a writable, terminated buffer.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
}

ScratchDir::~ScratchDir() {
  // Access is restored first, because rm cannot empty a directory whose permissions a test took
  // away.
  std::string cmd =
      "chmod -R u+rwx '" + path_ + "' 2>/dev/null; rm -rf '" + path_ + "'";
  if (std::system(cmd.c_str()) != 0) {
    // Nothing more can be done about a leftover scratch directory.
  }
}

int empty_fd() {
  char name[] = "/tmp/zarn-fd-XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  unlink(name);
  return fd;
}

int fd_with(const std::string& content) {
  int fd = empty_fd();
  if (write(fd, content.data(), content.size()) !=
      static_cast<ssize_t>(content.size()))
    throw std::runtime_error("write failed");
  // The write left the offset at the end, where a reader would get nothing.
  lseek(fd, 0, SEEK_SET);
  return fd;
}

std::string contents(int fd) {
  std::string out;
  char buf[4096];
  off_t at = 0;
  for (;;) {
    // pread leaves the offset alone; a child process writing through the same open file shares it.
    ssize_t n = pread(fd, buf, sizeof buf, at);
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
    at += n;
  }
  return out;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

bool exists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a dangling one counts as existing.
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace testing_support
