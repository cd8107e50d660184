// The options of zarn-fit that shape the figure around the picture: axes,
// ticks, labels, data points and the font they are measured at.
#pragma once

#include <getopt.h>

#include <string>
#include <vector>

#include "datafile/options.h"
#include "figure/axes.h"
#include "figure/legend.h"
#include "figure/line_styles.h"
#include "fit/data_frame.h"
#include "tex/length.h"

namespace fit {

struct FigureOptions {
  figure::AxesStyle axes = figure::AxesStyle::kBox;  // --axes
  bool xticks_given = false, yticks_given = false;
  std::vector<double> xticks, yticks;  // --xticks, --yticks
  bool xlabel_given = false, ylabel_given = false;
  std::string xlabel, ylabel;       // --xlabel, --ylabel: TeX as given
  bool show_points = false;         // --show-points
  tex::Length mark_size;            // --mark-size, default 1.2mm
  tex::Length font_size;            // --font-size, default 10pt
  bool xlog = false, ylog = false;  // --xlog, --ylog: log10 axes
  // --xmin, --xmax, --ymin, --ymax, in the figure's units: the log10 of
  // the value given on a log axis.
  Bound xmin, xmax, ymin, ymax;
  std::string title;  // --title: TeX as given; empty for none
  std::vector<figure::LineStyle> styles;  // --styles; empty: the default
  bool color = false;                     // --color
  bool legend_given = false;
  std::vector<std::string> legend;  // --legend A,B,...: TeX as given
  figure::LegendPlace legend_at = figure::LegendPlace::kAuto;  // --legend-at
  FigureOptions();
};

/// The long options above, for getopt_long's table, each with its id.
extern const ::option kFigureOptions[19];

/// Takes the option of id `id` with its argument when it is one of
/// kFigureOptions; false for another id. A value it cannot take leaves the
/// usage error in `error`: "--axes needs box, left or none, not 'up'".
bool take_figure_option(int id, const char* arg, FigureOptions& f,
                        std::string& error);

/// The usage error of axes, ranges, log axes or a legend at an angle other
/// than 0, of --show-points with --smooth on standard input (the rows are
/// read twice), of --xlog on dates (--x-date), or of a range whose ends
/// are not in order, else the empty string.
std::string figure_error(const FigureOptions& f, double angle,
                         const datafile::DataOptions& reading,
                         const std::string& data);

/// The ends of a log axis's range taken to their log10, once the options
/// are read; the usage error of an end at or below 0, else "".
///   --ylog --ymin 0.01 -> ymin -2
std::string log_bounds(FigureOptions& f);

/// How the rows are taken as they are read, once log_bounds has run: the
/// log axes, and the x range in the figure's values.
///   --xlog --xmax 100 -> xlog, xmin -inf, xmax 2
datafile::Plotting plotting_of(const FigureOptions& f);

}  // namespace fit
