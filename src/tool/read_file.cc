/*
 * Reads a file, or standard input for "-", into a string in chunks, returning 0 or an errno value.
 */
#include "tool/read_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace tool {

int read_file(const std::string& path, std::string& text, std::size_t most) {
  const bool console = path == "-";
  const int fd = console ? 0 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  text.clear();
  std::vector<char> buffer(1 << 16);
  int number = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) number = errno;
    if (n <= 0) break;
    const std::size_t got = static_cast<std::size_t>(n);
    // text never outgrows most, so the subtraction cannot wrap. With most 10 and 8 held, a read of
    // 5 keeps 2 and gives EFBIG.
    if (got > most - text.size()) {
      text.append(buffer.data(), most - text.size());
      number = EFBIG;  // a device such as /dev/zero ends here too
      break;
    }
    text.append(buffer.data(), got);
  }
  if (!console) ::close(fd);
  return number;
}

}  // namespace tool
