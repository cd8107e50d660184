/*
 * Fills a tool's name and version into a fixed notice on standard output.
 */
#include "tool/version.h"

#include <cstdio>

namespace tool {

void print_version(const char* program, const char* version) {
  // Both arguments feed %s, so each must be a null-terminated string.
  std::printf(
      "%s (zarn) %s\n"
      "Copyright (C) 2026-2027 The zarn developers.\n"
      "License MIT: <https://opensource.org/licenses/MIT>.\n"
      "There is NO WARRANTY, to the extent permitted by law.\n",
      program, version);
}

}  // namespace tool
