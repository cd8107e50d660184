/*
 * Turns the arguments of zarn-check into an Options, or into one line of text that says what is
 * wrong. parse_options resets the Options and hands two callbacks to the shared command-line
 * reader: one stores the single picture file, the other sends an option to take_option by its id.
 * The helpers below take_option read numbers, lengths and file names, and return "" for success, a
 * convention that holds throughout. Once the arguments are read, conflict judges the combination,
 * which needs the finished Options because options may come in any order.
 */
#include "check/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "tool/command_line.h"

namespace check {
namespace {

// A finite decimal number that is the whole of `text`.
bool read_number(const std::string& text, double& value) {
  // Without this test an empty text would pass as 0: strtod stops at once on the closing '\0', and
  // no forbidden character is found.
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  // Plain decimals only: strtod would also take hex, inf and nan.
  return *end == '\0' && std::isfinite(value) &&
         text.find_first_not_of("0123456789+-.eE") == std::string::npos;
}

// These ids join the table in long_options to the switch in take_option. An id added here without
// its own case there would be read as --shift, which the default branch serves.
enum Id {
  kHelp,
  kVersion,
  kThick,
  kPict2e,
  kUnitlength,
  kQbeziermax,
  kPoints,
  kReplies,
  kPutPoints,
  kMult,
  kAngle,
  kShift,
  kFigure,
  kPutFigure,
  kPutPicture
};

// --mult is declared with one required argument although it takes two; take_mult fetches the
// second itself.
std::vector<::option> long_options() {
  return {{"help", no_argument, nullptr, kHelp},
          {"version", no_argument, nullptr, kVersion},
          {"thick", no_argument, nullptr, kThick},
          {"pict2e", no_argument, nullptr, kPict2e},
          {"unitlength", required_argument, nullptr, kUnitlength},
          {"qbeziermax", required_argument, nullptr, kQbeziermax},
          {"points", required_argument, nullptr, kPoints},
          {"replies", required_argument, nullptr, kReplies},
          {"put-points", required_argument, nullptr, kPutPoints},
          {"mult", required_argument, nullptr, kMult},
          {"angle", required_argument, nullptr, kAngle},
          {"shift", required_argument, nullptr, kShift},
          {"figure", no_argument, nullptr, kFigure},
          {"put-figure", required_argument, nullptr, kPutFigure},
          {"put-picture", required_argument, nullptr, kPutPicture}};
}

// A number of --mult, --angle or --shift (called `name`), as given and as
// read; "" or what is wrong.
std::string given(const std::string& name, const std::string& text, Given& g) {
  // The text is stored before it is read, so a failed number leaves g.text set but g.given false.
  // conflict looks at g.given alone.
  g.text = text;
  if (!read_number(g.text, g.value)) return name + ": not a number: " + g.text;
  g.given = true;
  return "";
}

// Digits must run to the end of the text: "1e3" stops at the e and is refused, and so is "0",
// which lies below the range. Unlike read_number, strtoll's leading blanks and plus sign pass, so
// "+7" gives 7. The upper bound is the largest signed 32-bit number.
std::string take_qbeziermax(const std::string& text, Options& o) {
  char* end = nullptr;
  errno = 0;
  const long long n = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno != 0 || n < 1 || n > 2147483647) {
    return "--qbeziermax: not a whole number from 1 to 2147483647: " + text;
  }
  o.qbeziermax = n;
  return "";
}

// The file name that the option `f` gives, into `name`; "" or, for an
// empty name, what is wrong.
std::string take_file_name(const tool::Found& f, std::string& name) {
  // An empty name has to be refused here, because an empty string in Options means that the option
  // was not given, and conflict would take it so.
  name = f.value;
  return name.empty() ? f.name + " needs a file name" : "";
}

// --mult X Y: its own value and the argument after it.
std::string take_mult(tool::Found& f, Options& o) {
  if (f.attached) return "--mult takes two values: --mult X Y";
  std::string y;
  // X is checked before the next argument is taken, so a bad X is reported even where Y is missing
  // too. ymult is touched only after both steps succeed.
  std::string problem = given(f.name, f.value, o.xmult);
  if (problem.empty() && !f.take_next(y)) return "--mult needs a value";
  if (problem.empty()) problem = given(f.name, y, o.ymult);
  return problem;
}

// The option found, into o; "" or what is wrong with its value.
std::string take_option(tool::Found& f, Options& o) {
  // Each case overwrites its field, so when an option is repeated the later value replaces the
  // earlier one.
  switch (f.id) {
    case kHelp:
      o.help = true;
      return "";
    case kVersion:
      o.version = true;
      return "";
    case kThick:
      o.thick = true;
      return "";
    case kPict2e:
      o.pict2e = true;
      return "";
    // o.tex becomes true only after the length has been read. It is the sign that --unitlength was
    // given, which conflict tests instead of looking into the length.
    case kUnitlength: {
      const std::string text = f.value;
      const std::string problem = tex::parse_length(text, o.unitlength);
      if (!problem.empty()) return "--unitlength " + text + ": " + problem;
      o.tex = true;
      return "";
    }
    case kQbeziermax:
      return take_qbeziermax(f.value, o);
    case kPoints:
      return take_file_name(f, o.points);
    case kReplies:
      return take_file_name(f, o.replies);
    case kPutPoints:
      return take_file_name(f, o.put_points);
    case kFigure:
      o.figure = true;
      return "";
    case kPutFigure:
      return take_file_name(f, o.put_figure);
    case kPutPicture:
      return take_file_name(f, o.put_picture);
    case kMult:
      return take_mult(f, o);
    case kAngle:
      return given(f.name, f.value, o.angle);
    default:
      return given(f.name, f.value, o.shift);
  }
}

// What the options read say together that none says alone; "" when they
// agree.
std::string conflict(const Options& o) {
  // The first disagreement found is the one returned, so the order of the tests decides the
  // message. The missing file comes first, whatever else is wrong.
  if (o.picture.empty()) {
    return o.figure ? "no figure file named" : "no picture file named";
  }
  if (!o.figure && !o.put_figure.empty()) return "--put-figure needs --figure";
  // A figure is checked alone, so one option of the picture check is enough to refuse. The chain
  // names the first it meets: --figure with --points and --thick complains of --thick. An option
  // added for pictures needs its place in this chain, or --figure would accept it silently.
  if (o.figure) {
    const char* other = o.tex                    ? "--unitlength"
                        : o.pict2e               ? "--pict2e"
                        : o.thick                ? "--thick"
                        : o.qbeziermax != 500    ? "--qbeziermax"
                        : !o.points.empty()      ? "--points"
                        : !o.replies.empty()     ? "--replies"
                        : !o.put_points.empty()  ? "--put-points"
                        : !o.put_picture.empty() ? "--put-picture"
                        : o.xmult.given          ? "--mult"
                        : o.angle.given          ? "--angle"
                        : o.shift.given          ? "--shift"
                                                 : nullptr;
    if (other) {
      return std::string("--figure checks the figure alone: ") + other +
             " belongs to a picture file's check";
    }
    return "";
  }
  // The value 500, the default in Options, counts as not given: --qbeziermax 500 passes without
  // --unitlength, while 400 does not.
  if (!o.tex && (o.pict2e || o.thick || o.qbeziermax != 500)) {
    return std::string(o.pict2e  ? "--pict2e"
                       : o.thick ? "--thick"
                                 : "--qbeziermax") +
           " needs --unitlength";
  }
  // Here pict2e implies that --unitlength was given, since the test above has returned otherwise.
  if (o.pict2e && o.qbeziermax != 500) {
    return "--qbeziermax is plain LaTeX's: pict2e draws every curve whole";
  }
  // Either source of data points will do, --points or --replies. --put-picture is not in the
  // chain, because it writes the picture file and needs no points.
  if (o.points.empty() && o.replies.empty()) {
    const char* alone = !o.put_points.empty() ? "--put-points"
                        : o.xmult.given       ? "--mult"
                        : o.angle.given       ? "--angle"
                        : o.shift.given       ? "--shift"
                                              : nullptr;
    if (alone) return std::string(alone) + " needs --points or --replies";
  }
  return "";
}

}  // namespace

// A const pointer at namespace scope would be local to its source file; the extern declaration in
// options.h, included above, gives it external linkage. The options listed here and the default
// 500 are repeated by hand from long_options and Options, so a change there must be made here too.
const char* const kUsage =
    "Usage: zarn-check [options] PICTURE\n"
    "       zarn-check --figure [--put-figure FILE] FIGURE\n"
    "Checks a picture file that zarn wrote. Prints the box that holds it,\n"
    "ready to paste as \\begin{picture}(w,h)(x0,y0); with --unitlength, what\n"
    "stops plain LaTeX or spoils its drawing, and the picture's size; the\n"
    "segments that spike and the stretches drawn twice; with --points, the\n"
    "largest distance from the data to the drawn curves and from the drawn\n"
    "curves to the curve through the data. Warnings name the picture file's\n"
    "line. With --figure, checks that a figure holds exactly what zarn-fit\n"
    "writes and prints its box, unit length and the picture files it\n"
    "inputs.\n"
    "\n"
    "Options:\n"
    "  --unitlength LEN   check against plain LaTeX at this \\unitlength\n"
    "                     (pt, mm, cm, in, bp, pc, dd, cc or sp)\n"
    "  --thick            with --unitlength: lines drawn \\thicklines\n"
    "  --qbeziermax N     with --unitlength: plain LaTeX's \\qbeziermax "
    "(500)\n"
    "  --pict2e           with --unitlength: as LaTeX draws with the pict2e\n"
    "                     package (curves whole, discs to size)\n"
    "  --points POINTS    the point file of the run: the largest distances\n"
    "  --replies FILE     the replies of the run (zarn < FILE): its point\n"
    "                     file, option and exact placement\n"
    "  --mult X Y         with --points: the run's multipliers, where the\n"
    "                     settings comment's two decimals are not all\n"
    "  --angle A          with --points: the run's rotation angle\n"
    "  --shift S          with --points: the run's horizontal shift\n"
    "  --put-points FILE  with --points: write the placed data points to\n"
    "                     FILE as \\put(x,y){\\circle{1.6}} lines\n"
    "  --put-picture FILE write the picture file as read to FILE, for a copy\n"
    "                     typeset as it was checked\n"
    "  --figure           FIGURE is a figure of zarn-fit's (NAME-figure.tex)\n"
    "  --put-figure FILE  with --figure: write the figure as checked to FILE,\n"
    "                     its K-th \\input naming ./picture-K.tex\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "Exit status: 0 when nothing was warned, 1 when a warning was printed,\n"
    "2 on bad usage, or a file that cannot be read or written or is not\n"
    "zarn's.\n";

// The callbacks hold o by reference and write straight into it, so after a failure o may be partly
// filled and only the returned text counts.
std::string parse_options(int argc, const char* const argv[], Options& o) {
  o = Options();
  tool::CommandLine line;
  line.long_options = long_options();
  line.words = {"unknown option %o", "%o needs a value", "%o takes no value"};
  // An empty o.picture means that no file has been named yet, so a second name is refused with
  // both quoted. An empty argument leaves it empty, and alone it ends in conflict's "no picture
  // file named".
  line.operand = [&](const std::string& arg) -> std::string {
    if (!o.picture.empty()) {
      return "one picture file at a time: " + o.picture + " and " + arg;
    }
    o.picture = arg;
    return "";
  };
  line.option = [&](tool::Found& f) { return take_option(f, o); };
  const std::string problem = tool::parse_command_line(argc, argv, line);
  if (!problem.empty()) return problem;
  // --help and --version skip conflict, so they work without a picture file. A problem in reading
  // the arguments still goes first.
  if (o.help || o.version) return "";
  return conflict(o);
}

}  // namespace check
