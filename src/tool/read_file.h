// The whole of a file a tool reads.
#pragma once

#include <string>

namespace tool {

/// Reads the whole file at `path`, or standard input for "-", into `text`;
/// returns 0, or the errno of the open or read that failed.
int read_file(const std::string& path, std::string& text);

}  // namespace tool
