// Fixed-field writes of arbitrary values in every field the system uses
// (I2, I6, I8, F8.1, F9.2, F10.4, E15.6 under 1P, A), alone and in the
// system's own record layouts. Every record is checked against text built
// independently from the formatted-print conversion: each field must have
// its exact width and hold the correctly rounded text or asterisks.
//
// Input: a sequence of statements, each a byte that picks the layout
// followed by the bytes of its values; a value's first byte picks how the
// following bytes make it (raw bits, decimals, halfway cases, powers of 2).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "field_oracle.h"
#include "harness.h"
#include "textio/fields.h"
#include "textio/layout.h"
#include "textio/units.h"
#include "textio/write.h"

namespace {

using fuzz::Bytes;
using textio::Layout;
using textio::Write;

// ---- The expected fields, from the formatted-print conversion.

using testing_support::oracle_fixed;
using testing_support::oracle_integer;

std::string oracle_e156(double x) {
  return testing_support::oracle_exponent(x, 15, 6);
}

// ---- Values.

std::int32_t draw_integer(Bytes& b) {
  switch (b.byte() % 4) {
    case 0:
      return static_cast<std::int32_t>(b.u32());
    case 1:
      return static_cast<std::int8_t>(b.byte());
    case 2:
      return static_cast<std::int16_t>(b.u32());
    default:
      return (b.byte() & 1) ? INT32_MIN : INT32_MAX;
  }
}

double draw_double(Bytes& b) {
  static const double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4,
                                   1e5, 1e6, 1e7, 1e8, 1e9};
  const std::uint8_t mode = b.byte();
  const double power = kPowers[(mode >> 2) % 10];
  const std::uint32_t high = b.u32();
  const double whole = static_cast<std::int32_t>(high);
  switch (mode % 4) {
    case 0: {
      const std::uint64_t bits = std::uint64_t{high} << 32 | b.u32();
      double x;
      std::memcpy(&x, &bits, sizeof x);
      return x;
    }
    case 1:
      return whole / power;  // a decimal fraction
    case 2:
      return (whole + 0.5) / power;  // the halfway cases of rounding
    default:
      return std::ldexp(whole, static_cast<std::int8_t>(b.byte()));
  }
}

std::string draw_string(Bytes& b) {
  std::string s(b.byte() % 48, ' ');
  for (char& c : s) c = static_cast<char>(b.byte());
  return s;
}

// ---- Statements: each writes one statement and returns its expected text.

const Layout kI2("(I2)");
const Layout kI6("(I6)");
const Layout kI8("(I8)");
const Layout kF81("(F8.1)");
const Layout kF92("(F9.2)");
const Layout kF104("(F10.4)");
const Layout kE156("(1P,E15.6)");
const Layout kA("(A)");

// The system's record layouts, as the picture file and the console use them.
const Layout kSegmentTable(
    "('% Qbezier triplets in physical coordinates before',"
    "' rotating and shifting',/,"
    "'% Bezier',8X,'Ax',8X,'Ay',8X,'Bx',8X,'By',8X,'Cx',8X,'Cy',/,"
    "('% ',I6,6F10.4))");
const Layout kDateLine("('% ',A,'/',A,'/',A,2X,A,':',A,':',A,2X,A)");
const Layout kSettingsLine(
    "('% zarn multipliers',2F9.2,', rotation',F9.2,', shift',F9.2)");
const Layout kCurve("('\\qbezier',3('(',F8.1,',',F8.1,' )'))");
const Layout kMarkerLine("('\\put(',F8.1,',',F8.1,'){\\circle*{4}}')");
const Layout kRanges("('x range',1P,2E15.6,/,'y range',2E15.6)");
const Layout kPointsRead("(I8,' points read')");
const Layout kTooMany("('Number of points',I8,' exceeds dimension',I8)");
const Layout kSplineError("('Spline error',I2,', ',A)");

// One to four values in a single-field layout: one record each (reversion).
std::string single_fields(Bytes& b, int which) {
  const int values = 1 + b.byte() % 4;
  std::string want;
  static const Layout* const kLayouts[] = {&kI2,  &kI6,   &kI8,   &kF81,
                                           &kF92, &kF104, &kE156, &kA};
  Write w(textio::kOutput, *kLayouts[which]);
  for (int i = 0; i < values; ++i) {
    if (which < 3) {
      static const int kWidths[] = {2, 6, 8};
      std::int32_t v = draw_integer(b);
      w << v;
      want += oracle_integer(v, kWidths[which]);
    } else if (which < 6) {
      static const int kWidths[] = {8, 9, 10};
      static const int kDecimals[] = {1, 2, 4};
      double x = draw_double(b);
      w << x;
      want += oracle_fixed(x, kWidths[which - 3], kDecimals[which - 3]);
    } else if (which == 6) {
      double x = draw_double(b);
      w << x;
      want += oracle_e156(x);
    } else {
      std::string s = draw_string(b);
      w << std::string_view(s);
      want += s;
    }
    want += '\n';
  }
  w.end();
  return want;
}

std::string segment_table(Bytes& b) {
  std::string want =
      "% Qbezier triplets in physical coordinates before rotating and "
      "shifting\n% Bezier        Ax        Ay        Bx        By        Cx"
      "        Cy\n";
  const int rows = 1 + b.byte() % 4;
  // Each row value by value, or at once (Write::row) from the values or
  // from their fields' text.
  const int way = b.byte() % 3;
  Write w(textio::kOutput, kSegmentTable);
  for (int r = 0; r < rows; ++r) {
    std::int32_t j = draw_integer(b);
    want += "% " + oracle_integer(j, 6);
    double v[6];
    for (double& x : v) {
      x = draw_double(b);
      want += oracle_fixed(x, 10, 4);
    }
    if (way == 1) {
      w.row(j, v, 6);
    } else if (way == 2) {
      char texts[6 * 10 + textio::Unit::kSlack];
      for (int k = 0; k < 6; ++k) textio::fixed(v[k], 10, 4, texts + 10 * k);
      w.row(j, texts, 6);
    } else {
      w << j;
      for (double x : v) w << x;
    }
    want += '\n';
  }
  w.end();
  return want;
}

// A record of fixed fields by write(), or from its fields' text.
template <std::size_t N>
void write_fixed(Bytes& b, const Layout& layout, const double (&v)[N]) {
  if (b.byte() % 2 == 0) {
    char fields[N * 10 + textio::Unit::kSlack];
    textio::detail::convert_fields(layout, v, fields);
    textio::write_fields(textio::kOutput, layout, fields);
  } else if constexpr (N == 6) {
    textio::write(textio::kOutput, layout, v[0], v[1], v[2], v[3], v[4], v[5]);
  } else {
    textio::write(textio::kOutput, layout, v[0], v[1]);
  }
}

std::string system_layout(Bytes& b, int which) {
  std::string want;
  switch (which) {
    case 0:
      return segment_table(b);
    case 1: {
      std::string s[7];
      Write w(textio::kOutput, kDateLine);
      for (std::string& text : s) {
        text = draw_string(b);
        w << std::string_view(text);
      }
      w.end();
      return "% " + s[0] + "/" + s[1] + "/" + s[2] + "  " + s[3] + ":" + s[4] +
             ":" + s[5] + "  " + s[6] + "\n";
    }
    case 2: {
      double v[4];
      for (double& x : v) x = draw_double(b);
      textio::write(textio::kOutput, kSettingsLine, v[0], v[1], v[2], v[3]);
      return "% zarn multipliers" + oracle_fixed(v[0], 9, 2) +
             oracle_fixed(v[1], 9, 2) + ", rotation" +
             oracle_fixed(v[2], 9, 2) + ", shift" + oracle_fixed(v[3], 9, 2) +
             "\n";
    }
    case 3: {
      double v[6];
      for (double& x : v) x = draw_double(b);
      write_fixed(b, kCurve, v);
      want = "\\qbezier";
      for (int k = 0; k < 6; k += 2) {
        want += "(" + oracle_fixed(v[k], 8, 1) + "," +
                oracle_fixed(v[k + 1], 8, 1) + " )";
      }
      return want + "\n";
    }
    case 4: {
      double v[2];
      for (double& x : v) x = draw_double(b);
      write_fixed(b, kMarkerLine, v);
      return "\\put(" + oracle_fixed(v[0], 8, 1) + "," +
             oracle_fixed(v[1], 8, 1) + "){\\circle*{4}}\n";
    }
    case 5: {
      double v[4];
      for (double& x : v) x = draw_double(b);
      textio::write(textio::kOutput, kRanges, v[0], v[1], v[2], v[3]);
      return "x range" + oracle_e156(v[0]) + oracle_e156(v[1]) + "\ny range" +
             oracle_e156(v[2]) + oracle_e156(v[3]) + "\n";
    }
    case 6: {
      std::int32_t v = draw_integer(b);
      textio::write(textio::kOutput, kPointsRead, v);
      return oracle_integer(v, 8) + " points read\n";
    }
    case 7: {
      std::int32_t v = draw_integer(b);
      std::int32_t limit = draw_integer(b);
      textio::write(textio::kOutput, kTooMany, v, limit);
      return "Number of points" + oracle_integer(v, 8) + " exceeds dimension" +
             oracle_integer(limit, 8) + "\n";
    }
    default: {
      std::int32_t v = draw_integer(b);
      std::string text = draw_string(b);
      textio::write(textio::kOutput, kSplineError, v, std::string_view(text));
      return "Spline error" + oracle_integer(v, 2) + ", " + text + "\n";
    }
  }
}

// The first record where the texts part, for the report of a mismatch.
std::string first_difference(const std::string& a, const std::string& b) {
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  std::size_t start = a.rfind('\n', at == 0 ? 0 : at - 1);
  start = start == std::string::npos ? 0 : start + 1;
  return "records differ at byte " + std::to_string(at) + ", line from byte " +
         std::to_string(start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  static fuzz::ScratchFile output;
  output.fill("");
  output.connect(textio::kOutput, "out.tex", textio::Access::kReadWrite);

  Bytes bytes(data, size);
  std::string want;
  for (int s = 0; s < 64 && !bytes.empty(); ++s) {
    const int pick = bytes.byte() % 17;
    want +=
        pick < 8 ? single_fields(bytes, pick) : system_layout(bytes, pick - 8);
  }
  textio::flush(textio::kOutput);
  const std::string got = output.contents();
  fuzz::release_units();
  if (got != want) fuzz::mismatch(first_difference(want, got), want, got);
  return 0;
}
