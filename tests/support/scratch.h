// Scratch files and directories for tests.
#pragma once

#include <string>

namespace testing_support {

/// A fresh directory under $TMPDIR (or /tmp), removed with its contents.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

/// A descriptor open for reading on an unlinked temporary file that holds
/// `content`, positioned at its start.
int fd_with(const std::string& content);

/// A descriptor open for reading and writing on an empty unlinked file.
int empty_fd();

/// Everything the file behind `fd` holds, from its start.
std::string contents(int fd);

/// The whole file, or "<missing>" when it cannot be read.
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& content);
bool exists(const std::string& path);

}  // namespace testing_support
