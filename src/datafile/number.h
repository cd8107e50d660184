// Plain decimal numbers as data tools write them.
#pragma once

#include <string_view>

namespace datafile {

enum class NumberStatus { kNumber, kNotANumber, kOutOfRange };

/// Reads the whole of `field` as a plain decimal: an optional sign, digits
/// with at most one decimal `mark` among them (at least one digit), and an
/// optional exponent (e or E, an optional sign, digits). Any other text is
/// kNotANumber and a magnitude beyond the largest double kOutOfRange, both
/// leaving `value` untouched; a magnitude below the smallest double reads as
/// a zero of its sign.
///   "-1.5" -> -1.5;  ".5" -> 0.5;  "3." -> 3.0;  "1E+03" -> 1000.0
///   "2*10", "5+2", "1d3", "2020-01-05", "nan", "inf", ".", "" -> kNotANumber
///   "1e400" -> kOutOfRange;  "-1e-400" -> -0.0
///   mark ',': "1,5" -> 1.5;  "1.5" -> kNotANumber
NumberStatus plain_decimal(std::string_view field, char mark, double& value);

}  // namespace datafile
