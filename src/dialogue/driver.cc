#include "dialogue/driver.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "curve/spline.h"
#include "dialogue/drawing.h"
#include "dialogue/marker_file.h"
#include "dialogue/points.h"
#include "dialogue/start_stamp.h"
#include "picture/format.h"
#include "picture/placement.h"
#include "picture/wrpic.h"
#include "textio/failure.h"
#include "textio/files.h"
#include "textio/free_form.h"
#include "textio/line_read.h"
#include "textio/units.h"
#include "textio/write.h"
#include "tool/same_file.h"

namespace dialogue {
namespace {

using textio::kStdin;
using textio::kStdout;

using picture::kNameLength;

const textio::Layout kBanner(
    "('Zarn 1.2: ','Convert x-y curve to LaTeX qbeziers.',/,"
    "'Quadratic Bezier curves through sampled points, for picture code.')");
const textio::Layout kText("(a)");
const textio::Layout kInputPrompt("('Enter input filename:  ',$)");
const textio::Layout kOutputPrompt("('Enter output filename: ',$)");
const textio::Layout kMenu(
    "('Options:',/,'   0 = Inflection and extremum points',/,"
    "'   1 = Option 0 plus zero crossings',/,'   n = Number of qbeziers',/,"
    "'Select option: ',$)");
const textio::Layout kMultipliersPrompt(
    "('Enter x and y multipliers to convert to LaTeX units: ',$)");
const textio::Layout kAnglePrompt(
    "('Enter rotation angle in degrees (+ccw): ',$)");
const textio::Layout kShiftPrompt(
    "('Enter horizontal shift in LaTeX units: ',$)");
const textio::Layout kSplineError("('Spline error',I2,', ',A)");

using picture::kMostSegments;

// A file name as the user gives it: the whole reply line without its
// trailing blanks. Of a line longer than any path only the start is kept,
// which is then too long to name a file as well.
struct FileName {
  char text[textio::Unit::kNameSize];
  std::size_t length = 0;
  std::string_view view() const { return {text, length}; }
};

// Everything the run holds, created once at full capacity.
struct Run {
  FileName input;
  FileName output;
  char inpfil[kNameLength];  // the input name's first 30 characters, filled
                             // with blanks, as the picture file shows it
  StartStamp stamp;
  std::int32_t npts = 0;
  double x[curve::nmax];
  double y[curve::nmax];
  std::int32_t iopt = 0;
  picture::Settings settings;
  picture::Rotation rotation;
  Sampling sampling;
  Drawing drawing;
};

// Reads a file name from the console. The console's end fails the read as
// in a line read of a 30-character name: only when it comes within the first
// 30 characters.
void read_name(FileName& name) {
  name.length =
      textio::read_whole_line(kStdin, name.text, sizeof name.text, kNameLength);
}

// True when both units are connected to one file, whatever the names.
bool same_file(int a, int b) {
  return tool::same_file(textio::unit(a).fd(), textio::unit(b).fd());
}

void open_input_file(Run& run) {
  for (;;) {
    textio::write(kStdout, kInputPrompt);
    read_name(run.input);
    if (run.input.length > 0 && textio::open_input(run.input.view()) == 0) {
      break;
    }
    textio::write(kStdout, kText, "File not found.");
  }
  std::memset(run.inpfil, ' ', kNameLength);
  std::memcpy(run.inpfil, run.input.text,
              std::min(run.input.length, kNameLength));
}

// Opens the output file; false when it names the input file.
bool open_output_file(const Run& run) {
  if (run.output.length == 0) {
    textio::fail_open(textio::kOutput, "", textio::kNullFileName);
  }
  int err = textio::open_output(textio::kOutput, run.output.view(), false);
  if (err != 0) textio::fail_open(textio::kOutput, run.output.view(), err);
  if (same_file(textio::kOutput, textio::kInput)) {
    textio::unit(textio::kOutput).close();  // nothing was written to it
    return false;
  }
  return true;
}

void open_files(Run& run) {
  open_input_file(run);
  for (;;) {
    textio::write(kStdout, kOutputPrompt);
    read_name(run.output);
    if (run.output.view() != run.input.view() && open_output_file(run)) break;
    textio::write(kStdout, kText, "Filename must be different.");
  }
  open_marker_file();
}

void ask_settings(Run& run) {
  do {
    textio::write(kStdout, kMenu);
    run.iopt = -1;  // a reply without a value gets the menu again
    textio::read(kStdin, run.iopt);
  } while (run.iopt < 0 || run.iopt > kMostSegments);

  picture::Settings& s = run.settings;
  s.xmult = 0.0;
  s.ymult = 0.0;
  textio::write(kStdout, kMultipliersPrompt);
  textio::read(kStdin, s.xmult, s.ymult);

  s.angle = 0.0;
  do {
    textio::write(kStdout, kAnglePrompt);
    textio::read(kStdin, s.angle);
  } while (s.angle < -360.0 || s.angle > 360.0);
  run.rotation = picture::setrot(s.angle);

  s.shift = 0.0;
  textio::write(kStdout, kShiftPrompt);
  textio::read(kStdin, s.shift);
}

// Lends the marker file the memory of what the picture no longer needs once
// the curve is cut, and every page of which is in use: the points, the
// spline's work array, and the slopes and second derivatives at the break
// points. Its records wait there for the picture's end, instead of in
// pages of their own.
void lend_to_markers(Run& run) {
  double* const spent[] = {run.x, run.y, run.drawing.breaks.spg,
                           run.drawing.breaks.sppg};
  textio::Unit& markers = textio::unit(textio::kMarker);
  for (double* a : spent) {
    markers.hold_in(reinterpret_cast<char*>(a), sizeof run.x);
  }
  markers.hold_in(reinterpret_cast<char*>(run.sampling.w),
                  sizeof run.sampling.w);
}

// Samples, cuts and writes the curve; false after a spline error.
bool draw(Run& run) {
  const int ierr =
      draw_once(run.x, run.y, run.npts, run.iopt, run.sampling, run.drawing);
  if (ierr > 0) {
    textio::write(kStdout, kSplineError, std::int32_t{ierr},
                  std::string_view(curve::errmsg[ierr], 40));
    return false;
  }
  lend_to_markers(run);
  write_picture(run.drawing, run.inpfil, run.stamp, run.settings, run.rotation);
  textio::write(kStdout, kText, "Done.");
  return true;
}

int end_run() {
  textio::close_all(true);
  return 0;
}

}  // namespace

// The point file is read into the control points' arrays, whose pages the
// curve fills later, rather than into pages of the unit's own.
bool read_points_into_spare(Run& run) {
  static_assert(
      offsetof(Drawing, by) == offsetof(Drawing, bx) + sizeof(Drawing::bx),
      "the control points' arrays lie together");
  textio::Unit& input = textio::unit(textio::kInput);
  input.read_in(reinterpret_cast<char*>(run.drawing.bx),
                sizeof run.drawing.bx + sizeof run.drawing.by);
  const bool read = read_points(run.npts, run.x, run.y);
  input.read_in_own();
  return read;
}

int run() {
  static Run run;
  textio::write(kStdout, kBanner);
  run.stamp = read_clock();
  open_files(run);
  if (!read_points_into_spare(run)) return end_run();
  ask_settings(run);
  draw(run);
  return end_run();
}

}  // namespace dialogue
