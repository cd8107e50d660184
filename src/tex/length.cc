#include "tex/length.h"

#include <cstdlib>
#include <string>

#include "textio/chars.h"

namespace tex {
namespace {

using textio::is_digit;

// A physical unit: TeX converts a value in it to points by num / denom.
struct TexUnit {
  const char* name;
  Scaled num, denom;
};

// sp is taken apart: its value is whole scaled points, no conversion.
constexpr TexUnit kUnits[] = {
    {"pt", 1, 1},       {"pc", 12, 1},       {"in", 7227, 100},
    {"bp", 7227, 7200}, {"cm", 7227, 254},   {"mm", 7227, 2540},
    {"dd", 1238, 1157}, {"cc", 14856, 1157},
};

}  // namespace

double Length::written_points() const {
  for (const TexUnit& u : kUnits) {
    if (unit == u.name) {
      return number * static_cast<double>(u.num) / static_cast<double>(u.denom);
    }
  }
  return number / 65536.0;  // sp
}

bool parse_decimal(std::string_view text, Decimal& out) {
  out = Decimal();
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    out.minus = true;
    ++i;
  }
  bool any = false;
  for (; i < text.size() && is_digit(text[i]); ++i) {
    any = true;
    out.whole = out.whole * 10 + (text[i] - '0');
    if (out.whole > kMaxInteger) return false;  // TeX: "Number too big"
  }
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && is_digit(text[i]); ++i) {
      any = true;
      if (out.digits < 17) out.fraction[out.digits++] = text[i];
    }
  }
  return any && i == text.size();
}

bool times_length(const Decimal& value, Scaled unit, Scaled& out) {
  // scan_dimen with an internal unit: whole * unit + unit * f / 2^16, where
  // f is the rounded fraction; the sign is attached to the magnitude.
  Arith a;
  const Scaled f = round_decimals(value.fraction, value.digits);
  Scaled v = a.nx_plus_y(value.whole, unit, a.xn_over_d(unit, f, kUnity));
  if (a.error || v > kMaxDimen || v < -kMaxDimen) return false;
  out = value.minus ? -v : v;
  return true;
}

std::string parse_length(std::string_view text, Length& out) {
  out = Length();
  std::size_t split = text.size();
  while (split > 0 && !is_digit(text[split - 1]) && text[split - 1] != '.') {
    --split;
  }
  const std::string_view number = text.substr(0, split);
  const std::string_view name = text.substr(split);
  Decimal d;
  if (number.empty() || number[0] == '-' || !parse_decimal(number, d)) {
    return "not a length: give a positive number and a unit, such as 1mm";
  }
  Arith a;
  Scaled whole = d.whole;
  Scaled f = round_decimals(d.fraction, d.digits);
  if (name == "sp") {
    if (whole > kMaxDimen) return "too large: TeX holds lengths below 16384pt";
    out.sp = whole;  // scaled points: the fraction is dropped
  } else {
    const TexUnit* unit = nullptr;
    for (const TexUnit& u : kUnits) {
      if (name == u.name) unit = &u;
    }
    if (!unit) {
      return "unknown unit \"" + std::string(name) +
             "\": use pt, mm, cm, in, bp, pc, dd, cc or sp";
    }
    if (unit->num != 1 || unit->denom != 1) {
      whole = a.xn_over_d(whole, unit->num, unit->denom);
      f = (unit->num * f + kUnity * a.remainder) / unit->denom;
      whole += f / kUnity;
      f %= kUnity;
    }
    if (whole >= 16384 || a.error) {
      return "too large: TeX holds lengths below 16384pt";
    }
    out.sp = whole * kUnity + f;
  }
  if (out.sp == 0) return "zero: give a positive length";
  out.number = std::strtod(std::string(number).c_str(), nullptr);
  out.unit = std::string(name);
  out.text = std::string(text);
  return "";
}

}  // namespace tex
