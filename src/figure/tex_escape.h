// Text from a data file made safe to typeset.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace figure {

/// `text` as TeX that typesets it as it reads and runs nothing: each of
/// # $ % & _ { } as \# \$ \% \& \_ \{ \}, and \ ^ ~ < > | as \textbackslash{}
/// \^{} \~{} \textless{} \textgreater{} \textbar{}; UTF-8 kept where a LaTeX
/// document sets the character up by default (set_up_by_default); any
/// other character, a control character or a byte that is not UTF-8 as
/// '?'; a text whose escaped form would be longer than a figure's text
/// holds (kLongestText of figure/text_check.h) cut after the last whole
/// character that fits, with "..." after it. Never fails.
///   "time_s" -> "time\_s";  "50% {x}" -> "50\% \{x\}"
///   "a\\b" -> "a\textbackslash{}b";  "x^2~y" -> "x\^{}2\~{}y"
///   "ok \xE2\x9C\x93" (U+2713) -> "ok ?"
std::string tex_escaped(std::string_view text);

/// False when tex_escaped cuts `text` short.
///   escaped_whole("time_s") -> true;
///   escaped_whole(std::string(6000, '\\')) -> false (16 bytes each)
bool escaped_whole(std::string_view text);

/// What tex_escaped writes as '?', each once in order of appearance: a
/// character as "U+2713", a byte that is not UTF-8 as "byte 0xFF"; empty
/// when it keeps every character.
///   "a\tb\xE2\x9C\x93\xFF" -> {"U+0009", "U+2713", "byte 0xFF"}
std::vector<std::string> unset_characters(std::string_view text);

}  // namespace figure
