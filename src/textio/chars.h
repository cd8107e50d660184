// Tests of single characters that the readers of every program share.
#pragma once

namespace textio {

/// True for '0' to '9' alone, whatever the locale and for any char value
/// (std::isdigit depends on the locale and takes no negative char).
constexpr bool is_digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace textio
