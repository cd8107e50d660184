// Line reads into fixed-length character variables.
#pragma once

#include <cstddef>

namespace textio {

/// Reads the next line of the unit into field[0, length): short lines are
/// filled with blanks, long ones cut; the rest of the line is skipped. End
/// of the stream inside the field fails the run ("fmt"; "read start" when
/// the unit already met its end).
void read_line(int unit, char* field, std::size_t length);

/// As read_line, but returns false instead of failing when the stream ends
/// (also when the line's text reaches the end without a line end); the field
/// is then not to be used.
bool read_line_or_end(int unit, char* field, std::size_t length);
/// As above, and `text` tells how many characters at the start of the field
/// came from the line; the rest are fill.
bool read_line_or_end(int unit, char* field, std::size_t length,
                      std::size_t& text);

}  // namespace textio
