// The fields of fixed-field output built independently of src/textio: from
// the formatted-print conversion and the field rules, for the differential
// tests and the write fuzz target.
#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

/// Iw: "%d", right-justified, or w asterisks when it does not fit.
std::string oracle_integer(std::int32_t v, int w);

/// Fw.d: "%#.*f" of x; a not-a-number and a value that rounds to zero lose
/// their sign, and a leading 0 goes when that alone makes the text fit.
std::string oracle_fixed(double x, int w, int d);

/// Ew.d under scale factor 1: "%#.*E" of x; a zero or not-a-number loses
/// its sign, and an exponent of three digits loses its letter.
std::string oracle_exponent(double x, int w, int d);

}  // namespace testing_support
