/*
 * Supplies what a legend needs: a text, a line style and a colour for each curve, and the areas
 * that ink covers. Styles and colours go by the curve's index, so callers must count the curves in
 * one order throughout. The boxes are in picture units, like the placed points.
 */
#include "fit/legend_figure.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "figure/tex_escape.h"

namespace fit {
namespace {

// True when every text is non-empty and no two are the same.
bool distinct(const std::vector<std::string>& texts) {
  // A set drops repeats, so a smaller size betrays a duplicate: {"volt", "volt"} leaves 1 of 2. An
  // empty text also fails, since it would name nothing.
  const std::set<std::string> set(texts.begin(), texts.end());
  return set.size() == texts.size() && set.count("") == 0;
}

}  // namespace

std::vector<std::string> legend_texts(const std::vector<CurveName>& curves) {
  std::vector<std::string> columns, files, both;
  for (const CurveName& c : curves) {
    columns.push_back(c.column_name);
    files.push_back(c.file);
    both.push_back(c.file + " (" +
                   (c.column_name.empty() ? "column " + std::to_string(c.column)
                                          : c.column_name) +
                   ")");
  }
  // The choice is made on the raw names and only the chosen list is escaped. The last resort is
  // not tested for repeats; a column without a name appears there as "a.csv (column 3)".
  std::vector<std::string>& chosen = distinct(columns) ? columns
                                     : distinct(files) ? files
                                                       : both;
  for (std::string& t : chosen) t = figure::tex_escaped(t);
  return chosen;
}

figure::LineStyle curve_style(const FigureOptions& f, std::size_t i) {
  return f.styles.empty() ? figure::default_style(i)
                          : f.styles[i % f.styles.size()];
}

std::string curve_colour(const FigureOptions& f, std::size_t i) {
  return f.color ? figure::colour_command(i) : "";
}

std::vector<figure::Rect> drawn_boxes(
    const std::vector<const tex::Picture*>& pictures,
    const FigureParts& parts) {
  std::vector<figure::Rect> boxes;
  for (const tex::Picture* p : pictures) {
    for (const tex::Curve& c : p->curves) {
      if (!c.drawn) continue;
      // The box starts inside out, so the first point sets all four sides.
      figure::Rect r{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
      bool finite = true;
      // The six values are three x, y pairs. A quadratic curve stays inside the triangle of its
      // ends and control point, so their box covers it without computing the curve.
      for (int k = 0; k < 6; k += 2) {
        if (!c.v[k].finite() || !c.v[k + 1].finite()) finite = false;
        if (!finite) break;
        r.x0 = std::min(r.x0, c.v[k].value());
        r.x1 = std::max(r.x1, c.v[k].value());
        r.y0 = std::min(r.y0, c.v[k + 1].value());
        r.y1 = std::max(r.y1, c.v[k + 1].value());
      }
      // A level or upright segment still has ink: the line's half width.
      if (finite)
        boxes.push_back({r.x0 - 0.2, r.y0 - 0.2, r.x1 + 0.2, r.y1 + 0.2});
    }
    for (const tex::Marker& m : p->markers) {
      if (!m.drawn || !m.v[0].finite() || !m.v[1].finite()) continue;
      // The diameter counts ten-thousandths of a unit, and halving it gives the divisor 2e4: 10000
      // gives a radius of 0.5.
      const double r = static_cast<double>(m.diameter) / 2e4;
      boxes.push_back({m.v[0].value() - r, m.v[1].value() - r,
                       m.v[0].value() + r, m.v[1].value() + r});
    }
  }
  const double r = parts.mark_units / 2;
  for (std::size_t i = 0; i < std::min(parts.px.size(), parts.py.size()); ++i) {
    boxes.push_back(
        {parts.px[i] - r, parts.py[i] - r, parts.px[i] + r, parts.py[i] + r});
  }
  return boxes;
}

}  // namespace fit
