// One warning line of zarn-check.
#pragma once

#include <string>

namespace check {

/// "NAME:LINE: warning: TEXT\n", or "NAME: warning: TEXT\n" for line 0;
/// never fails.
std::string warning(const std::string& name, int line, const std::string& text);

}  // namespace check
