// How wide text is likely to set, in em of the document's font, from its
// characters alone (no font is read).
#pragma once

#include <string_view>

namespace figure {

/// The width of a number as axis_numbers writes it ("$-1.5$",
/// "$\times 10^{-6}+2024.239$"): digits 0.5 em, '.' 0.28, a sign or \times
/// 0.78 and 4/9 more between operands, a superscript at eight tenths and
/// 0.05 after it. Never fails.
/// A label outside math mode (a date's, "2025-03-14", "12:00") is text:
/// digits 0.5 em, '-' 0.34, ':' 0.28, a space 0.33, the others as
/// label_em has them.
///   number_em("$-1.5$") -> 0.78 + 0.5 + 0.28 + 0.5 = 2.06
///   number_em("$1+2$") -> 0.5 + 0.78 + 4/9 + 0.5
///   number_em("2025-03") -> 6 * 0.5 + 0.34 = 3.34
double number_em(std::string_view number);

/// The width of a label in text mode: 0.55 em a character, wide ones
/// (capitals, m, w, % # & @) 0.8 to 1.05, narrow ones (i, l, j, t, f, r,
/// punctuation) 0.3, a space 0.33; an escaped character (\_) as that
/// character, another control sequence as 0.8, braces, $, ^ and _ as none,
/// a UTF-8 sequence as 0.55. Never fails.
///   label_em("time\\_s") -> 0.3 + 0.3 + 0.8 + 0.55 + 0.55 + 0.55 = 3.05
double label_em(std::string_view label);

}  // namespace figure
