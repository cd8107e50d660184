#!/usr/bin/env python3
"""How near the plotting packages' polylines lie to the data, beside zarn-fit.

For each shipped data set, pgfplots (an axis of 100x62mm, pdflatex) and
gnuplot (its pdfcairo terminal at 10x6.2cm) draw the rows as a polyline over
the same ranges, without axes; each PDF is turned to SVG by pdftocairo and
its path read back. The placement of the data in the figure is fitted to the
path's points by least squares (a scale and an offset on each axis), and
two figures are taken from it, in mm:

- data to curve: the largest distance from a data point, placed, to the
  polyline drawn (the polyline runs through its own points, so this is how
  far the package's own arithmetic and the PDF's numbers move them);
- joins: the farthest the stroke's ink reaches past a data point at a
  join, from the width, the join and the miter limit the PDF gives it (a
  miter join reaches w/2 / sin(theta/2) for an inner angle theta, where
  that is within the limit, else it is bevelled at w/2; a round one w/2).

zarn-fit runs on the same data with its defaults and its summary gives both
of its distances. Prints a Markdown table. Needs pdflatex with pgfplots
(texlive-pictures), gnuplot (gnuplot-nox) and pdftocairo (poppler-utils).
A measurement, not a test: CTest does not run it.

    python3 benchmarks/plotted_polylines.py build/zarn-fit
"""

import bisect
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(os.path.dirname(HERE), "examples")
SETS = ["decay.csv", "damped.dat", "resonance.dat", "gaussian.csv",
        "scope.csv"]
PT_MM = 25.4 / 72  # SVG from pdftocairo is in PostScript points


def rows_of(name):
    """The (x, y) rows of a shipped data file (CSV with a header, or a point
    file with its count first)."""
    text = open(os.path.join(EXAMPLES, name)).read().split("\n")
    rows = []
    for line in text:
        fields = line.replace(",", " ").split()
        if len(fields) < 2:
            continue
        try:
            rows.append((float(fields[0]), float(fields[1])))
        except ValueError:
            continue
    return rows


def paths(svg):
    """Each stroked path of the SVG: its points, and its stroke's width,
    join and miter limit."""
    out = []
    for m in re.finditer(r"<path ([^>]*)>", svg):
        attrs = m.group(1)
        d = re.search(r'd="([^"]*)"', attrs)
        style = re.search(r'style="([^"]*)"', attrs)
        width = re.search(r'stroke-width="([^"]*)"', attrs)
        if not d or "stroke" not in attrs:
            continue
        nums = [float(v) for v in re.findall(r"-?[0-9.]+(?:e-?[0-9]+)?",
                                             d.group(1))]
        if len(nums) < 6 or re.search(r"[CQAHV]", d.group(1)):
            continue
        points = list(zip(nums[0::2], nums[1::2]))
        css = style.group(1) if style else attrs
        get = lambda key, dflt: (re.search(key + r'[:=]"?([^;" ]+)', css) or
                                 re.search(key + r'="([^"]*)"', attrs))
        w = get("stroke-width", None)
        join = get("stroke-linejoin", None)
        limit = get("stroke-miterlimit", None)
        out.append((points, float(w.group(1)) if w else 1.0,
                    join.group(1) if join else "miter",
                    float(limit.group(1)) if limit else 4.0))
    return out


def fit_axis(a, b):
    """Least-squares scale and offset taking a to b."""
    n = len(a)
    ma, mb = sum(a) / n, sum(b) / n
    saa = sum((x - ma) ** 2 for x in a)
    sab = sum((x - ma) * (y - mb) for x, y in zip(a, b))
    k = sab / saa
    return k, mb - k * ma


def to_segment(q, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    d2 = dx * dx + dy * dy
    t = 0 if d2 == 0 else max(0, min(1, ((q[0] - a[0]) * dx +
                                         (q[1] - a[1]) * dy) / d2))
    return math.hypot(q[0] - a[0] - t * dx, q[1] - a[1] - t * dy)


def measure(rows, svg):
    """Data to curve and the joins' reach, in mm; None where no path is
    found. The rows span the figure's ranges exactly, so the path's extent
    is theirs placed: a scale and an offset on each axis."""
    found = [p for p in paths(svg) if len(p[0]) >= 3]
    if not found:
        return None
    points, width, join, limit = max(found, key=lambda p: len(p[0]))
    xs, ys = [r[0] for r in rows], [r[1] for r in rows]
    px, py = [p[0] for p in points], [p[1] for p in points]
    kx = (max(px) - min(px)) / (max(xs) - min(xs))
    ky = (max(py) - min(py)) / (max(ys) - min(ys))
    # SVG's y runs down, unless the path stands in a group that turns it:
    # the way that puts the first row at the path's first point.
    down = abs(points[0][1] - (max(py) - ky * (ys[0] - min(ys)))) < abs(
        points[0][1] - (min(py) + ky * (ys[0] - min(ys))))
    placed = [(min(px) + kx * (x - min(xs)),
               max(py) - ky * (y - min(ys)) if down else
               min(py) + ky * (y - min(ys))) for x, y in rows]
    # The path's stretches in order of their left ends; each placed row
    # against those within reach along x.
    order = sorted(range(len(points) - 1),
                   key=lambda k: min(points[k][0], points[k + 1][0]))
    lefts = [min(points[k][0], points[k + 1][0]) for k in order]
    widest = max(abs(points[k + 1][0] - points[k][0]) for k in order)
    worst = 0.0
    for q in placed:
        best = math.inf
        i = bisect.bisect_left(lefts, q[0] - widest - 1)
        while i < len(order) and lefts[i] <= q[0] + min(best, 1e9):
            k = order[i]
            best = min(best, to_segment(q, points[k], points[k + 1]))
            i += 1
        worst = max(worst, best)
    reach = 0.0
    for k in range(1, len(points) - 1):
        a, v, b = points[k - 1], points[k], points[k + 1]
        u = (a[0] - v[0], a[1] - v[1])
        w = (b[0] - v[0], b[1] - v[1])
        nu, nw = math.hypot(*u), math.hypot(*w)
        if nu == 0 or nw == 0:
            continue
        cos = max(-1, min(1, (u[0] * w[0] + u[1] * w[1]) / (nu * nw)))
        theta = math.acos(cos)  # the inner angle at the join
        if join == "miter" and theta > 0 and 1 / math.sin(theta / 2) <= limit:
            r = width / 2 / math.sin(theta / 2)
        else:
            r = width / 2
        reach = max(reach, r)
    return worst * PT_MM, reach * PT_MM, width * PT_MM


def run(cmd, cwd):
    return subprocess.run(cmd, cwd=cwd, capture_output=True, text=True)


def pgfplots_svg(rows, work):
    with open(os.path.join(work, "rows.txt"), "w") as f:
        f.write("".join("%.17g %.17g\n" % r for r in rows))
    xs, ys = [r[0] for r in rows], [r[1] for r in rows]
    tex = ("\\documentclass{article}\\usepackage{pgfplots}"
           "\\pgfplotsset{compat=1.18}\\pagestyle{empty}\\begin{document}"
           "\\begin{tikzpicture}\\begin{axis}[width=100mm,height=62mm,"
           "scale only axis,axis lines=none,enlargelimits=false,"
           "xmin=%r,xmax=%r,ymin=%r,ymax=%r]"
           "\\addplot[mark=none] table {rows.txt};"
           "\\end{axis}\\end{tikzpicture}\\end{document}\n"
           % (min(xs), max(xs), min(ys), max(ys)))
    with open(os.path.join(work, "p.tex"), "w") as f:
        f.write(tex)
    run(["pdflatex", "-interaction=batchmode", "p.tex"], work)
    run(["pdftocairo", "-svg", "p.pdf", "p.svg"], work)
    return open(os.path.join(work, "p.svg")).read()


def gnuplot_svg(rows, work):
    with open(os.path.join(work, "rows.txt"), "w") as f:
        f.write("".join("%.17g %.17g\n" % r for r in rows))
    script = ("set terminal pdfcairo size 10cm,6.2cm\nset output 'g.pdf'\n"
              "set lmargin at screen 0\nset rmargin at screen 1\n"
              "set bmargin at screen 0\nset tmargin at screen 1\n"
              "unset border\nunset tics\nunset key\n"
              "set xrange [%r:%r]\nset yrange [%r:%r]\n"
              "plot 'rows.txt' with lines lc rgb 'black'\n"
              % (min(r[0] for r in rows), max(r[0] for r in rows),
                 min(r[1] for r in rows), max(r[1] for r in rows)))
    with open(os.path.join(work, "g.gp"), "w") as f:
        f.write(script)
    run(["gnuplot", "g.gp"], work)
    run(["pdftocairo", "-svg", "g.pdf", "g.svg"], work)
    return open(os.path.join(work, "g.svg")).read()


def zarn_fit(binary, name, work):
    shutil.copy(os.path.join(EXAMPLES, name), work)
    r = run([binary, "-o", "z", name], work)
    m = re.search(r"data to curve [0-9.]+ units \(([0-9.]+)mm\), curve to "
                  r"data [0-9.]+ units \(([0-9.]+)mm\)", r.stdout)
    plan = re.search(r"^plan: .*, (\d+) segments?$", r.stdout, re.M)
    return (m.group(1), m.group(2), plan.group(1), r.returncode) if m else None


def main():
    binary = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                             "build/zarn-fit")
    print("| Data set | pgfplots: data to curve | its joins | gnuplot: data "
          "to curve | its joins | zarn-fit: data to curve | curve to data | "
          "segments, exit status |")
    print("|---|---:|---:|---:|---:|---:|---:|---|")
    for name in SETS:
        work = tempfile.mkdtemp(prefix="zarn-polylines-")
        try:
            rows = rows_of(name)
            p = measure(rows, pgfplots_svg(rows, work))
            g = measure(rows, gnuplot_svg(rows, work))
            z = zarn_fit(binary, name, work)
            cell = lambda m, i: "%.3fmm" % m[i] if m else "?"
            print("| `%s` | %s | %s | %s | %s | %smm | %smm | %s, %d |" %
                  (name, cell(p, 0), cell(p, 1), cell(g, 0), cell(g, 1),
                   z[0] if z else "?", z[1] if z else "?",
                   z[2] if z else "?", z[3] if z else -1))
        finally:
            shutil.rmtree(work)


if __name__ == "__main__":
    main()
