// zarn-fit: from a data file to a finished picture in one run.
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "curve/breaks.h"
#include "curve/spline.h"
#include "datafile/load.h"
#include "datafile/point_file.h"
#include "datafile/smooth_points.h"
#include "dialogue/drawing.h"
#include "figure/file_name.h"
#include "figure/legend.h"
#include "figure/line_styles.h"
#include "fit/axes_figure.h"
#include "fit/figure.h"
#include "fit/goal.h"
#include "fit/lambda_steps.h"
#include "fit/legend_figure.h"
#include "fit/options.h"
#include "fit/picture_text.h"
#include "fit/point_values.h"
#include "fit/records.h"
#include "fit/search.h"
#include "fit/summary.h"
#include "tex/box.h"
#include "tex/extent.h"
#include "tex/picture_file.h"
#include "textio/files.h"
#include "tool/command_line.h"
#include "tool/format_number.h"
#include "tool/out_of_memory.h"
#include "tool/same_file.h"
#include "tool/version.h"
#include "tool/write_file.h"

namespace {

constexpr int kMet = 0;
constexpr int kNotMet = 1;
constexpr int kBadUsage = tool::kBadUsage;

int fail(const std::string& message) {
  std::fprintf(stderr, "zarn-fit: %s\n", message.c_str());
  return kBadUsage;
}

// The usage error of a name of the files that TeX's \input or a shell
// would take apart, or that leaves them no name of their own (out/, ., ..,
// out/.x: hidden files, which zarn-preview and a paranoid TeX refuse); ""
// for a name that they take as it stands.
std::string name_error(const std::string& name) {
  const std::string quoted = "the name '" + name + "'";
  const std::string base(figure::base_name(name));
  switch (figure::name_fault(name)) {
    case figure::NameFault::kCharacters:
      return quoted +
             " holds characters that TeX or a shell would take apart; give -o "
             "NAME of letters, digits and ._+-/";
    case figure::NameFault::kNoName:
      return quoted + " ends in '/', which leaves the files no name; give " +
             "-o " + name + "NAME";
    case figure::NameFault::kHidden:
      return quoted + " would make hidden files (" + base + ".dat, " + base +
             ".tex, ...); give -o NAME whose last part starts with a letter, "
             "a digit, _ or +";
    case figure::NameFault::kNone:
      break;
  }
  return "";
}

// The replies file of a plan: the answers zarn asks for, in its order.
std::string compose_replies(const fit::Plan& plan, const fit::Names& n) {
  const fit::Placement& p = plan.placement;
  return n.dat + "\n" + n.tex + "\n" + std::to_string(plan.option) + "\n" +
         p.xmult.text + " " + p.ymult.text + "\n" + p.angle.text + "\n" +
         p.shift.text + "\n";
}

// --help or --version answered on standard output: true when one was.
bool answer_help_or_version(const fit::Options& o) {
  if (o.help) {
    std::fputs(fit::usage().c_str(), stdout);
    return true;
  }
  if (o.version) {
    tool::print_version("zarn-fit", ZARN_VERSION);
    return true;
  }
  return false;
}

// The output file, if any, that is a data file itself.
const std::string* replaced_data(const std::vector<std::string>& data,
                                 const std::vector<fit::Names>& names) {
  for (const std::string& d : data) {
    if (d == "-") continue;
    for (const fit::Names& n : names) {
      for (const std::string* out : {&n.dat, &n.tex, &n.replies, &n.figure}) {
        if (tool::same_file(d, *out)) return out;
      }
    }
  }
  return nullptr;
}

// The rows read from the data file: the points zarn is given and, with
// --smooth, the rows before smoothing that the figure shows.
struct Loaded {
  datafile::DataSet set, rows;
  bool own_rows = false;  // the figure shows `rows`, not `set`
  std::string point_file;
  const datafile::DataSet& shown() const { return own_rows ? rows : set; }
};

// A note of the data on standard error, once: the curves of several
// columns of one file read it again, and would say the same.
void print_note(const std::string& note) {
  static std::set<std::string> printed;
  if (printed.insert(note).second) {
    std::fprintf(stderr, "zarn-fit: %s\n", note.c_str());
  }
}

// What the figure's x and y are written less in the point files
// (fit::x_offset_for, fit::y_offset_for), which the axes' numbers add back.
struct Offsets {
  double x = 0.0, y = 0.0;
};

// Reads the data file (its notes go to standard error, each once), less
// `offsets`; false with the message in `error` when it does not read.
bool load(const fit::Options& o, const fit::CurveSource& source,
          const Offsets& offsets, Loaded& l, std::string& error) {
  datafile::DataOptions data_options = source.reading;
  data_options.plotting = fit::plotting_of(o.figure);
  data_options.plotting.x_offset = offsets.x;
  data_options.plotting.y_offset = offsets.y;
  if (data_options.max == 0 && !data_options.smooth) {
    data_options.max = datafile::nmax;
  }
  l.set = datafile::load_points(source.data, data_options);
  if (!l.set.done) {
    error = l.set.error;
    return false;
  }
  for (const std::string& note : l.set.notes) {
    print_note(note);
  }
  l.point_file = datafile::point_file(l.set.x, l.set.y);
  // The rows the figure shows: the point file's, or with --smooth the rows
  // before smoothing, kept as --max keeps them.
  if (o.figure.show_points && l.set.smoothed) {
    datafile::DataOptions unsmoothed = data_options;
    unsmoothed.smooth = false;
    if (unsmoothed.max == 0) unsmoothed.max = datafile::nmax;
    l.rows = datafile::load_points(source.data, unsmoothed);
    if (!l.rows.done) {
      error = l.rows.error;
      return false;
    }
    l.own_rows = true;
  }
  return true;
}

// The problem of values of one axis that lie farther apart than a double
// holds, which the spline's grid and every placement divide by; "" for a
// span that a double holds.
std::string span_problem(const char* what, const tex::Extent<double>& values,
                         const char* way_out) {
  if (values.empty() || std::isfinite(values.hi - values.lo)) return "";
  return std::string(what) + " from " + tool::format_shortest(values.lo) +
         " to " + tool::format_shortest(values.hi) +
         ", farther apart than a double holds (1.8e308): " + way_out;
}

// The point file read back and sampled as zarn samples it; "" when both
// went well, else the message.
std::string sample(const Loaded& l, const std::string& data_name,
                   fit::Data& data, dialogue::Sampling& sampling) {
  if (!fit::point_values(l.point_file, data.points)) {
    return "the point file of " + data_name + " does not read back";
  }
  tex::Extent<double> x, y;
  for (std::int32_t i = 0; i < data.points.npts; ++i) {
    x.add(data.points.x[i]);
    y.add(data.points.y[i]);
  }
  for (const std::string& problem :
       {span_problem("the x values run", x, "scale them down"),
        span_problem("the y values run", y, "scale them down")}) {
    if (!problem.empty()) return data_name + ": " + problem;
  }
  if (const int ierr = dialogue::sample(data.points.x, data.points.y,
                                        data.points.npts, sampling)) {
    return std::string("spline error: ") + curve::errmsg[ierr];
  }
  if (!fit::fit_data(data)) return "zarn's spline does not fit the points";
  return "";
}

// The plan chosen for a turned picture, whose curves set the frame, and
// what its figure draws besides the picture; goal's margins grow to the
// room the axes take.
struct Chosen {
  fit::Plan plan;
  fit::FigureParts parts;
};

Chosen search(const dialogue::Sampling& sampling, const fit::Data& data,
              const fit::FigureOptions& figure,
              const fit::FigureData& figure_data, fit::Goal& goal) {
  Chosen c;
  c.plan = fit::choose_plan(sampling, data, goal);
  c.parts =
      fit::figure_parts(figure, goal.style, c.plan.placement, figure_data);
  // The room the axes take follows the ticks of the curve as drawn: the
  // search again when it needs more than the data's ranges gave.
  for (int round = 0; round < 3; ++round) {
    const fit::Margins need =
        fit::figure_margins(c.parts, c.plan.placement.box);
    if (fit::holds(goal.frame.margins, need)) break;
    goal.frame.margins = fit::widest(goal.frame.margins, need);
    c.plan = fit::choose_plan(sampling, data, goal);
    c.parts =
        fit::figure_parts(figure, goal.style, c.plan.placement, figure_data);
  }
  return c;
}

// The checks again, on the picture file as it is written: its records,
// box and verdict replace the plan's; "" when it reads back, else why not.
std::string recheck(const std::string& picture, const fit::Data& data,
                    const fit::Goal& goal, fit::Plan& plan) {
  tex::ReadError read_error;
  if (!tex::read_picture(picture, plan.placement.records, read_error)) {
    return "the picture file does not read back: line " +
           std::to_string(read_error.line) + ": " + read_error.reason;
  }
  plan.placement.box = tex::picture_box(plan.placement.records);
  const bool fits = plan.placement.fits;
  plan.verdict =
      fit::judge(*plan.drawing, plan.placement, data, goal.conditions, true);
  plan.verdict.fits = fits;
  return "";
}

// One curve of the figure: its data, its plan and its files.
struct FigureCurve {
  fit::CurveSource source;
  Loaded loaded;
  std::unique_ptr<fit::Data> data = std::make_unique<fit::Data>();
  std::unique_ptr<dialogue::Sampling> sampling =
      std::make_unique<dialogue::Sampling>();
  fit::Names names;
  fit::Plan plan;
  std::string picture;
  tex::Box framed;  // what a turned figure is set around: the plan's box,
                    // or the data's where the plan fails
  // With --smooth and no LAMBDA: the cross-validated lambda, raised while
  // no plan passes, and the power of two of the points now.
  double cross_validated = 0.0;
  fit::LambdaSteps steps;
  int power = 0;
  bool raises() const {
    return source.reading.smooth && source.reading.lambda == 0.0 &&
           loaded.set.smoothed && loaded.set.smoother != nullptr;
  }
};

// The curves' shown rows, for the figure, less `offsets`.
std::vector<fit::FigureData> shown_of(const std::vector<FigureCurve>& curves,
                                      const Offsets& offsets) {
  std::vector<fit::FigureData> shown;
  for (const FigureCurve& c : curves) {
    const datafile::DataSet& s = c.loaded.shown();
    shown.push_back({&s.x, &s.y, s.x_name, s.y_name, c.loaded.set.x_dates,
                     offsets.x, offsets.y});
  }
  return shown;
}

// The extent of one column (DataSet::x or DataSet::y) of every curve's
// rows, those it is fitted to and those it shows.
tex::Extent<double> curves_extent(
    const std::vector<FigureCurve>& curves,
    std::vector<double> datafile::DataSet::*column) {
  tex::Extent<double> e;
  for (const FigureCurve& c : curves) {
    for (const datafile::DataSet* s : {&c.loaded.set, &c.loaded.shown()}) {
      for (double v : s->*column) e.add(v);
    }
  }
  return e;
}

// The offset that the curves' x are written less (fit::x_offset_for their
// x together); 0 on a log or date axis, whose ticks take the values as
// they are.
double curves_x_offset(const fit::Options& o,
                       const std::vector<FigureCurve>& curves) {
  if (o.figure.xlog) return 0.0;
  for (const FigureCurve& c : curves) {
    if (c.loaded.set.x_dates) return 0.0;
  }
  return fit::x_offset_for(curves_extent(curves, &datafile::DataSet::x));
}

// The offset that the curves' y are written less (fit::y_offset_for their
// y together); 0 on a log axis.
double curves_y_offset(const fit::Options& o,
                       const std::vector<FigureCurve>& curves) {
  if (o.figure.ylog) return 0.0;
  return fit::y_offset_for(curves_extent(curves, &datafile::DataSet::y),
                           fit::y_reach(o.size.height, o.unitlength));
}

// The names the axes are labelled with: the first curve's x name, and its
// y name where every curve has the same.
fit::FigureData axis_names(const std::vector<fit::FigureData>& shown) {
  fit::FigureData names = shown.front();
  for (const fit::FigureData& s : shown) {
    if (s.y_name != names.y_name) names.y_name.clear();
    names.x_dates = names.x_dates && s.x_dates;
  }
  return names;
}

// The frame's request from the curves' rows; "" or the usage problem of a
// y range that would cut a curve.
std::string frame_request(const fit::Options& o, const fit::Goal& goal,
                          const std::vector<FigureCurve>& curves,
                          const Offsets& offsets, fit::FrameRequest& r) {
  r.xmin = o.figure.xmin;
  r.xmax = o.figure.xmax;
  r.ymin = o.figure.ymin;
  r.ymax = o.figure.ymax;
  // The ends given are values; the rows are less the offsets.
  if (offsets.x != 0.0) {
    r.xmin.value -= offsets.x;
    r.xmax.value -= offsets.x;
  }
  if (offsets.y != 0.0) {
    r.ymin.value -= offsets.y;
    r.ymax.value -= offsets.y;
  }
  for (const FigureCurve& c : curves) {
    for (const datafile::DataSet* s : {&c.loaded.set, &c.loaded.shown()}) {
      for (double v : s->x) r.x.add(v);
      tex::Extent<double> y;
      for (double v : s->y) y.add(v);
      r.y.add(y.lo);
      r.y.add(y.hi);
      // The values as given: a log axis's as 10^v.
      const auto value = [&](double v) {
        return tool::format_shortest(o.figure.ylog ? std::pow(10.0, v) : v);
      };
      const auto cut = [&](const char* option, double end, double v) {
        return std::string(option) + " " + value(end) +
               " would cut the curve of " + c.source.data + ", which reaches " +
               value(v) + ", and a picture cannot clip it";
      };
      if (r.ymin.given && y.lo < r.ymin.value) {
        return cut("--ymin", o.figure.ymin.value, y.lo + offsets.y);
      }
      if (r.ymax.given && y.hi > r.ymax.value) {
        return cut("--ymax", o.figure.ymax.value, y.hi + offsets.y);
      }
    }
    // The curve through the points, as zarn samples it, reaches past the
    // rows between them (a peak between two rows): the margin lies beyond
    // it too, so that no peak lies on the frame's line.
    const curve::Samples& grid = c.sampling->grid;
    for (int i = 0; i < curve::ngrid; ++i) r.y.add(grid.sg[i]);
  }
  if (o.figure.show_points) r.pad = goal.style.mark_radius;
  if (o.markers) r.pad = std::fmax(r.pad, fit::kMarkerRadius);
  // The frame's ends as place_frame takes them: the ends given, else the
  // data's, y with its margin.
  const tex::Extent<double> margin = fit::with_margin(r.y);
  tex::Extent<double> x, y;
  x.add(r.xmin.given ? r.xmin.value : r.x.lo);
  x.add(r.xmax.given ? r.xmax.value : r.x.hi);
  y.add(r.ymin.given ? r.ymin.value : margin.lo);
  y.add(r.ymax.given ? r.ymax.value : margin.hi);
  for (const std::string& problem :
       {span_problem("the frame's x range runs", x,
                     "give --xmin and --xmax nearer together, "
                     "or scale the data down"),
        span_problem("the frame's y range runs", y,
                     "give --ymin and --ymax nearer together, "
                     "or scale the data down")}) {
    if (!problem.empty()) return problem;
  }
  return "";
}

// The placement of the frame and the figure's parts in it, the margins
// grown until they hold the parts' room.
fit::FramePlacement frame_of(const fit::Options& o, const fit::Goal& goal,
                             const fit::FrameRequest& r,
                             const std::vector<fit::FigureData>& shown,
                             bool legend_outside,
                             const figure::Rect& legend_size, fit::Frame& frame,
                             fit::FigureParts& parts) {
  const fit::FigureData names = axis_names(shown);
  fit::FramePlacement at;
  for (int round = 0; round < 4; ++round) {
    at = fit::place_frame(r, frame);
    parts = fit::frame_parts(o.figure, goal.style, at, shown, names);
    parts.legend_outside = legend_outside;
    parts.legend_size = legend_size;
    const fit::Margins need = fit::frame_margins(parts);
    if (fit::holds(frame.margins, need)) break;
    frame.margins = fit::widest(frame.margins, need);
  }
  return at;
}

// A turned plan that fails placed as its data fill the size, not as its
// curve does: a curve that runs away leaves the figure, which is set
// around the data's polyline.
void frame_to_data(FigureCurve& c, const fit::Options& o,
                   const fit::Goal& goal) {
  const fit::Placement data =
      fit::fit_points_size(c.data->points, goal.angle, goal.frame);
  if (!data.fits) return;
  fit::Placement& p = c.plan.placement;
  p.xmult = data.xmult;
  p.ymult = data.ymult;
  p.shift = data.shift;
  p.settings = data.settings;
  p.rotation = data.rotation;
  fit::build_records(*c.plan.drawing, p.settings, p.rotation, o.markers,
                     p.records);
  p.box = tex::picture_box(p.records);
  const tex::Box& d = data.box;
  p.fits = !p.box.empty() && p.box.x.lo >= d.x.lo && p.box.x.hi <= d.x.hi &&
           p.box.y.lo >= d.y.lo && p.box.y.hi <= d.y.hi;
  c.framed = d;
}

// Each curve's plan in `goal` (with the conditions of its style), its
// picture file as written and checked again; "" or why a picture could not be
// made. A turned picture's plan sets the frame and `parts`.
std::string plan_curves(std::vector<FigureCurve>& curves, const fit::Options& o,
                        const std::vector<fit::FigureData>& shown,
                        fit::Goal& goal, fit::FigureParts& parts) {
  std::string error;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    FigureCurve& c = curves[i];
    goal.conditions.retraces_show =
        figure::shows_retraces(fit::curve_style(o.figure, i));
    if (goal.at != nullptr) {
      c.plan = fit::choose_plan(*c.sampling, *c.data, goal);
    } else {
      Chosen chosen =
          search(*c.sampling, *c.data, o.figure, shown.front(), goal);
      c.plan = std::move(chosen.plan);
      parts = std::move(chosen.parts);
      c.framed = c.plan.placement.box;
      if (!c.plan.verdict.passes(goal.conditions)) frame_to_data(c, o, goal);
    }
    if (!fit::picture_text(*c.plan.drawing, c.plan.placement, c.names.dat,
                           o.markers, c.picture, error)) {
      return error;
    }
    error = recheck(c.picture, *c.data, goal, c.plan);
    if (!error.empty()) return error;
  }
  return "";
}

// Each automatic smoothing whose plan fails raised a step, its points
// smoothed, placed and sampled anew (see fit::LambdaSteps); true when one
// was, the figure then to be planned again. "" in `error`, or why the
// points cannot be smoothed again.
bool raise_smoothing(std::vector<FigureCurve>& curves, const fit::Goal& goal,
                     std::string& error) {
  bool raised = false;
  for (FigureCurve& c : curves) {
    if (!c.raises() || c.steps.done()) continue;
    if (c.power == 0 && c.cross_validated == 0.0) {
      c.cross_validated = c.loaded.set.lambda;
    }
    c.steps.take(c.plan.verdict.passes(goal.conditions));
    if (c.steps.at() == c.power) continue;
    c.power = c.steps.at();
    const datafile::SmoothStatus status = datafile::smooth_points(
        c.loaded.set, std::ldexp(c.cross_validated, c.power));
    if (status != datafile::SmoothStatus::kFitted) {
      error = c.source.data + ": " + datafile::smoothing_failure(status);
      return false;
    }
    c.loaded.point_file = datafile::point_file(c.loaded.set.x, c.loaded.set.y);
    error = sample(c.loaded, c.source.data, *c.data, *c.sampling);
    if (!error.empty()) return false;
    raised = true;
  }
  return raised;
}

// The note of a smoothing raised, or of one that no raising helped.
void note_raising(const FigureCurve& c) {
  if (!c.raises() || c.cross_validated == 0.0) return;
  char line[400];
  if (c.steps.given_up()) {
    std::snprintf(line, sizeof line,
                  "%s: note: no plan passes at the cross-validated lambda "
                  "%.4g nor at up to 2^%d times it; the figure is drawn at "
                  "the cross-validated lambda",
                  c.source.data.c_str(), c.cross_validated,
                  fit::LambdaSteps::kLargest);
  } else if (c.power > 0) {
    const datafile::DataSet& d = c.loaded.set;
    std::snprintf(line, sizeof line,
                  "%s: note: no plan passed at the cross-validated lambda "
                  "%.4g: smoothed again with lambda %.4g (2^%d times it), "
                  "the least such that one does; residuals: RMS %.4g, "
                  "largest %.4g",
                  c.source.data.c_str(), c.cross_validated, d.lambda, c.power,
                  d.rms, d.largest);
  } else {
    return;
  }
  print_note(line);
}

// The legend: whether it is drawn, and its entries; the usage error of
// texts that are not one a curve.
struct Legend {
  bool shown = false;
  std::vector<figure::LegendEntry> entries;
  std::string error;
};

Legend legend_of(const fit::Options& o,
                 const std::vector<FigureCurve>& curves) {
  Legend legend;
  const fit::FigureOptions& f = o.figure;
  legend.shown = f.legend_at != figure::LegendPlace::kNone &&
                 (curves.size() > 1 || f.legend_given);
  std::vector<fit::CurveName> names;
  for (const FigureCurve& c : curves) {
    names.push_back(
        {c.source.data, c.loaded.set.y_name, c.source.reading.y.number});
  }
  std::vector<std::string> texts = fit::legend_texts(names);
  if (f.legend_given) {
    if (f.legend.size() != curves.size()) {
      legend.error = "--legend gives " + std::to_string(f.legend.size()) +
                     (f.legend.size() == 1 ? " text" : " texts") + " for " +
                     std::to_string(curves.size()) +
                     (curves.size() == 1 ? " curve" : " curves");
      return legend;
    }
    texts = f.legend;
  }
  for (std::size_t i = 0; i < curves.size(); ++i) {
    legend.entries.push_back(
        {texts[i], fit::curve_style(f, i), fit::curve_colour(f, i)});
  }
  return legend;
}

// The message of a legend right of the frame taller than the room from
// the frame's top to the figure's foot (`room` units).
std::string legend_too_tall(std::size_t rows, const figure::Rect& size,
                            double room, const tex::Length& unitlength) {
  const double mm = unitlength.points() * 25.4 / 72.27;
  return "the legend's " + std::to_string(rows) + " rows stand " +
         tool::format_significant((size.y1 - size.y0) * mm, 3) +
         "mm high, more than the " + tool::format_significant(room * mm, 3) +
         "mm from the frame's top to the figure's foot: give a taller "
         "--size, a smaller --font-size, or --legend-at with a corner or "
         "none";
}

// The summary on standard output and the message of each plan that fails;
// the exit status.
int report(const std::vector<FigureCurve>& curves, const fit::Goal& goal,
           const fit::Names& figure_names) {
  std::string s;
  if (curves.size() == 1) {
    const FigureCurve& c = curves[0];
    s = fit::summarize(c.plan, goal, c.loaded.set, c.names,
                       {c.cross_validated, c.power});
  } else {
    std::vector<fit::CurveReport> reports;
    for (const FigureCurve& c : curves) {
      const std::string& y = c.loaded.set.y_name;
      reports.push_back(
          {&c.plan,
           &c.loaded.set,
           c.source.data,
           y.empty() ? "column " + std::to_string(c.source.reading.y.number)
                     : y,
           c.names,
           {c.cross_validated, c.power}});
    }
    s = fit::summarize_curves(reports, goal, figure_names);
  }
  std::fwrite(s.data(), 1, s.size(), stdout);
  if (std::fflush(stdout) != 0) return fail("cannot write standard output");
  int status = kMet;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const FigureCurve& c = curves[i];
    const std::string why = fit::explain_failure(
        c.plan, goal, fit::count_turns(c.data->points), c.data->points.npts);
    if (why.empty()) continue;
    const std::string which =
        curves.size() == 1 ? "" : "curve " + std::to_string(i + 1) + ": ";
    std::fprintf(stderr, "zarn-fit: %s%s\n", which.c_str(), why.c_str());
    status = kNotMet;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  tool::end_on_out_of_memory("zarn-fit");
  fit::Options o;
  const std::string problem = fit::parse_options(argc, argv, o);
  if (!problem.empty()) return tool::usage_error("zarn-fit", problem);
  if (answer_help_or_version(o)) return kMet;
  const std::string bad_name = name_error(o.name);
  if (!bad_name.empty()) return tool::usage_error("zarn-fit", bad_name);
  std::vector<FigureCurve> curves;
  for (const fit::CurveSource& source : fit::curve_sources(o)) {
    curves.emplace_back();
    curves.back().source = source;
  }
  const fit::Names figure_names = fit::names_of(o.name);
  std::vector<fit::Names> all_names;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    curves[i].names = curves.size() == 1
                          ? figure_names
                          : fit::names_of(o.name + "-" + std::to_string(i + 1));
    curves[i].names.figure = figure_names.figure;
    all_names.push_back(curves[i].names);
  }
  if (const std::string* out = replaced_data(o.data, all_names)) {
    return fail(*out + " would replace " + (o.data.size() == 1 ? "the" : "a") +
                " data file; give -o NAME");
  }
  textio::connect_console();

  std::string error;
  for (FigureCurve& c : curves) {
    if (!load(o, c.source, {}, c.loaded, error)) return fail(error);
  }
  // x near a large value, whose digits the point file and zarn's grid
  // would lose, and y far from zero beside their span, whose placed values
  // TeX would not hold, are read again less a round offset, which the
  // axis's numbers add back.
  const Offsets offsets{curves_x_offset(o, curves), curves_y_offset(o, curves)};
  if (offsets.x != 0.0 || offsets.y != 0.0) {
    for (FigureCurve& c : curves) {
      if (!load(o, c.source, offsets, c.loaded, error)) return fail(error);
    }
  }
  const std::string in_files =
      std::string(" in the point file") + (curves.size() == 1 ? "" : "s");
  if (offsets.x != 0.0) {
    print_note("note: x is written less " + tool::format_shortest(offsets.x) +
               in_files +
               ", so that it keeps its digits; the x axis's numbers "
               "add it back");
  }
  if (offsets.y != 0.0) {
    print_note("note: y is written less " + tool::format_shortest(offsets.y) +
               in_files +
               ", so that the picture's coordinates stay within "
               "what TeX holds; the y axis's numbers add it back");
  }
  for (FigureCurve& c : curves) {
    error = sample(c.loaded, c.source.data, *c.data, *c.sampling);
    if (!error.empty()) return fail(error);
  }
  const std::vector<fit::FigureData> shown = shown_of(curves, offsets);
  fit::Goal goal = fit::derive_goal(o, shown.front());
  fit::FigureParts parts;
  fit::FigureBox box{goal.frame.width, goal.frame.height, 0, 0};
  fit::FramePlacement at;
  const Legend legend = legend_of(o, curves);
  if (!legend.error.empty()) return tool::usage_error("zarn-fit", legend.error);
  const figure::Style& style = goal.style;
  const figure::Rect legend_size = figure::legend_size(style, legend.entries);
  bool legend_outside =
      legend.shown && o.figure.legend_at == figure::LegendPlace::kOutside;
  figure::LegendPlace place = o.figure.legend_at;
  // An automatic smoothing that leaves no plan passing is raised and the
  // figure planned again (fit::LambdaSteps ends it).
  for (bool again = true; again;) {
    // A legend that no corner holds goes right of the frame, which then is
    // placed and the curves planned again in the width left.
    for (int round = 0; round < 2; ++round) {
      if (o.angle == 0.0) {
        fit::FrameRequest request;
        error = frame_request(o, goal, curves, offsets, request);
        if (!error.empty()) return fail(error);
        goal.frame.margins = {};
        at = frame_of(o, goal, request, shown, legend_outside, legend_size,
                      goal.frame, parts);
        goal.at = &at;
        box.x0 = at.x0;
        box.y0 = at.y0;
      }
      error = plan_curves(curves, o, shown, goal, parts);
      if (!error.empty()) return fail(error);
      if (!legend.shown || o.figure.legend_at != figure::LegendPlace::kAuto ||
          legend_outside) {
        break;
      }
      std::vector<const tex::Picture*> pictures;
      for (const FigureCurve& c : curves)
        pictures.push_back(&c.plan.placement.records);
      place = figure::free_corner(style, parts.frame, legend_size,
                                  fit::drawn_boxes(pictures, parts));
      if (place != figure::LegendPlace::kOutside) break;
      legend_outside = true;
    }
    again = raise_smoothing(curves, goal, error);
    if (!error.empty()) return fail(error);
  }
  for (const FigureCurve& c : curves) note_raising(c);
  if (goal.at == nullptr) {
    // A box of nothing drawn stands at the origin, as its line says.
    const tex::Box& drawn = curves[0].framed;
    box.x0 = (drawn.empty() ? 0 : drawn.x.lo) - goal.frame.margins.left;
    box.y0 = (drawn.empty() ? 0 : drawn.y.lo) - goal.frame.margins.bottom;
  }
  for (const std::string& warning : parts.warnings) {
    std::fprintf(stderr, "zarn-fit: %s\n", warning.c_str());
  }

  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> inputs;
  bool patterned = false;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const FigureCurve& c = curves[i];
    files.emplace_back(c.names.dat, c.loaded.point_file);
    files.emplace_back(c.names.tex, c.picture);
    files.emplace_back(c.names.replies, compose_replies(c.plan, c.names));
    const figure::LineStyle s = fit::curve_style(o.figure, i);
    patterned = patterned || figure::patterned(s);
    inputs.push_back(
        figure::styled_input(s, fit::curve_colour(o.figure, i), c.names.tex));
  }
  std::string after;
  if (legend.shown) {
    const figure::Rect at_box = fit::legend_box_of(parts, legend_size, place);
    if (at_box.y0 < static_cast<double>(box.y0)) {
      return fail(legend_too_tall(legend.entries.size(), legend_size,
                                  parts.frame.y1 - static_cast<double>(box.y0),
                                  goal.unitlength));
    }
    after = figure::legend_code(style, at_box, legend.entries);
  }
  const std::string figure = fit::compose_figure(
      goal.unitlength.text, box,
      (patterned ? figure::pattern_macros() : "") + fit::axes_text(parts),
      inputs, after + fit::points_text(parts));
  files.emplace_back(
      figure_names.figure,
      (o.figure.color ? std::string(figure::kColourComment) : "") + figure);
  std::vector<tool::FileText> texts;
  for (const auto& [name, text] : files) texts.push_back({name, text});
  if (!tool::write_files(texts, error)) return fail(error);
  return report(curves, goal, figure_names);
}
