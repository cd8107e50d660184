// The texts of a figure's \makebox read as a grammar: characters that a
// LaTeX document sets up, groups, math, and control sequences that only
// typeset, each in the mode (text or math) where LaTeX typesets it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace figure {

/// The longest text a \makebox of a figure holds, in bytes: its line stays
/// below the 100,000 bytes a line of the figure may have.
constexpr std::size_t kLongestText = 90000;

/// Reads the text that starts at `i` in `line` up to the '}' that closes
/// it, where `i` is left; "" or what is wrong, in words that end in "in a
/// text". What it takes: characters that LaTeX sets up by default
/// (set_up_by_default), those beyond ASCII outside math; balanced groups;
/// $...$ closed in the group it opened in; ^ and _ in math; the control
/// sequences of typesetting_command, each where it typesets (\alpha,
/// \frac in math; accents such as \' and \^, \small, \textless outside
/// it; \textbf, \_ in both, the argument of \textbf, \mbox ... in text).
/// No "^^",
/// control character, % # & or other control sequence.
///   scan_text("a$x^2$}}", i = 0) -> "", i = 6
///   scan_text("x^2}", i = 0) -> "^ outside math in a text"
std::string scan_text(std::string_view line, std::size_t& i);

/// scan_text of a whole text, which no '}' of its own ends, at most
/// kLongestText bytes long: "" or what is wrong.
///   text_fault("$\\mu$s (\\textbf{V})") -> "";
///   text_fault("50%") -> "% in a text";
///   text_fault("a}") -> "a } that closes no { in a text"
std::string text_fault(std::string_view text);

/// True for the name of a control sequence that a \makebox's text may hold
/// in text or in math (a control word such as "mathrm", or one character
/// of _%&#${}, ;!^~'`"=.).
///   typesetting_command("times") -> true;  typesetting_command("input") ->
///   false
bool typesetting_command(std::string_view name);

}  // namespace figure
