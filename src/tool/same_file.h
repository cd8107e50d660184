// Whether two names or two descriptors lead to one file.
#pragma once

#include <string>

namespace tool {

/// True when both paths name one existing file; false when either cannot be
/// examined.
bool same_file(const std::string& a, const std::string& b);

/// True when both descriptors are open on one file; false when either cannot
/// be examined.
bool same_file(int a, int b);

}  // namespace tool
