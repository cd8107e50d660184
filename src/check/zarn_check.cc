// zarn-check: is a picture file of zarn's right, and where does it go.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "check/options.h"
#include "check/replies.h"
#include "check/report.h"
#include "check/run_settings.h"
#include "figure/figure_check.h"
#include "measure/data_points.h"
#include "tex/picture_file.h"
#include "textio/failure.h"
#include "textio/files.h"
#include "textio/units.h"
#include "tool/command_line.h"
#include "tool/out_of_memory.h"
#include "tool/read_file.h"
#include "tool/version.h"
#include "tool/write_file.h"

namespace {

constexpr int kBadInput = 2;

// The file that zarn's reads are reading, and what it is.
const char* reading_name = "";
const char* reading_kind = "";

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "zarn-check: %s\n", message.c_str());
  std::exit(kBadInput);
}

// After zarn's own failure report on a value of the point or replies file.
[[noreturn]] void file_unreadable() {
  std::fprintf(stderr,
               "zarn-check: %s: zarn cannot read this %s file (its report is "
               "above)\n",
               reading_name, reading_kind);
  std::exit(kBadInput);
}

// zarn's reads end a run through its failure report; here the report is
// followed by a line of ours and the status of unreadable input.
void read_as_zarn(const std::string& name, const char* kind) {
  textio::connect_console();
  reading_name = name.c_str();
  reading_kind = kind;
  textio::set_abnormal_end_hook(file_unreadable);
}

// The most of a picture file or a figure that is read: far more than any
// that zarn or zarn-fit writes (2000 segments and their markers take
// 0.3 MB), so that a file without end (/dev/zero, a sparse file of
// terabytes) ends the run instead of filling the memory.
constexpr std::size_t kMostBytes = std::size_t{64} << 20;

// The whole file, a `kind` such as "picture file of zarn's"; ends the run
// when it cannot be read or is larger than any of that kind.
std::string read_file(const std::string& name, const char* kind) {
  std::string text;
  const int number = tool::read_file(name, text, kMostBytes);
  if (number == EFBIG) {
    fail(name + ": not a " + kind + ": larger than 64 MiB");
  } else if (number != 0) {
    fail(name + ": " + std::strerror(number));
  }
  return text;
}

// \put lines of the placed data points, for drawing them over the picture.
std::string put_lines(const std::vector<measure::Point>& placed) {
  std::string text;
  for (const measure::Point& p : placed) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    text += "\\put(" + tool::format_number(p.x, 3, true) + "," +
            tool::format_number(p.y, 3, true) + "){\\circle{1.6}}\n";
  }
  return text;
}

// What is checked and how, from the options.
check::Request request_of(const check::Options& o) {
  check::Request r;
  r.name = o.picture;
  r.tex = o.tex;
  r.unitlength = o.unitlength;
  r.pict2e = o.pict2e;
  r.thick = o.thick;
  r.qbeziermax = o.qbeziermax;
  return r;
}

// The point file of the run read into `data` and placed as the picture's
// settings place it (and with --put-points written out); ends the run
// when a file cannot be read or written.
void take_points(const check::Options& o, const std::string& points,
                 const check::Replies* replies, const tex::Picture& picture,
                 measure::PointSet& data, check::Request& r) {
  picture::Settings settings;
  const std::string missing =
      check::resolve_placement(o, replies, picture, settings, r.placement);
  if (!missing.empty()) {
    fail(o.picture + ":" + std::to_string(picture.settings_line) + ": " +
         missing);
  }
  read_as_zarn(points, "point");
  const std::string problem = measure::read_point_file(reading_name, data);
  if (!problem.empty()) fail(points + ": " + problem);
  r.points = true;
  r.points_name = points;
  r.data = &data;
  r.placed = measure::place_points(data, settings);
  r.settings = settings;
  std::string problem_writing;
  if (!o.put_points.empty() &&
      !tool::write_file(o.put_points, put_lines(r.placed), problem_writing)) {
    fail(problem_writing);
  }
}

// --figure: the figure checked as zarn-fit writes it, what it is printed
// and with --put-figure its local copy written; the exit status.
int check_figure_file(const check::Options& o) {
  figure::CheckedFigure f;
  figure::FigureFault fault;
  if (!figure::check_figure(read_file(o.picture, "figure of zarn-fit's"), f,
                            fault)) {
    fail(o.picture + ":" + std::to_string(fault.line) +
         ": not a figure of zarn-fit's: " + fault.reason);
  }
  std::string problem;
  if (!o.put_figure.empty() &&
      !tool::write_file(o.put_figure, f.local_text, problem)) {
    fail(problem);
  }
  std::string text = "figure of zarn-fit's: \\begin{picture}(" +
                     std::to_string(f.width) + "," + std::to_string(f.height) +
                     ")(" + std::to_string(f.x0) + "," + std::to_string(f.y0) +
                     ") at \\unitlength " + f.unitlength.text + "\n";
  for (const std::string& picture : f.pictures) {
    text += "picture: " + picture + "\n";
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    fail(std::string("standard output: ") + std::strerror(errno));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  tool::end_on_out_of_memory("zarn-check");
  check::Options o;
  const std::string usage = check::parse_options(argc, argv, o);
  if (!usage.empty()) return tool::usage_error("zarn-check", usage);
  if (o.help) {
    std::fputs(check::kUsage, stdout);
    return 0;
  }
  if (o.version) {
    tool::print_version("zarn-check", ZARN_VERSION);
    return 0;
  }
  if (o.figure) return check_figure_file(o);

  tex::Picture picture;
  tex::ReadError error;
  const std::string text = read_file(o.picture, "picture file of zarn's");
  if (!tex::read_picture(text, picture, error)) {
    fail(o.picture + ":" + std::to_string(error.line) +
         ": not a picture file of zarn's: " + error.reason);
  }
  // The copy is the text just read, so that what is typeset from it is
  // what was checked, whatever happens to the file meanwhile.
  std::string problem_writing;
  if (!o.put_picture.empty() &&
      !tool::write_file(o.put_picture, text, problem_writing)) {
    fail(problem_writing);
  }

  check::Request r = request_of(o);
  check::Replies replies;
  if (!o.replies.empty()) {
    read_as_zarn(o.replies, "replies");
    const std::string problem = check::read_replies(reading_name, replies);
    if (!problem.empty()) fail(o.replies + ": " + problem);
    r.plan = {true, replies.iopt};
  }
  auto data = std::make_unique<measure::PointSet>();
  const std::string points = o.points.empty() ? replies.points : o.points;
  if (!points.empty()) {
    take_points(o, points, o.replies.empty() ? nullptr : &replies, picture,
                *data, r);
  }

  const check::Report report = check::check_picture(picture, r);
  std::fwrite(report.text.data(), 1, report.text.size(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    fail(std::string("standard output: ") + std::strerror(errno));
  }
  return report.warned ? 1 : 0;
}
