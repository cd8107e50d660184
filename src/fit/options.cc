/*
 * Reads the whole command line into Options and splits it into curves. parse_options sets the
 * defaults, joins the option tables of this tool, the data reader and the figure, and hands each
 * option found to apply_option, which passes on what it does not know itself. Checks that involve
 * several options wait until the line is read. curve_sources afterwards gives one source for each
 * file and y column, and relies on the columns having been tried during parsing.
 */
#include "fit/options.h"

#include <getopt.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <vector>

#include "datafile/point_file.h"
#include "fit/detail/option_text.h"
#include "picture/format.h"
#include "tool/command_line.h"

namespace fit {
namespace {

using detail::quoted;

// Ids from 0x200 cannot collide with short options, whose ids are their characters, nor with the
// figure's ids from 0x300. apply_option depends on this, because it tells the options apart by id
// alone.
enum : int {
  kSize = 0x200,
  kUnitlength,
  kTolerance,
  kAngle,
  kOption,
  kMarkers,
  kPlain,
  kHelp,
  kVersion,
};

// Only this tool's own long options; parse_options appends the data and figure tables behind them.
// A new flag without a value also needs a row in kFlags, or its id falls through to the other
// parsers.
const ::option kLong[] = {
    {"size", required_argument, nullptr, kSize},
    {"unitlength", required_argument, nullptr, kUnitlength},
    {"tolerance", required_argument, nullptr, kTolerance},
    {"angle", required_argument, nullptr, kAngle},
    {"option", required_argument, nullptr, kOption},
    {"markers", no_argument, nullptr, kMarkers},
    {"plain", no_argument, nullptr, kPlain},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
};

// The options without a value: each sets its flag.
const std::pair<int, bool Options::*> kFlags[] = {
    {kMarkers, &Options::markers},
    {kPlain, &Options::plain},
    {kHelp, &Options::help},
    {kVersion, &Options::version},
};

// Takes one option; the empty string or what is wrong.
std::string apply_option(const tool::Found& f, Options& o) {
  const char* arg = f.value;
  long number = 0;
  switch (f.id) {
    case 'o':
      if (*arg == '\0') return "-o needs a name";
      o.name = arg;
      return "";
    case 'y': {
      // A list of columns, each taken as -y takes one; -y again adds more.
      const std::string list = arg;
      // "-y 2,3" adds two entries and a later "-y 4" a third. The loop ends at the piece with no
      // comma after it, so an empty piece is also handed to the parser rather than dropped.
      for (std::size_t at = 0;;) {
        const std::size_t comma = list.find(',', at);
        const std::string item = list.substr(
            at, comma == std::string::npos ? std::string::npos : comma - at);
        // The column is tried on a copy, so o.reading stays free of any y column and can serve as
        // the common base for each curve. Only the text is kept; curve_sources applies it again.
        datafile::DataOptions trial = o.reading;
        std::string error;
        if (datafile::take_data_option('y', item.c_str(), trial, error) ==
            datafile::OptionUse::kBad) {
          return error;
        }
        o.y_columns.push_back(item);
        if (comma == std::string::npos) return "";
        at = comma + 1;
      }
    }
    case kSize: {
      const std::string problem = parse_size(arg, o.size);
      if (!problem.empty()) return "--size " + quoted(arg) + ": " + problem;
      return "";
    }
    case kUnitlength:
      return detail::take_length(f.name, arg, o.unitlength);
    case kTolerance:
      return detail::take_length(f.name, arg, o.tolerance);
    case kAngle: {
      char* end = nullptr;
      const double a = std::strtod(arg, &end);
      // strtod stops at the first character it cannot use, so "30deg" leaves end at the d and is
      // refused. An empty argument needs its own test, as end would then point at the terminator
      // and the value would pass as 0. The negated range also refuses a value that is not a
      // number.
      if (*arg == '\0' || *end != '\0' || !(a >= -360.0 && a <= 360.0)) {
        return "--angle needs degrees from -360 to 360, not " + quoted(arg);
      }
      o.angle = a;
      return "";
    }
    case kOption:
      if (!tool::read_whole_number(arg, 0, picture::kMostSegments, number)) {
        return "--option needs 0, 1 or a number of segments up to " +
               std::to_string(picture::kMostSegments) + ", not " + quoted(arg);
      }
      o.option = static_cast<std::int32_t>(number);
      return "";
    // The remaining ids are tried in turn: a flag of this tool, a figure option, then a data
    // option. The order does not change the outcome as long as the ids differ.
    default: {
      for (const auto& [id, flag] : kFlags) {
        if (f.id == id) {
          o.*flag = true;
          return "";
        }
      }
      std::string error;
      // True means that the figure's parser knew the id, so its error is the answer even when
      // empty, and the data parser must not see the option.
      if (take_figure_option(f.id, arg, o.figure, error)) return error;
      datafile::take_data_option(f.id, arg, o.reading, error);
      return error;
    }
  }
}

// DATA without its directory's dots and its extension: "run.1/g.csv" ->
// "run.1/g".
std::string without_extension(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  // The dot counts only after the first character of the file's own name. In "run.1/g.csv" the
  // slash is at 5, base is 6 and the dot at 7, which leaves "run.1/g". "run.1/g" and ".data" come
  // back unchanged, and "g.tar.gz" loses only ".gz".
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  if (dot == std::string::npos || dot <= base) return path;
  return path.substr(0, dot);
}

}  // namespace

// Returns the usage error or the empty string. With help or version set it returns early, perhaps
// with no data file and unchecked options, so the caller must look at those two flags before using
// the rest of o.
std::string parse_options(int argc, const char* const argv[], Options& o) {
  // The defaults go in before the line is read, so an option given simply overwrites its own.
  o.unitlength = detail::length_of("0.25mm");
  o.tolerance = detail::length_of("0.25mm");
  parse_size("100x62mm", o.size);
  std::vector<std::string> operands;
  tool::CommandLine line;
  // The colon after o tells the parser that -o takes a value; the data reader's letters follow in
  // the same notation.
  line.short_options = std::string("o:") + datafile::kDataShortOptions;
  line.long_options.assign(std::begin(kLong), std::end(kLong));
  line.long_options.insert(
      line.long_options.end(), datafile::kDataLongOptions,
      datafile::kDataLongOptions + datafile::kDataLongOptionCount);
  line.long_options.insert(line.long_options.end(), std::begin(kFigureOptions),
                           std::end(kFigureOptions));
  line.words = {"unknown option '%a'", "option %o needs a value",
                "unknown option '%a'"};
  // Operands are only gathered here, since options after them may still change what is allowed.
  line.operand = [&](const std::string& arg) -> std::string {
    operands.push_back(arg);
    return "";
  };
  line.option = [&](tool::Found& f) -> std::string {
    const std::string problem = apply_option(f, o);
    // Stopping at once lets --help or --version work whatever follows it on the line, even with no
    // DATA.
    if (o.help || o.version) f.stop = true;
    return problem;
  };
  const std::string problem = tool::parse_command_line(argc, argv, line);
  if (!problem.empty()) return problem;
  if (o.help || o.version) return "";
  if (operands.empty()) return "no data file given";
  o.data = operands;
  std::size_t inputs = 0;  // standard input, which can be read once
  for (const std::string& data : o.data) {
    if (data.empty()) return "the data file's name is empty";
    if (data == "-") ++inputs;
    // Asked for each file, because one of its checks depends on whether the data are standard
    // input.
    const std::string figure = figure_error(o.figure, o.angle, o.reading, data);
    if (!figure.empty()) return figure;
  }
  // Comes after the loop on purpose: figure_error compares the ends as given, and a call for each
  // file would take the logarithm repeatedly.
  const std::string log = log_bounds(o.figure);
  if (!log.empty()) return log;
  // Must agree with the number of sources that curve_sources makes: 2 files with 3 columns give 6
  // curves, and without -y each file gives one, hence the 1.
  const std::size_t curves =
      o.data.size() * std::max<std::size_t>(1, o.y_columns.size());
  // Covers both ways of needing the input twice: "-" with -y 2,3, and "-" beside another operand,
  // even a second "-".
  if (inputs > 0 && curves > 1) {
    return "standard input can be read once, so it gives one curve only";
  }
  if (curves > 1 && o.angle != 0.0) {
    return "several curves share one level placement, so they need --angle "
           "0";
  }
  if (o.name.empty()) {
    if (o.data[0] == "-") return "data from standard input needs -o NAME";
    // The first file alone names the output, directory included, so the results land beside that
    // file.
    o.name = without_extension(o.data[0]);
  }
  return "";
}

// The curves go file by file, and by column within a file: a.csv and b.csv with -y 2,3 give a 2, a
// 3, b 2, b 3.
std::vector<CurveSource> curve_sources(const Options& o) {
  std::vector<CurveSource> curves;
  for (const std::string& data : o.data) {
    // Without -y the inner loop below has nothing to do, so this line gives the file its single
    // curve, read with the reader's default column.
    if (o.y_columns.empty()) curves.push_back({data, o.reading});
    for (const std::string& column : o.y_columns) {
      CurveSource c{data, o.reading};
      std::string unused;
      // The error is dropped because apply_option has already put this same text through the same
      // call and refused the line if it failed.
      datafile::take_data_option('y', column.c_str(), c.reading, unused);
      curves.push_back(c);
    }
  }
  return curves;
}

// The raw literals let \input stand with a single backslash, and the first is made a std::string
// so that + can join the data reader's help to it. The defaults are written out by hand: 100x62mm
// and 0.25mm must follow parse_options, 1.2mm and 10pt the constructor of FigureOptions, and 40pt
// the limit in figure_options.cc.
std::string usage() {
  return std::string(R"(Usage: zarn-fit [options] DATA...
Draws the curve of the data file DATA as a LaTeX picture in one run: it
chooses the multipliers and the shift that fit the picture to a size, and
the fewest segments that stay within a tolerance of the data, and writes
NAME.dat (the point file), NAME.tex (the picture file zarn writes for the
replies), NAME.replies (those replies: zarn < NAME.replies writes NAME.tex
again) and NAME-figure.tex (the figure to \input in a document). Several
data files, or -y A,B,..., draw several curves in one frame: NAME-1.dat,
NAME-1.tex, NAME-1.replies, NAME-2.dat, ... and one NAME-figure.tex.

Options:
  -o NAME          the files' name (default: the first DATA without its
                   extension)
  -y A,B,...       a curve for each y column, every file's (-y again adds)
)") + datafile::kDataOptionsHelp +
         R"(  --size WxH       the figure's size with a TeX unit (default 100x62mm)
  --unitlength LEN the picture's unit length (default 0.25mm)
  --angle A        rotate the curve by A degrees, counter-clockwise (-360
                   to 360, default 0)
  --tolerance LEN  the largest distance allowed both ways, from a data
                   point to the curve and from the curve to the curve
                   through the data (default 0.25mm)
  --option K       take plan K (0, 1 or a number of segments) instead of
                   searching; it is still checked
  --markers        draw zarn's discs at the segments' ends (default: the
                   marker records are written as comments)
  --plain          also refuse segments that plain LaTeX draws with too
                   few dots (without pict2e)
  --axes STYLE     box (default: a frame, ticks inside it, numbers left and
                   below), left (an x axis below and a y axis at the left,
                   ticks outward) or none (the bare picture); box and left
                   need --angle 0
  --xticks A,B,... the x ticks' values, or dates (default: round ones, 4 to
                   8; on an axis of dates at round places of the calendar)
  --yticks A,B,... the same for y
  --xlabel TEXT    the x axis's label, TeX as given (default: the header's
                   name of the x column, its special characters escaped)
  --ylabel TEXT    the same for y, set above the y axis
  --xmin X, --xmax X, --ymin Y, --ymax Y
                   the frame's ends (default: x the data's, y 5 % beyond
                   the data's); rows outside the x range are dropped, a y
                   range that cuts a curve is refused
  --title TEXT     a title above the frame, TeX as given
  --xlog, --ylog   log axes (base 10): the log10 values are taken as the
                   rows are read (before --max and --smooth); rows at or
                   below 0 are skipped with a note (refused with
                   --strict); ticks given by hand are values; not on dates
  --styles LIST    the curves' line styles in order, of solid, dashed,
                   dotted, thick and dashdot (default: that order)
  --color          colour the curves too (the document loads color or
                   xcolor)
  --legend A,B,... the legend's texts, TeX as given (default: the y
                   columns' header names, or the files' names); a legend
                   is drawn for several curves, or when given
  --legend-at AT   ne, nw, se, sw, outside (right of the frame) or none
                   (default: the first corner that covers no curve)
  --show-points    draw each data row as a small open circle
  --mark-size LEN  the circles' diameter (default 1.2mm, at most 40pt)
  --font-size LEN  the document's font size, which the numbers and labels
                   are given room for (default 10pt)
  --help           show this help and exit
  --version        show the version and exit

More than 2001 rows are kept as --max 2001 keeps them, unless --smooth or
--max is given.

Exit status: 0 when the plan meets every condition, 1 when none does (the
best plan found is written), 2 for bad usage or a file that cannot be read
or written.
)";
}

}  // namespace fit
