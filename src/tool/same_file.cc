/*
 * Compares what stat or fstat reports, so hard links and symbolic links to one file match.
 */
#include "tool/same_file.h"

#include <sys/stat.h>

namespace tool {
namespace {

bool same(const struct stat& a, const struct stat& b) {
  // Inode numbers are unique only within one device.
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

bool same_file(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 &&
         same(sa, sb);
}

bool same_file(int a, int b) {
  struct stat sa, sb;
  return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && same(sa, sb);
}

}  // namespace tool
