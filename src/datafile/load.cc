#include "datafile/load.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "datafile/intake.h"

namespace datafile {
namespace {

constexpr std::size_t kPiece = 1 << 20;

DataSet unreadable(const std::string& name, int number) {
  DataSet d;
  d.error = "cannot read " + name + ": " + std::strerror(number);
  d.refused = true;
  return d;
}

// Feeds the whole lines of `text` to `intake` and returns how many bytes
// they took; with `last`, the rest too as a line of its own.
std::size_t feed_lines(std::string_view text, bool last, Intake& intake) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      if (!last) break;
      intake.line(text.substr(start));
      return text.size();
    }
    if (!intake.line(text.substr(start, end - start))) return text.size();
    start = end + 1;
  }
  return start;
}

}  // namespace

DataSet load_points(const std::string& path, const DataOptions& options) {
  const bool console = path == "-";
  const std::string name = console ? "standard input" : path;
  const int fd = console ? 0 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return unreadable(name, errno);
  Intake intake(options, name);
  // The bytes of a line not yet whole stay at the front of `pending`.
  std::string pending;
  std::size_t held = 0;
  for (;;) {
    if (pending.size() < held + kPiece) pending.resize(held + kPiece);
    const ssize_t n = ::read(fd, &pending[held], kPiece);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int number = errno;
      if (!console) ::close(fd);
      return unreadable(name, number);
    }
    const std::size_t filled = held + static_cast<std::size_t>(n);
    // A long line is searched for its end once, not once a piece; one
    // longer than a data line may be goes to the intake as it stands, which
    // refuses it.
    if (n > 0 && std::memchr(&pending[held], '\n',
                             static_cast<std::size_t>(n)) == nullptr) {
      held = filled;
      if (held <= kLongestLine) continue;
      intake.line(std::string_view(pending.data(), held));
      break;
    }
    const std::size_t used =
        feed_lines(std::string_view(pending.data(), filled), n == 0, intake);
    held = filled - used;
    if (used > 0) std::memmove(&pending[0], &pending[used], held);
    if (n == 0) break;
  }
  if (!console) ::close(fd);
  return intake.finish();
}

DataSet data_from_text(std::string_view text, const std::string& name,
                       const DataOptions& options) {
  Intake intake(options, name);
  feed_lines(text, true, intake);
  return intake.finish();
}

}  // namespace datafile
