// The whole of a file a tool reads.
#pragma once

#include <cstddef>
#include <string>

namespace tool {

/// Reads the whole file at `path`, or standard input for "-", into `text`,
/// at most `most` bytes of it; returns 0, EFBIG when the file holds more
/// (`text` then holds its first `most` bytes), or the errno of the open or
/// read that failed.
int read_file(const std::string& path, std::string& text, std::size_t most);

}  // namespace tool
