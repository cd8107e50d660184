// The lines and fields of a data file.
#pragma once

#include <string_view>
#include <vector>

namespace datafile {

/// True for a line that holds no data and no header: empty, blanks and tabs
/// only, or with '#' or '%' as its first other character. Never fails.
bool skipped_line(std::string_view line);

/// Splits one line (without its line end) into `fields`: a run of blanks and
/// tabs separates two fields, and so does a comma or a semicolon with the
/// blanks around it, so that two of them in a row enclose an empty field;
/// with `decimal_comma` a comma is part of a field. Never fails.
///   "1 2\t3" -> {"1", "2", "3"};  " 1, 2,,4," -> {"1", "2", "", "4", ""}
///   ";1" -> {"", "1"};  decimal comma: "1,5; 2,5" -> {"1,5", "2,5"}
void split_fields(std::string_view line, bool decimal_comma,
                  std::vector<std::string_view>& fields);

}  // namespace datafile
