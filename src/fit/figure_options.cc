/*
 * Turns the command line's figure options into a FigureOptions and checks them against each other.
 * take_figure_option runs once for each option as it is read and judges that value alone.
 * figure_error judges combinations, so it waits until the options are read, as they may come in
 * any order. log_bounds then rewrites the ends of log axes in place, and plotting_of copies the
 * result for the reader of the rows. Errors travel as text, with the empty string for success.
 */
#include "fit/figure_options.h"

#include <cmath>
#include <string_view>

#include "datafile/date.h"
#include "datafile/number.h"
#include "figure/tex_chars.h"
#include "figure/text_check.h"
#include "figure/ticks.h"
#include "fit/detail/option_text.h"

namespace fit {
namespace {

using detail::quoted;

// The ids start at 0x300, clear of the characters of short options and of the ids from 0x200 in
// options.cc, since one switch there sees them together. Order matters twice: take_figure_option
// accepts the range kAxes to kYlog, so a new id belongs between these two, and kXmin, kXmax,
// kYmin, kYmax must stay neighbours in this order because they index arrays.
enum : int {
  kAxes = 0x300,
  kXticks,
  kYticks,
  kXlabel,
  kYlabel,
  kShowPoints,
  kMarkSize,
  kFontSize,
  kXmin,
  kXmax,
  kYmin,
  kYmax,
  kTitle,
  kStyles,
  kColor,
  kLegend,
  kLegendAt,
  kXlog,
  kYlog,
};

// The usage error of a label or title that holds a control character,
// which no line of TeX holds (a newline would end the picture command), or
// that is other TeX than a figure's text (figure/text_check.h), which
// zarn-preview would refuse or LaTeX stop on; else "".
std::string label_error(const std::string& name, std::string_view label,
                        const std::string& what = "the label") {
  for (std::size_t i = 0; i < label.size();) {
    const figure::Utf8Char u = figure::utf8_char(label.substr(i));
    // A length of 0 means that no character was decoded here; without the step of one byte the
    // loop would stay at the same place for ever.
    if (u.length == 0) {
      ++i;
      continue;
    }
    if (figure::control_char(u.code)) {
      return name + ": " + what + " holds a control character (" +
             figure::code_name(u.code) + "); give it on one line, as TeX";
    }
    i += u.length;
  }
  // Asked only after the loop, so a control character is reported by its code rather than as a
  // general fault of the TeX.
  const std::string fault = figure::text_fault(label);
  if (!fault.empty()) {
    return name + ": " + what + " is not TeX that a figure holds: " + fault;
  }
  return "";
}

// The largest open circle plain LaTeX draws: 40pt.
constexpr tex::Scaled kLargestCircle = 40 * 65536;

// Takes one of the figure's options; the empty string or what is wrong.
std::string apply_figure_option(int id, const char* arg, FigureOptions& f) {
  switch (id) {
    case kAxes: {
      const std::string a = arg;
      if (a == "box") {
        f.axes = figure::AxesStyle::kBox;
      } else if (a == "left") {
        f.axes = figure::AxesStyle::kLeft;
      } else if (a == "none") {
        f.axes = figure::AxesStyle::kNone;
      } else {
        return "--axes needs box, left or none, not " + quoted(arg);
      }
      return "";
    }
    case kXticks:
    case kYticks: {
      const figure::TickList list = figure::parse_ticks(arg);
      const char* name = id == kXticks ? "--xticks" : "--yticks";
      // Returning before the assignments leaves an earlier list and its given flag as they were
      // when the new list does not read.
      if (!list.error.empty()) return std::string(name) + ": " + list.error;
      (id == kXticks ? f.xticks : f.yticks) = list.values;
      (id == kXticks ? f.xticks_given : f.yticks_given) = true;
      return "";
    }
    case kXlabel:
    case kYlabel: {
      const std::string problem =
          label_error(id == kXlabel ? "--xlabel" : "--ylabel", arg);
      if (!problem.empty()) return problem;
      (id == kXlabel ? f.xlabel : f.ylabel) = arg;
      (id == kXlabel ? f.xlabel_given : f.ylabel_given) = true;
      return "";
    }
    case kShowPoints:
      f.show_points = true;
      return "";
    case kMarkSize:
    case kFontSize: {
      const char* name = id == kMarkSize ? "--mark-size" : "--font-size";
      tex::Length l;
      const std::string problem = detail::take_length(name, arg, l);
      if (!problem.empty()) return problem;
      // Lengths compare in scaled points, 65536 to the point, so the limit is 2621440 sp and a
      // circle of exactly 40pt is still taken. The font size has no such limit.
      if (id == kMarkSize && l.sp > kLargestCircle) {
        return "--mark-size " + quoted(arg) +
               ": plain LaTeX draws no open circle wider than 40pt";
      }
      (id == kMarkSize ? f.mark_size : f.font_size) = l;
      return "";
    }
    case kXmin:
    case kXmax:
    case kYmin:
    case kYmax: {
      const char* names[] = {"--xmin", "--xmax", "--ymin", "--ymax"};
      Bound* bounds[] = {&f.xmin, &f.xmax, &f.ymin, &f.ymax};
      // The distance from kXmin picks the name and the bound together: kYmin gives 2, hence
      // "--ymin" and f.ymin. Both arrays must keep the order of the enum.
      const int k = id - kXmin;
      // The plain number is tried first, and decimal_year is asked only when that fails, so a text
      // that reads as a number is never taken as a date.
      double value = 0.0;
      // A date stands for its decimal year, as --x-date reads it.
      if (datafile::plain_decimal(arg, '.', value) !=
              datafile::NumberStatus::kNumber &&
          !datafile::decimal_year(arg, value)) {
        return std::string(names[k]) + " needs a number or a date, not " +
               quoted(arg);
      }
      *bounds[k] = {true, value};
      return "";
    }
    case kTitle: {
      const std::string problem = label_error("--title", arg, "the title");
      if (!problem.empty()) return problem;
      f.title = arg;
      return "";
    }
    case kStyles: {
      const figure::StyleList list = figure::parse_styles(arg);
      if (!list.error.empty()) return "--styles: " + list.error;
      f.styles = list.styles;
      return "";
    }
    case kColor:
      f.color = true;
      return "";
    case kLegend: {
      // The texts between commas, each TeX as given.
      f.legend.clear();
      f.legend_given = true;
      const std::string list = arg;
      // Each comma separates, so a text cannot hold one itself. "a,,b" gives "a", "" and "b", and
      // an empty argument gives one empty text, because the last piece is pushed before the loop
      // ends.
      for (std::size_t at = 0;;) {
        const std::size_t comma = list.find(',', at);
        f.legend.push_back(list.substr(
            at, comma == std::string::npos ? std::string::npos : comma - at));
        if (comma == std::string::npos) break;
        at = comma + 1;
      }
      // The texts are checked after the split so that the error can count them from 1. On an error
      // f.legend already holds the new texts, so the caller must not go on with f.
      for (std::size_t k = 0; k < f.legend.size(); ++k) {
        const std::string problem =
            label_error("--legend", f.legend[k],
                        "text " + std::to_string(k + 1) + " of the legend");
        if (!problem.empty()) return problem;
      }
      return "";
    }
    case kXlog:
    case kYlog:
      (id == kXlog ? f.xlog : f.ylog) = true;
      return "";
    case kLegendAt:
      if (!figure::parse_legend_place(arg, f.legend_at)) {
        return "--legend-at needs ne, nw, se, sw, outside or none, not " +
               quoted(arg);
      }
      return "";
    default:
      return "";
  }
}

// "--xmin 5 --xmax 1": the usage error of a range out of order, or "".
std::string order_error(const Bound& lo, const Bound& hi, const char* axis) {
  // Equal ends are refused too, as a frame of no width could not be scaled: --xmin 5 --xmax 5 is
  // an error. With only one end given there is nothing to compare here.
  if (!lo.given || !hi.given || lo.value < hi.value) return "";
  return std::string("--") + axis + "min must be less than --" + axis + "max";
}

}  // namespace

// These two defaults go through the same length parser as a value given by the user; the other
// members have theirs in the header.
FigureOptions::FigureOptions()
    : mark_size(detail::length_of("1.2mm")),
      font_size(detail::length_of("10pt")) {}

// The null third field makes getopt_long return the id in the fourth. The count 19 is also in the
// header, where options.cc gets the table's end from it, so both change with a new row.
const ::option kFigureOptions[19] = {
    {"axes", required_argument, nullptr, kAxes},
    {"xticks", required_argument, nullptr, kXticks},
    {"yticks", required_argument, nullptr, kYticks},
    {"xlabel", required_argument, nullptr, kXlabel},
    {"ylabel", required_argument, nullptr, kYlabel},
    {"show-points", no_argument, nullptr, kShowPoints},
    {"mark-size", required_argument, nullptr, kMarkSize},
    {"font-size", required_argument, nullptr, kFontSize},
    {"xmin", required_argument, nullptr, kXmin},
    {"xmax", required_argument, nullptr, kXmax},
    {"ymin", required_argument, nullptr, kYmin},
    {"ymax", required_argument, nullptr, kYmax},
    {"title", required_argument, nullptr, kTitle},
    {"styles", required_argument, nullptr, kStyles},
    {"color", no_argument, nullptr, kColor},
    {"legend", required_argument, nullptr, kLegend},
    {"legend-at", required_argument, nullptr, kLegendAt},
    {"xlog", no_argument, nullptr, kXlog},
    {"ylog", no_argument, nullptr, kYlog},
};

// The result tells whether the id belongs here, not whether its value was good: a bad value also
// returns true, with the reason in error. A good value clears error.
bool take_figure_option(int id, const char* arg, FigureOptions& f,
                        std::string& error) {
  if (id < kAxes || id > kYlog) return false;
  error = apply_figure_option(id, arg, f);
  return true;
}

std::string figure_error(const FigureOptions& f, double angle,
                         const datafile::DataOptions& reading,
                         const std::string& data) {
  // The axes default to box, so --angle 30 by itself is refused here until --axes none is given as
  // well.
  if (angle != 0.0 && f.axes != figure::AxesStyle::kNone) {
    return std::string("--axes ") +
           (f.axes == figure::AxesStyle::kBox ? "box" : "left") +
           " draws level axes, so it needs --angle 0; give --axes none for a "
           "turned picture";
  }
  if (f.show_points && reading.smooth && data == "-") {
    return "--show-points with --smooth reads the data twice, so it needs a "
           "data file, not standard input";
  }
  if (angle != 0.0 &&
      (f.xmin.given || f.xmax.given || f.ymin.given || f.ymax.given)) {
    return "--xmin, --xmax, --ymin and --ymax frame a level figure, so "
           "they need --angle 0";
  }
  if (angle != 0.0 &&
      (f.legend_given || f.legend_at != figure::LegendPlace::kAuto)) {
    return "--legend and --legend-at place a legend in a level frame, so "
           "they need --angle 0";
  }
  if (angle != 0.0 && (f.xlog || f.ylog)) {
    return "--xlog and --ylog draw level axes, so they need --angle 0";
  }
  if (f.xlog && reading.x_date) {
    return "--xlog and --x-date cannot be given together: a date axis is "
           "linear in time";
  }
  // The ends are compared as the user gave them, before log_bounds changes them. Since log10 keeps
  // the order of positive values, the order found here still holds afterwards. An error in x hides
  // one in y.
  const std::string x = order_error(f.xmin, f.xmax, "x");
  return x.empty() ? order_error(f.ymin, f.ymax, "y") : x;
}

// Must run exactly once on an f: --xlog --xmax 100 becomes 2, and a second run would make it
// 0.301. If a later end is refused, earlier ones are already converted.
std::string log_bounds(FigureOptions& f) {
  // The table holds pointers into f, so writing through bound changes the options themselves.
  const struct {
    bool log;
    Bound* bound;
    const char* name;
  } ends[] = {{f.xlog, &f.xmin, "--xmin"},
              {f.xlog, &f.xmax, "--xmax"},
              {f.ylog, &f.ymin, "--ymin"},
              {f.ylog, &f.ymax, "--ymax"}};
  for (const auto& e : ends) {
    if (!e.log || !e.bound->given) continue;
    // Written as a negation so that a value that is not a number is refused as well.
    if (!(e.bound->value > 0.0)) {
      return std::string(e.name) + " must be above 0 on a log axis";
    }
    e.bound->value = std::log10(e.bound->value);
  }
  return "";
}

datafile::Plotting plotting_of(const FigureOptions& f) {
  datafile::Plotting p;
  p.xlog = f.xlog;
  p.ylog = f.ylog;
  // An end not given keeps the default of Plotting. The y ends are not passed on, so they take no
  // part in choosing rows.
  if (f.xmin.given) p.xmin = f.xmin.value;
  if (f.xmax.given) p.xmax = f.xmax.value;
  return p;
}

}  // namespace fit
