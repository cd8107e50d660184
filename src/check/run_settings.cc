/*
 * Settles the two multipliers, the angle and the shift with which a run placed its data, and words
 * where each came from. One table drives the work: each row joins a value's sources to the field
 * it fills. The loop stores each value and names it in one of three lists, which are joined into
 * the placement text at the end.
 */
#include "check/run_settings.h"

#include <cmath>

#include "tool/format_number.h"

namespace check {
namespace {

// NaN is tested before the sign, since it compares false with 0 and would otherwise read as inf.
std::string shown(double v) {
  return std::isfinite(v) ? tool::format_number(v, 2, true)
         : std::isnan(v)  ? "nan"
         : v < 0          ? "-inf"
                          : "inf";
}

void add(std::string& list, const char* name, const std::string& value) {
  if (!list.empty()) list += ", ";
  list += std::string(name) + " " + value;
}

}  // namespace

std::string resolve_placement(const Options& o, const Replies* replies,
                              const tex::Picture& p,
                              picture::Settings& settings,
                              std::string& placement) {
  struct Value {
    const char* name;
    const Given& given;
    const tex::Setting& shown;
    const char* option;
    double* into;
    double replied;
  };
  const picture::Settings none;
  const picture::Settings& r = replies ? replies->settings : none;
  const Value values[] = {
      {"xmult", o.xmult, p.xmult, "--mult X Y", &settings.xmult, r.xmult},
      {"ymult", o.ymult, p.ymult, "--mult X Y", &settings.ymult, r.ymult},
      {"angle", o.angle, p.angle, "--angle A", &settings.angle, r.angle},
      {"shift", o.shift, p.shift, "--shift S", &settings.shift, r.shift},
  };
  std::string from_options, from_replies, from_comment;
  for (const Value& v : values) {
    if (v.given.given) {
      *v.into = v.given.value;
      add(from_options, v.name, v.given.text);
    } else if (replies) {
      *v.into = v.replied;
      add(from_replies, v.name, tool::format_shortest(v.replied));
    } else if (v.shown.asterisks) {
      // Earlier rows are already stored in settings while placement is untouched, so settings is
      // incomplete after a nonempty result.
      return std::string("the settings comment shows the ") + v.name +
             " as asterisks, too wide for its field: give the run's value "
             "with " +
             v.option + " or --replies FILE";
    } else {
      *v.into = v.shown.value;
      add(from_comment, v.name, shown(v.shown.value));
    }
  }
  placement = from_options.empty() ? "" : from_options + " from the options";
  const auto then = [&](const std::string& part) {
    if (!placement.empty()) placement += "; ";
    placement += part;
  };
  // With replies the comment is never consulted, so at most two of the three parts appear: "xmult
  // 2 from the options; ymult 3, angle 0, shift 0 from the replies".
  if (!from_replies.empty()) then(from_replies + " from the replies");
  if (!from_comment.empty()) {
    then(from_comment +
         " from the settings comment, which shows two decimals (--mult, "
         "--angle and --shift give the run's values when it used more)");
  }
  return "";
}

}  // namespace check
