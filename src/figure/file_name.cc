/*
 * Splits a path at its last slash and names the first fault found, by byte tests alone that never
 * touch the file system.
 */
#include "figure/file_name.h"

#include "textio/chars.h"

namespace figure {

std::string_view base_name(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

NameFault name_fault(std::string_view path) {
  const std::string_view base = base_name(path);
  if (path.empty() || path[0] == '-' || (!base.empty() && base[0] == '-')) {
    return NameFault::kCharacters;
  }
  for (char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                       textio::is_digit(c) || c == '.' || c == '_' ||
                       c == '+' || c == '-' || c == '/';
    if (!plain) return NameFault::kCharacters;
  }
  // This has to come before base[0] is read below; "a b/" never gets here, since its space already
  // gave kCharacters.
  if (base.empty()) return NameFault::kNoName;
  if (base[0] == '.') return NameFault::kHidden;
  return NameFault::kNone;
}

}  // namespace figure
