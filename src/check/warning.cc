/*
 * Builds one warning line, leaving out the line number unless it is positive.
 */
#include "check/warning.h"

namespace check {

std::string warning(const std::string& name, int line,
                    const std::string& text) {
  return name + (line > 0 ? ":" + std::to_string(line) : "") +
         ": warning: " + text + "\n";
}

}  // namespace check
