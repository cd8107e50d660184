// Line reads into fixed-length character variables.
#pragma once

#include <cstddef>

namespace textio {

/// Reads the next line of the unit into field[0, length): short lines are
/// filled with blanks, long ones cut; the rest of the line is skipped. End
/// of the stream inside the field fails the run ("fmt"; "read start" when
/// the unit already met its end).
void read_line(int unit, char* field, std::size_t length);

/// Reads the next line of the unit whole, up to its line end, and returns
/// the length of its text without trailing blanks; text[0, capacity) holds
/// that text, cut to its first capacity characters when it is longer (the
/// length returned is then capacity). The end of the stream fails the run
/// as in read_line of `field` characters when fewer than that many came
/// before it; after them the text read so far is the line.
std::size_t read_whole_line(int unit, char* text, std::size_t capacity,
                            std::size_t field);

/// As read_line, but returns false instead of failing when the stream ends
/// (also when the line's text reaches the end without a line end); the field
/// is then not to be used.
bool read_line_or_end(int unit, char* field, std::size_t length);
/// As above, and `text` tells how many characters at the start of the field
/// came from the line; the rest are fill.
bool read_line_or_end(int unit, char* field, std::size_t length,
                      std::size_t& text);

}  // namespace textio
