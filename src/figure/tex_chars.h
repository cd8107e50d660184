// Characters as LaTeX reads them from a UTF-8 file: one decoded, and
// whether a LaTeX document typesets it without a package that sets it up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace figure {

/// A character at the start of a text: its code point and its length in
/// bytes, 0 where the bytes are not well-formed UTF-8 (an overlong form, a
/// surrogate, beyond U+10FFFF, cut short) or the text is empty.
///   utf8_char("\xE2\x9C\x93!") -> {0x2713, 3};  utf8_char("\xC0\x80") -> {0,
///   0}
struct Utf8Char {
  std::uint32_t code = 0;
  std::size_t length = 0;
};
Utf8Char utf8_char(std::string_view text);

/// True for U+0000 to U+001F, U+007F and U+0080 to U+009F.
bool control_char(std::uint32_t code);

/// True for a character that latex and pdflatex typeset in a document with
/// no package: printable ASCII, and those beyond it that LaTeX's default
/// UTF-8 input and fonts set up (most of Latin-1 and Latin Extended-A, the
/// dashes, quotes, dagger, bullet, ellipsis, per mille, the euro, the
/// ligatures ff to st and a few symbols such as U+2103 and U+2122); false
/// for the rest, such as U+2713, U+200B, U+1F600 and every Greek letter.
bool set_up_by_default(std::uint32_t code);

/// "U+2713": the form in which messages name a character.
std::string code_name(std::uint32_t code);

}  // namespace figure
