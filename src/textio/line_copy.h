// Copying the lines of one unit to another, as a picture file takes back
// its markers.
#pragma once

#include <cstddef>

namespace textio {

/// Copies the rest of unit `from` to unit `to`, line by line, exactly as
///   char line[length]; std::size_t text;
///   while (read_line_or_end(from, line, length, text))
///     write(to, Layout("(a)"), without_trailing_blanks(line, text));
/// does, with the same statement record, failures and reports, and the same
/// state of both units after it. Lines that lie whole in the input buffer,
/// no longer than the line and without a carriage return, go over without
/// the two statements. `from` and `to` must differ.
void copy_lines(int from, int to, std::size_t length);

}  // namespace textio
