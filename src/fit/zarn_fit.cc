// zarn-fit: from a data file to a finished picture in one run.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "datafile/load.h"
#include "datafile/point_file.h"
#include "dialogue/drawing.h"
#include "fit/axes_figure.h"
#include "fit/figure.h"
#include "fit/goal.h"
#include "fit/options.h"
#include "fit/picture_text.h"
#include "fit/point_values.h"
#include "fit/search.h"
#include "fit/summary.h"
#include "tex/box.h"
#include "tex/picture_file.h"
#include "textio/chars.h"
#include "textio/files.h"
#include "tool/command_line.h"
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
  const std::size_t slash = name.rfind('/');
  const std::string base =
      slash == std::string::npos ? name : name.substr(slash + 1);
  bool plain = !name.empty() && name[0] != '-' && base[0] != '-';
  for (char c : name) {
    plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                      textio::is_digit(c) || std::strchr("._+/-", c));
  }
  if (!plain) {
    return quoted +
           " holds characters that TeX or a shell would take apart; give -o "
           "NAME of letters, digits and ._+-/";
  }
  if (base.empty()) {
    return quoted + " ends in '/', which leaves the files no name; give -o " +
           name + "NAME";
  }
  if (base[0] == '.') {
    return quoted + " would make hidden files (" + base + ".dat, " + base +
           ".tex, ...); give -o NAME whose last part starts with a letter, "
           "a digit, _ or +";
  }
  return "";
}

std::string replies(const fit::Plan& plan, const fit::Names& n) {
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

// The output file, if any, that is the data file itself.
const std::string* replaced_data(const fit::Options& o,
                                 const fit::Names& names) {
  for (const std::string* out :
       {&names.dat, &names.tex, &names.replies, &names.figure}) {
    if (o.data != "-" && tool::same_file(o.data, *out)) return out;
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

// Reads the data file (its notes go to standard error); false with the
// message in `error` when it does not read.
bool load(const fit::Options& o, Loaded& l, std::string& error) {
  datafile::DataOptions data_options = o.reading;
  if (data_options.max == 0 && !data_options.smooth) {
    data_options.max = datafile::nmax;
  }
  l.set = datafile::load_points(o.data, data_options);
  if (!l.set.done) {
    error = l.set.error;
    return false;
  }
  for (const std::string& note : l.set.notes) {
    std::fprintf(stderr, "zarn-fit: %s\n", note.c_str());
  }
  l.point_file = datafile::point_file(l.set.x, l.set.y);
  // The rows the figure shows: the point file's, or with --smooth the rows
  // before smoothing, kept as --max keeps them.
  if (o.figure.show_points && l.set.smoothed) {
    datafile::DataOptions unsmoothed = data_options;
    unsmoothed.smooth = false;
    if (unsmoothed.max == 0) unsmoothed.max = datafile::nmax;
    l.rows = datafile::load_points(o.data, unsmoothed);
    if (!l.rows.done) {
      error = l.rows.error;
      return false;
    }
    l.own_rows = true;
  }
  return true;
}

// The point file read back and sampled as zarn samples it; "" when both
// went well, else the message.
std::string sample(const Loaded& l, const std::string& data_name,
                   fit::Data& data, dialogue::Sampling& sampling) {
  if (!fit::point_values(l.point_file, data.points)) {
    return "the point file of " + data_name + " does not read back";
  }
  if (const int ierr = dialogue::sample(data.points.x, data.points.y,
                                        data.points.npts, sampling)) {
    return std::string("spline error: ") + curve::errmsg[ierr];
  }
  return "";
}

// The plan chosen and what its figure draws besides the picture.
struct Chosen {
  fit::Plan plan;
  fit::FigureParts parts;
};

// The plan chosen; goal's margins grow to the room the axes take.
Chosen search(const dialogue::Sampling& sampling, const fit::Data& data,
              const fit::FigureOptions& figure,
              const fit::FigureData& figure_data, fit::Goal& goal) {
  int plans = 0;
  Chosen c;
  c.plan = fit::choose_plan(sampling, data, goal, plans);
  c.parts =
      fit::figure_parts(figure, goal.unitlength, c.plan.placement, figure_data);
  // The room the axes take follows the ticks of the curve as drawn: the
  // search again when it needs more than the data's ranges gave.
  for (int round = 0; round < 3; ++round) {
    const fit::Margins need =
        fit::figure_margins(c.parts, c.plan.placement.box);
    if (fit::holds(goal.frame.margins, need)) break;
    goal.frame.margins = fit::widest(goal.frame.margins, need);
    c.plan = fit::choose_plan(sampling, data, goal, plans);
    c.parts = fit::figure_parts(figure, goal.unitlength, c.plan.placement,
                                figure_data);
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
  plan.verdict =
      fit::judge(*plan.drawing, plan.placement, data, goal.conditions, true);
  plan.verdict.fits = plan.placement.fits;
  return "";
}

// The summary on standard output and the message of a plan that fails;
// the exit status.
int report(const fit::Plan& plan, const fit::Goal& goal,
           const datafile::DataSet& set, const fit::Names& names,
           const measure::PointSet& points) {
  const std::string s = fit::summarize(plan, goal, set, names);
  std::fwrite(s.data(), 1, s.size(), stdout);
  if (std::fflush(stdout) != 0) return fail("cannot write standard output");
  const std::string why =
      fit::explain_failure(plan, goal, fit::count_turns(points), points.npts);
  if (why.empty()) return kMet;
  std::fprintf(stderr, "zarn-fit: %s\n", why.c_str());
  return kNotMet;
}

}  // namespace

int main(int argc, char** argv) {
  fit::Options o;
  const std::string problem = fit::parse_options(argc, argv, o);
  if (!problem.empty()) return tool::usage_error("zarn-fit", problem);
  if (answer_help_or_version(o)) return kMet;
  const std::string bad_name = name_error(o.name);
  if (!bad_name.empty()) return tool::usage_error("zarn-fit", bad_name);
  const fit::Names names = fit::names_of(o.name);
  if (const std::string* out = replaced_data(o, names)) {
    return fail(*out + " would replace the data file; give -o NAME");
  }
  textio::connect_console();

  Loaded loaded;
  std::string error;
  if (!load(o, loaded, error)) return fail(error);
  const datafile::DataSet& shown = loaded.shown();
  const fit::FigureData figure_data{&shown.x, &shown.y, loaded.set.x_name,
                                    loaded.set.y_name};
  auto data = std::make_unique<fit::Data>();
  auto sampling = std::make_unique<dialogue::Sampling>();
  error = sample(loaded, o.data, *data, *sampling);
  if (!error.empty()) return fail(error);

  fit::Goal goal = fit::derive_goal(o, figure_data);
  Chosen chosen = search(*sampling, *data, o.figure, figure_data, goal);
  fit::Plan& plan = chosen.plan;
  std::string picture;
  if (!fit::picture_text(*plan.drawing, plan.placement, names.dat, o.markers,
                         picture, error)) {
    return fail(error);
  }
  error = recheck(picture, *data, goal, plan);
  if (!error.empty()) return fail(error);
  const fit::FigureParts& parts = chosen.parts;
  for (const std::string& warning : parts.warnings) {
    std::fprintf(stderr, "zarn-fit: %s\n", warning.c_str());
  }

  const std::string files[4][2] = {
      {names.dat, loaded.point_file},
      {names.tex, picture},
      {names.replies, replies(plan, names)},
      {names.figure,
       fit::compose_figure(goal.unitlength.text, names.tex, goal.frame,
                           plan.placement.box, fit::axes_text(parts),
                           fit::points_text(parts))}};
  for (const auto& file : files) {
    if (!tool::write_file(file[0], file[1], error)) return fail(error);
  }
  return report(plan, goal, loaded.set, names, data->points);
}
