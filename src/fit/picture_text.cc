/*
 * Gets the picture's text as a string from a writer that writes to textio units: picture_text
 * connects the output and marker units to scratch files, runs dialogue::write_picture, and reads
 * the output file back. Unless markers are wanted, their records are then commented out.
 */
#include "fit/picture_text.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "textio/units.h"

namespace fit {
namespace {

// A scratch file in the temporary directory, named in `name`; -1 with
// errno set when it cannot be made.
int scratch(std::string& name) {
  // An empty TMPDIR counts as unset. mkstemp replaces the X's in place, so `name` ends as the
  // file's real name.
  const char* dir = std::getenv("TMPDIR");
  name = std::string(dir && *dir ? dir : "/tmp") + "/zarn-fit-XXXXXX";
  return ::mkstemp(name.data());
}

bool read_back(int fd, std::string& text) {
  text.clear();
  char buffer[65536];
  // pread takes its own offset, so reading starts at byte 0 wherever writing left the descriptor.
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
}

}  // namespace

std::string commented_markers(const std::string& text) {
  static const char kHead[] = "% Circles to delimit qbeziers\n";
  const std::size_t head = text.find(kHead);
  if (head == std::string::npos) return text;
  std::string out = text.substr(0, head + sizeof kHead - 1);
  // Copying starts after the heading, so \put lines before it stay active. Without the heading the
  // text is returned unchanged.
  std::size_t at = out.size();
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::size_t next = end == std::string::npos ? text.size() : end + 1;
    // Only a \put( at the very start of a line gets the sign.
    if (text.compare(at, 5, "\\put(") == 0) out += '%';
    out.append(text, at, next - at);
    at = next;
  }
  return out;
}

bool picture_text(const dialogue::Drawing& drawing, const Placement& placement,
                  const std::string& point_file, bool markers,
                  std::string& text, std::string& error) {
  std::string out_name, marker_name;
  const int out = scratch(out_name);
  if (out < 0) {
    error = "cannot make a scratch file in " + out_name + ": " +
            std::strerror(errno);
    return false;
  }
  ::unlink(out_name.c_str());  // read back through its descriptor alone
  const int marker = scratch(marker_name);
  if (marker < 0) {
    error = "cannot make a scratch file in " + marker_name + ": " +
            std::strerror(errno);
    ::close(out);
    return false;
  }
  textio::unit(textio::kOutput)
      .connect(out, out_name.c_str(), textio::Access::kReadWrite);
  textio::unit(textio::kMarker).connect_own(marker, marker_name.c_str());

  // A fixed-length name padded with blanks, without a terminator; a longer name is cut.
  char inpfil[picture::kNameLength];
  std::memset(inpfil, ' ', sizeof inpfil);
  std::memcpy(inpfil, point_file.data(),
              std::min(point_file.size(), sizeof inpfil));
  dialogue::write_picture(drawing, inpfil, dialogue::read_clock(),
                          placement.settings, placement.rotation);
  const bool read = read_back(out, text);
  // Saved at once, because closing the unit may change errno before the message is made.
  const int err = errno;
  textio::unit(textio::kOutput).close();
  if (!read) {
    error =
        std::string("cannot read the scratch file back: ") + std::strerror(err);
    return false;
  }
  if (!markers) text = commented_markers(text);
  return true;
}

}  // namespace fit
