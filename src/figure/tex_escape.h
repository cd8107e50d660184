// Text from a data file made safe to typeset.
#pragma once

#include <string>
#include <string_view>

namespace figure {

/// `text` as TeX that typesets it as it reads and runs nothing: each of
/// # $ % & _ { } as \# \$ \% \& \_ \{ \}, and \ ^ ~ < > | as \textbackslash{}
/// \^{} \~{} \textless{} \textgreater{} \textbar{}; well-formed UTF-8 kept;
/// a control character or a byte that is not UTF-8 as '?'. Never fails.
///   "time_s" -> "time\_s";  "50% {x}" -> "50\% \{x\}"
///   "a\\b" -> "a\textbackslash{}b";  "x^2~y" -> "x\^{}2\~{}y"
std::string tex_escaped(std::string_view text);

}  // namespace figure
