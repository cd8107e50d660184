// zarn-fit's command line on arbitrary bytes: the arguments are the input
// split at NUL bytes. Whatever it accepts must be a run that can be made:
// a data file and a plain name, a size and lengths TeX holds, a plan and an
// angle in range. The size's own parse and the four-digit multipliers are
// held to their rules on the first argument as well.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fit/options.h"
#include "fit/size.h"
#include "fit/sizing.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

// At most four significant digits in a plain decimal text.
bool four_significant(const std::string& text) {
  int digits = 0;
  bool started = false;
  for (char c : text) {
    if (c < '0' || c > '9') continue;
    if (c != '0') started = true;
    if (started) ++digits;
  }
  // Zeros before the point of a whole number count as places, not digits.
  std::string t = text;
  if (t.find('.') == std::string::npos) {
    while (!t.empty() && t.back() == '0') t.pop_back(), --digits;
  }
  return digits <= 4;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::vector<std::string> args = {"zarn-fit"};
  std::string arg;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(arg);
      arg.clear();
    } else {
      arg += static_cast<char>(data[i]);
    }
  }
  args.push_back(arg);
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);

  fit::Options o;
  const std::string problem =
      fit::parse_options(static_cast<int>(args.size()), argv.data(), o);
  if (problem.empty() && !o.help && !o.version) {
    require(!o.data.empty() && !o.name.empty());
    require(o.size.width.sp > 0 && o.size.height.sp > 0);
    require(o.unitlength.sp > 0 && o.tolerance.sp > 0);
    require(fit::units_in(o.size.width, o.unitlength) >= 0);
    require(o.option >= -1 && o.option <= 2000);
    require(o.angle >= -360.0 && o.angle <= 360.0);
  }

  fit::Size s;
  if (fit::parse_size(args[1], s).empty()) {
    require(s.width.sp > 0 && s.height.sp > 0 && !s.height.unit.empty());
    require(args[1].find('x') != std::string::npos);
  }

  // The first argument's bytes as a double: a multiplier's rounding.
  double v = 0.0;
  if (args[1].size() >= sizeof v) {
    std::memcpy(&v, args[1].data(), sizeof v);
    v = std::fabs(v);
    if (std::isfinite(v) && v > 1e-30 && v < 1e30) {
      const fit::Reply r = fit::four_digits(v);
      require(r.value <= v && r.value >= v * (1 - 1.001e-3));
      require(r.text.find_first_of("eE") == std::string::npos);
      require(four_significant(r.text));
      require(std::strtod(r.text.c_str(), nullptr) == r.value);
    }
  }
  return 0;
}
