#!/usr/bin/env python3
"""Holds zarn-fit's figures with axes against their files and real LaTeX.

Usage: figure_latex.py ZARN_FIT

Runs zarn-fit in scratch directories on data sets made here (a few units,
10^-6, 10^6, negative, crossing zero; a header whose names hold TeX's
special characters) with each axes style, and checks from the files alone,
not from zarn-fit's code: every tick at the place of its value as the
replies place it (within 0.1 unit), automatic tick values round and 4 to 8
an axis, the numbers as the rule writes them and distinct ones read apart
(ticks a minute apart in decimal years and near 1e15 through an offset
written once, the least double given by hand neither inf nor nan), a header
name of thousands of characters whose kept ones compile and whose others
are '?' and named in a note, the frame at the data's x and 5 % beyond its
y (or at the ends given) around every drawn curve, several curves placed
alike with their styles and a legend clear of what is drawn, no curve
in a style other than solid running back along x (a stretch drawn twice,
which dashes, dots and a thick line show) beyond the tolerance, log axes'
ticks at the powers and the logs of 2..9, date ticks at their dates' places,
the title, no two texts meeting (numbers at every corner, factors,
labels, title and legend, as latex measures them) nor a line or a legend's
box running through one, a legend too tall for the figure refused, the
ink of the figure within the declared box of --size as
latex and dvips draw it and as pdflatex draws it (rendered by pdftoppm at
600 dpi), each plain and with pict2e, and that the figure compiles with
latex and pdflatex, plain and with pict2e.

Exit status: 0 when every check holds, 1 otherwise, 77 when latex, pdflatex,
dvips or pdftoppm is missing.
"""

import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

# zarn-fit's default \unitlength in mm, and its default --size, 100x62mm,
# in those units.
UNIT_MM = 0.25
DEFAULT_SIZE = (400, 248)

SKIP = 77
ZARN_CHECK = "zarn-check"  # beside zarn-fit
results = {"passed": 0, "failed": 0}


def check(name, ok, detail=""):
    """Counts one expectation and prints its outcome."""
    results["passed" if ok else "failed"] += 1
    print(("ok    " if ok else "FAIL  ") + name + ("" if ok else ": " + detail))
    return ok


NUM = r"(-?[0-9.]+)"
PUT = re.compile(r"^\\put\(" + NUM + "," + NUM + r"\)\{(.*)\}$")
STROKE = re.compile(r"^\\(line|vector)\((-?\d),(-?\d)\)\{" + NUM + r"\}$")
TEXT = re.compile(r"^\\makebox\(0,0\)\[([a-z]+)\]\{(.*)\}$")
CIRCLE = re.compile(r"^\\circle\{" + NUM + r"\}$")
BOX = re.compile(r"^\\begin\{picture\}\(" + NUM + "," + NUM + r"\)\(" + NUM +
                 "," + NUM + r"\)%$")
QBEZIER = re.compile(r"^\\qbezier" + r"\(\s*(\S+),\s*(\S+) \)" * 3 + "$")


def parse_figure(text):
    """The figure's declared box and its commands, by kind."""
    fig = {"box": None, "strokes": [], "texts": [], "circles": []}
    for line in text.splitlines():
        m = BOX.match(line)
        if m:
            fig["box"] = [float(v) for v in m.groups()]
            continue
        m = PUT.match(line)
        if not m:
            continue
        x, y, what = float(m.group(1)), float(m.group(2)), m.group(3)
        s, t, c = STROKE.match(what), TEXT.match(what), CIRCLE.match(what)
        if s:
            fig["strokes"].append((s.group(1), x, y, int(s.group(2)),
                                   int(s.group(3)), float(s.group(4))))
        elif t:
            fig["texts"].append((t.group(1), x, y, t.group(2)))
        elif c:
            fig["circles"].append((x, y, float(c.group(1))))
    return fig


def drawn_points(picture):
    """Every coordinate of the drawn curves of a picture file."""
    points = []
    for line in picture.splitlines():
        m = QBEZIER.match(line)
        if m:
            v = [float(a) for a in m.groups()]
            points += [(v[0], v[1]), (v[2], v[3]), (v[4], v[5])]
    return points


def curve_points(picture, steps=16):
    """Points along the drawn curves of a picture file (their ink)."""
    points = []
    for line in picture.splitlines():
        m = QBEZIER.match(line)
        if m:
            v = [float(a) for a in m.groups()]
            for i in range(steps + 1):
                t = i / steps
                u = 1 - t
                points.append((u * u * v[0] + 2 * u * t * v[2] + t * t * v[4],
                               u * u * v[1] + 2 * u * t * v[3] + t * t * v[5]))
    return points


def point_file(text):
    """The points of a point file."""
    return [tuple(float(v) for v in line.split())
            for line in text.splitlines()[1:] if line.strip()]


def replies(text):
    """xmult, ymult, angle and shift of a replies file."""
    lines = text.splitlines()
    xmult, ymult = (float(v) for v in lines[3].split())
    return xmult, ymult, float(lines[4]), float(lines[5])


def number_value(text):
    """The value and the decimals of a number as "$-1.25$"."""
    m = re.fullmatch(r"\$(-?)(\d+)(?:\.(\d+))?\$", text)
    if not m:
        return None, None
    decimals = len(m.group(3) or "")
    return float(text.strip("$")), decimals


ONCE = re.compile(r"\$(?:\\times 10\^\{(-?\d+)\})?"
                  r"(?:([+-])(\d+(?:\.\d+)?)(?:\\times 10\^\{(-?\d+)\})?)?\$")


def factor_of(text):
    """The power of ten and the offset of what an axis writes once:
    "$\\times 10^{-6}+2024.239$" -> (-6, 2024.239); None if not that form."""
    m = ONCE.fullmatch(text)
    if not m or text == "$$":
        return None
    power = int(m.group(1)) if m.group(1) else 0
    offset = 0.0
    if m.group(3):
        offset = float(m.group(3)) * 10.0 ** int(m.group(4) or 0)
        offset = -offset if m.group(2) == "-" else offset
    return power, offset


def frame_of(fig, style):
    """The frame (x0, x1, y0, y1) from its lines or the axes."""
    strokes = fig["strokes"]
    if style == "box":
        level = [s for s in strokes if s[0] == "line" and s[4] == 0]
        upright = [s for s in strokes if s[0] == "line" and s[3] == 0]
        w = max(s[5] for s in level)
        h = max(s[5] for s in upright)
        x0 = min(s[1] for s in level if s[5] == w)
        y0 = min(s[2] for s in upright if s[5] == h)
        return x0, x0 + w, y0, y0 + h, [s for s in strokes if s[5] < min(w, h)]
    vectors = [s for s in strokes if s[0] == "vector"]
    vx = [s for s in vectors if s[4] == 0][0]
    vy = [s for s in vectors if s[3] == 0][0]
    ticks = [s for s in strokes if s[0] == "line"]
    return vx[1], vx[1] + vx[5], vy[2], vy[2] + vy[5], ticks


def is_round_step(step):
    mantissa = step / 10 ** math.floor(math.log10(step) + 1e-9)
    return any(abs(mantissa - m) < 1e-6 for m in (1, 2, 2.5, 5))


def fewest_decimals(values):
    """The fewest decimals that write every value to a billionth."""
    largest = max(abs(v) for v in values)
    d = 0
    while d < 10 and any(abs(round(v, d) - v) > 1e-9 * largest
                         for v in values):
        d += 1
    return d


def digits_needed(value, decimals):
    return sum(c.isdigit() for c in "%.*f" % (decimals, abs(value)))


def check_axis(name, axis, ticks, numbers, factor, place, lo, hi, automatic):
    """The ticks and numbers of one axis against the placement."""
    ok = check(name + ": a number at every tick",
               len(numbers) == len(ticks) and len(ticks) > 0,
               "%d ticks, %d numbers" % (len(ticks), len(numbers)))
    if not ok:
        return
    once = factor_of(factor) if factor else (0, 0.0)
    check(name + ": what is written once is a factor and an offset",
          once is not None, factor)
    power, offset = once or (0, 0.0)
    parsed = [number_value(n) for n in numbers]
    check(name + ": numbers in math mode", all(p[0] is not None for p in parsed),
          str(numbers))
    if not all(p[0] is not None for p in parsed):
        return
    values = [p[0] * 10.0 ** power + offset for p in parsed]
    check(name + ": distinct ticks read apart",
          len(set(numbers)) == len(numbers), str(numbers))
    misplaced = [(v, t) for v, t in zip(values, ticks)
                 if abs(place(v) - t) > 0.1]
    check(name + ": every tick where its value is placed", not misplaced,
          str(misplaced))
    decimals = {p[1] for p in parsed}
    check(name + ": one number of decimals", len(decimals) == 1, str(numbers))
    d = decimals.pop()
    mantissas = [p[0] for p in parsed]
    fewer = d > 0 and all(abs(round(m, d - 1) - m) < 1e-9 for m in mantissas)
    check(name + ": the fewest decimals", not fewer, str(numbers))
    full_d = fewest_decimals(values)
    if offset != 0.0:
        check(name + ": an offset only where a tick needs more than 8 digits",
              max(digits_needed(v, full_d) for v in values) > 8, str(values))
    else:
        # The factor exactly when every tick but zero needs more than 4
        # digits and the factor writes them shorter.
        long_ticks = [digits_needed(v, full_d) > 4 for v in values if v != 0]
        want = bool(long_ticks) and all(long_ticks)
        if want:
            k = math.floor(math.log10(max(abs(v) for v in values)))
            mantissas = [v / 10.0 ** k for v in values]
            md = fewest_decimals(mantissas)
            want = (max(digits_needed(m, md) for m in mantissas) <
                    max(digits_needed(v, full_d) for v in values))
        check(name + ": a common factor only where every tick is long",
              want == (power != 0), "%s factor %s" % (values, factor))
    check(name + ": minus signs only in math mode",
          all(n.startswith("$") for n in numbers))
    if automatic:
        check(name + ": 4 to 8 ticks", 4 <= len(values) <= 8, str(values))
        steps = [b - a for a, b in zip(values, values[1:])]
        step = steps[0]
        check(name + ": a round step, evenly",
              is_round_step(step) and
              all(abs(s - step) < 1e-6 * step for s in steps), str(values))
        check(name + ": the ticks span the range",
              values[0] - step < lo and values[-1] + step > hi,
              "%s in %g..%g" % (values, lo, hi))


def expected_frame(data, reply, radius, given=None):
    """The frame (x0, x1, y0, y1) the data ask for, by this test's rule: x
    at the data's ends, y 5 % of the data's y range below and above, each
    at least the circles' radius past the data; an end given stands."""
    xmult, ymult, angle, shift = reply
    given = given or {}
    xs, ys = [p[0] for p in data], [p[1] for p in data]
    margin = 0.05 * (max(ys) - min(ys))
    x0 = xmult * given.get("xmin", min(xs)) + shift - (
        0 if "xmin" in given else radius)
    x1 = xmult * given.get("xmax", max(xs)) + shift + (
        0 if "xmax" in given else radius)
    y0 = (ymult * given["ymin"] if "ymin" in given else
          min(ymult * (min(ys) - margin), ymult * min(ys) - radius))
    y1 = (ymult * given["ymax"] if "ymax" in given else
          max(ymult * (max(ys) + margin), ymult * max(ys) + radius))
    return x0, x1, y0, y1


def check_figure(case, work, style, fig, picture, reply, size_units,
                 data=None, given=None, met=True, x_offset=0.0):
    """The figure against its files; x_offset: what the point file's x are
    less than the data's, which the x axis's numbers add back."""
    xmult, ymult, angle, shift = reply
    ink = curve_points(picture)
    points = drawn_points(picture) + [(c[0], c[1]) for c in fig["circles"]]
    box = fig["box"]
    check(case + ": the box is the size",
          box is not None and box[0] == size_units[0] and
          box[1] == size_units[1], str(box))
    if style == "none":
        check(case + ": no axes", not fig["strokes"] and not fig["texts"])
        return
    x0, x1, y0, y1, ticks = frame_of(fig, style)
    # The frame is the data's: a curve within the tolerance (0.25mm, here
    # 0.25 units at most) of them keeps within that of it.
    outside = [p for p in ink
               if not (x0 - 0.26 <= p[0] <= x1 + 0.26 and
                       y0 - 0.26 <= p[1] <= y1 + 0.26)]
    # A plan that meets the conditions stays in the frame; the best of
    # none may leave it, since the frame is the data's.
    check(case + ": the frame holds every drawn curve", not met or not outside,
          "%s outside %s" % (outside[:3], (x0, x1, y0, y1)))
    cut = [c for c in fig["circles"]
           if not (x0 - 0.01 <= c[0] - c[2] / 2 and c[0] + c[2] / 2 <= x1 + 0.01
                   and y0 - 0.01 <= c[1] - c[2] / 2 and
                   c[1] + c[2] / 2 <= y1 + 0.01)]
    check(case + ": no circle cut by the frame", not cut, str(cut[:3]))
    if data is not None:
        radius = fig["circles"][0][2] / 2 if fig["circles"] else 0.0
        want = expected_frame(data, reply, radius, given)
        # A left axis's arrows reach past the frame's far ends: its corner
        # alone is held. Each end and length is written to two decimals.
        held = (0, 1, 2, 3) if style == "box" else (0, 2)
        have = (x0, x1, y0, y1)
        off = max(abs(want[i] - have[i]) for i in held)
        check(case + ": the frame at the data's x and 5 % beyond its y",
              off <= 0.011, "frame %s, the data ask for %s" % (have, want))
    xticks = sorted(s[1] for s in ticks if s[3] == 0 and s[2] == y0)
    yticks = sorted(s[2] for s in ticks if s[4] == 0 and s[1] == x0)
    texts = fig["texts"]
    xnum = [t[3] for t in sorted(texts, key=lambda t: t[1])
            if t[0] == "t" and t[3].startswith("$")]
    ynum = [t[3] for t in sorted(texts, key=lambda t: t[2])
            if t[0] == "r"]
    xfac = [t[3] for t in texts if t[0] == "tl"]
    yfac = [t[3] for t in texts if t[0] == "b" and t[3].startswith("$")]
    # The range the frame shows (a left axis's arrows reach past it: there
    # the range drawn), in the data's units through the replies' placement.
    lo_x, hi_x, lo_y, hi_y = x0, x1, y0, y1
    if style == "left":
        lo_x, hi_x = min(p[0] for p in points), max(p[0] for p in points)
        lo_y, hi_y = min(p[1] for p in points), max(p[1] for p in points)
    check_axis(case + " x", "x", xticks, xnum, xfac[0] if xfac else "",
               lambda v: xmult * (v - x_offset) + shift,
               (lo_x - shift) / xmult + x_offset,
               (hi_x - shift) / xmult + x_offset, case_auto(case, "x"))
    check_axis(case + " y", "y", yticks, ynum, yfac[0] if yfac else "",
               lambda v: ymult * v, lo_y / ymult, hi_y / ymult,
               case_auto(case, "y"))


HAND = {}


def case_auto(case, axis):
    return (case, axis) not in HAND


COLOUR = "% This figure uses \\color: load the color or xcolor package.\n"


def typeset_pages(work, name, engine, bodies, points, packages, head=""):
    """Each of bodies on a page of its own in NAME.tex, typeset by engine:
    one run for the pages that a measure compares, each laid out as if
    alone."""
    pages = "\n\\newpage\n".join("\\vspace*{2cm}\\noindent " + body
                                  for body in bodies)
    doc = (head + "\\documentclass[%dpt]{article}\n" % points + packages +
           "\\pagestyle{empty}\n"
           "\\begin{document}\n" + pages + "\n\\end{document}\n")
    with open(os.path.join(work, name + ".tex"), "w") as f:
        f.write(doc)
    subprocess.run([engine, "-interaction=nonstopmode", "-halt-on-error",
                    name + ".tex"], cwd=work, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=False)


def bboxes(work, bodies, points=10, packages=""):
    """The ink of each of bodies on a page of its own, in mm, from dvips -E
    at 4x (None for a page that has none)."""
    typeset_pages(work, "ink", "latex", bodies, points, packages,
                  "\\mag=4000\n")
    boxes = []
    for page in range(1, len(bodies) + 1):
        eps = os.path.join(work, "ink.eps")
        if os.path.exists(eps):
            os.unlink(eps)
        subprocess.run(["dvips", "-q", "-E", "-pp", str(page), "ink.dvi",
                        "-o", "ink.eps"], cwd=work, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
        box = None
        if os.path.exists(eps):
            with open(eps, errors="replace") as f:
                for line in f:
                    if line.startswith("%%BoundingBox:"):
                        box = [float(v) * 25.4 / 72 / 4
                               for v in line.split()[1:]]
                        break
        boxes.append(box)
    return boxes


def pdf_bboxes(work, bodies, points=10, packages=""):
    """The ink of each of bodies on a page of its own, in mm, as pdflatex
    draws it: the pages rendered by pdftoppm at 600 dpi, their dark pixels'
    extent (None for a page that has none)."""
    for old in os.listdir(work):
        if old.startswith("inkpdf") and old.endswith(".pgm"):
            os.unlink(os.path.join(work, old))
    typeset_pages(work, "inkpdf", "pdflatex", bodies, points, packages)
    subprocess.run(["pdftoppm", "-r", "600", "-gray", "inkpdf.pdf", "inkpdf"],
                   cwd=work, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=False)
    # pdftoppm numbers the pages with as many digits as the last one has.
    digits = len(str(len(bodies)))
    return [dark_extent(os.path.join(work, "inkpdf-%0*d.pgm" % (digits, page)))
            for page in range(1, len(bodies) + 1)]


def dark_extent(path):
    """The extent of a PGM page's dark pixels, in mm, or None."""
    if not os.path.exists(path):
        return None
    data = open(path, "rb").read()
    # P5, width, height, maxval, then the rows of bytes.
    fields = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    w, h = int(fields.group(1)), int(fields.group(2))
    # Each dark pixel (below half grey) as 1, every other as 0, so that the
    # rows are searched by bytes.find: 600 dpi makes 33 million pixels.
    dark = bytes(1 if v < 0x80 else 0 for v in range(256))
    pixels = data[fields.end():fields.end() + w * h].translate(dark)
    first, last = pixels.find(1), pixels.rfind(1)
    if first < 0:
        return None
    top, bottom = first // w, last // w
    left, right = w, 0
    for y in range(top, bottom + 1):
        begin = pixels.find(1, y * w, (y + 1) * w)
        if begin >= 0:
            left = min(left, begin - y * w)
            right = max(right, pixels.rfind(1, y * w, (y + 1) * w) - y * w)
    mm = 25.4 / 600
    # In the page's own frame, y upward as in dvips's bounding box.
    return [left * mm, (h - 1 - bottom) * mm, (right + 1) * mm,
            (h - top) * mm]


def check_ink(case, work, figure_text, unit_mm, points=10):
    """The figure's ink within its declared box, as latex draws it."""
    W, H, X0, Y0 = parse_figure(figure_text)["box"]
    eps = 0.001
    corners = ("\\put(%g,%g){\\rule{0.01pt}{0.01pt}}"
               "\\put(%g,%g){\\rule{0.01pt}{0.01pt}}" %
               (X0, Y0, X0 + W - eps, Y0 + H - eps))
    marked = figure_text.replace("\\end{picture}", corners + "\\end{picture}")
    bare = ("\\setlength{\\unitlength}{%gmm}\\begin{picture}(%g,%g)(%g,%g)%s"
            "\\end{picture}" % (unit_mm, W, H, X0, Y0, corners))
    colour = "\\usepackage{color}\n" if figure_text.startswith(COLOUR) else ""
    # pdflatex's ink against corners that a raster shows: squares of 1pt
    # at the box's corners, inside it.
    dots = ("\\put(%g,%g){\\rule{1pt}{1pt}}"
            "\\put(%g,%g){\\makebox(0,0)[tr]{\\rule{1pt}{1pt}}}" %
            (X0, Y0, X0 + W, Y0 + H))
    pdf_marked = figure_text.replace("\\end{picture}", dots + "\\end{picture}")
    pdf_bare = ("\\setlength{\\unitlength}{%gmm}\\begin{picture}(%g,%g)(%g,%g)"
                "%s\\end{picture}" % (unit_mm, W, H, X0, Y0, dots))
    for engine, pict2e in (("latex", ""), ("latex", "\\usepackage{pict2e}\n"),
                           ("pdflatex", ""),
                           ("pdflatex", "\\usepackage{pict2e}\n")):
        name = case + ": " + engine + (" with pict2e" if pict2e else "")
        # Both pages in one document, so with the same packages (color sets
        # pdflatex's page size); the bare box first, as if alone.
        if engine == "latex":
            box, with_ink = bboxes(work, [bare, marked], points,
                                   colour + pict2e)
        else:
            box, with_ink = pdf_bboxes(work, [pdf_bare, pdf_marked], points,
                                       colour + pict2e)
        if not check(name + ": the ink measured", with_ink is not None and
                     box is not None):
            continue
        # dvips rounds to whole points at 4x; a raster to whole pixels.
        slack = 25.4 / 72 / 4 if engine == "latex" else 2 * 25.4 / 600
        over = [box[0] - with_ink[0], box[1] - with_ink[1],
                with_ink[2] - box[2], with_ink[3] - box[3]]
        check(name + ": the ink within --size", max(over) <= slack,
              "beyond the box by %.2f %.2f %.2f %.2f mm (left, bottom, right, "
              "top)" % tuple(over))


def text_boxes(work, figure_text, points):
    """Each \makebox text of the figure with its position and its box in
    picture units (x0, y0, x1, y1), from the width, height and depth latex
    gives it at a font of `points`."""
    fig = parse_figure(figure_text)
    unit = float(re.search(r"\\setlength\{\\unitlength\}\{([0-9.]+)mm\}",
                           figure_text).group(1))
    unit_pt = unit * 72.27 / 25.4
    texts = fig["texts"]
    body = "".join("\\setbox0\\hbox{%s}\\typeout{box=\\the\\wd0,\\the\\ht0,"
                   "\\the\\dp0}" % t[3] for t in texts)
    typeset_pages(work, "boxes", "latex", [body], points, "")
    with open(os.path.join(work, "boxes.log"), errors="replace") as f:
        dims = re.findall(r"^box=([0-9.]+)pt,([0-9.]+)pt,([0-9.]+)pt$",
                          f.read(), re.M)
    boxes = []
    for (pos, x, y, text), dim in zip(texts, dims):
        w, h, d = (float(v) / unit_pt for v in dim)
        # \makebox(0,0)[pos]: t and b centred across, r and l centred up
        # and down on (height + depth) / 2.
        if pos == "t":
            r = (x - w / 2, y - h - d, x + w / 2, y)
        elif pos == "b":
            r = (x - w / 2, y, x + w / 2, y + h + d)
        elif pos == "r":
            r = (x - w, y - (h + d) / 2, x, y + (h + d) / 2)
        elif pos == "l":
            r = (x, y - (h + d) / 2, x + w, y + (h + d) / 2)
        else:  # tl
            r = (x, y - h - d, x + w, y)
        boxes.append((pos, text, r))
    return boxes, len(dims) == len(texts)


def check_texts_apart(case, work, figure_text, points=10):
    """No two texts of the figure meet (numbers at every corner, factors,
    labels, title, legend), no line runs through a text, the x factor
    stands within the frame's width, and no text but the legend's own lies
    in the legend's box, all as latex measures the texts."""
    fig = parse_figure(figure_text)
    boxes, measured = text_boxes(work, figure_text, points)
    if not check(case + ": the texts measured", measured):
        return
    meet = lambda a, b: a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and \
        b[1] < a[3]
    met = [(a[1], b[1]) for i, a in enumerate(boxes) for b in boxes[i + 1:]
           if meet(a[2], b[2])]
    check(case + ": no two texts meet", not met, str(met[:4]))
    crossed = []
    for kind, x, y, dx, dy, length in fig["strokes"]:
        x2, y2 = x + dx * length, y + dy * length
        lo_x, hi_x = min(x, x2), max(x, x2)
        lo_y, hi_y = min(y, y2), max(y, y2)
        for pos, text, r in boxes:
            across = lo_y == hi_y and r[1] < lo_y < r[3] and \
                lo_x < r[2] and r[0] < hi_x
            up = lo_x == hi_x and r[0] < lo_x < r[2] and lo_y < r[3] and \
                r[1] < hi_y
            if across or up:
                crossed.append(text)
    check(case + ": no line runs through a text", not crossed,
          str(crossed[:4]))
    # The x factor ([tl]) stands under the frame and takes none of its
    # width: it ends at the frame's right end (by the estimate of its width
    # it is placed with), not right of it.
    ends = [x + dx * length for kind, x, y, dx, dy, length in fig["strokes"]
            if (dx, dy) == (1, 0)]
    factors = [(text, r[2]) for pos, text, r in boxes if pos == "tl"]
    if factors and ends:
        check(case + ": the x factor within the frame's width",
              all(right <= max(ends) + 1 for text, right in factors),
              "%s end past the frame's end %.2f" % (factors, max(ends)))
    # Boxes closed by two level lines of one start and length (the frame,
    # the legend): a text in one that is not the legend's (set [l] inside
    # it) stands on the legend or lies where the frame's curves are.
    level = {}
    for kind, x, y, dx, dy, length in fig["strokes"]:
        if kind == "line" and (dx, dy) == (1, 0):
            level.setdefault((x, length), []).append(y)
    closed = [(x, min(ys), x + length, max(ys))
              for (x, length), ys in level.items() if len(ys) >= 2]
    stray = [text for box in closed for pos, text, r in boxes
             if meet(r, box) and not (
                 pos == "l" and box[0] <= r[0] and r[2] <= box[2] and
                 box[1] <= r[1] and r[3] <= box[3])]
    check(case + ": no text in a box but the legend's own", not stray,
          str(stray[:4]))


def check_compiles(case, work, name):
    """The figure taken by zarn-check --figure as zarn-fit's, then through
    latex and pdflatex, plain and with pict2e."""
    r = subprocess.run([ZARN_CHECK, "--figure", name + "-figure.tex"],
                       cwd=work, stdin=subprocess.DEVNULL, capture_output=True,
                       text=True, errors="replace", check=False)
    check("%s: zarn-check --figure takes it" % case, r.returncode == 0,
          r.stderr)
    for engine in ("latex", "pdflatex"):
        for pict2e in (False, True):
            with open(os.path.join(work, name + "-figure.tex")) as f:
                colour = f.read().startswith(COLOUR)
            doc = ("\\documentclass{article}\n" +
                   ("\\usepackage{pict2e}\n" if pict2e else "") +
                   ("\\usepackage{color}\n" if colour else "") +
                   "\\begin{document}\n\\input{%s-figure.tex}\n"
                   "\\end{document}\n" % name)
            with open(os.path.join(work, "doc.tex"), "w") as f:
                f.write(doc)
            r = subprocess.run([engine, "-interaction=nonstopmode",
                                "-halt-on-error", "doc.tex"], cwd=work,
                               stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, check=False)
            with open(os.path.join(work, "doc.log"), errors="replace") as f:
                log = f.read()
            errors = re.findall(r"^! .*$", log, re.M)
            check("%s: %s%s compiles" % (case, engine,
                                         " with pict2e" if pict2e else ""),
                  r.returncode == 0 and not errors, str(errors[:2]))


def write_data(path, header, rows):
    with open(path, "w") as f:
        if header:
            f.write(header + "\n")
        for x, y in rows:
            f.write("%.10g %.10g\n" % (x, y))


def data_sets():
    n = 200
    sets = []
    few = [(6 * i / (n - 1), 2 + math.sin(6 * i / (n - 1))) for i in range(n)]
    sets.append(("few", "time_s volt%{V}#&~<>|^", few))
    tiny = [(5e-6 * i / (n - 1), 1e-6 * math.exp(-i / 60.0)) for i in range(n)]
    sets.append(("tiny", "t signal", tiny))
    huge = [(3e6 * i / (n - 1), 1e6 + 3e6 * (i / (n - 1)) ** 2)
            for i in range(n)]
    sets.append(("huge", None, huge))
    neg = [(-10 + 8 * i / (n - 1), -3 - 2 * math.cos(8 * i / (n - 1)))
           for i in range(n)]
    sets.append(("negative", "x y", neg))
    cross = [(-3 + 6 * i / (n - 1), ((-3 + 6 * i / (n - 1)) ** 3 -
                                     3 * (-3 + 6 * i / (n - 1))) / 4)
             for i in range(n)]
    sets.append(("crossing", "\\input{x} $y^2$", cross))
    years = [(2024 + 0.8 * i / (n - 1), 420 + 3 * math.sin(i / 30.0))
             for i in range(n)]
    sets.append(("years", "year co2_ppm", years))
    return sets


def run_case(zarn_fit, work, name, style, extra, size="100x62mm"):
    cmd = [zarn_fit, "--axes", style, "--size", size] + extra + [name + ".txt"]
    r = subprocess.run(cmd, cwd=work, stdin=subprocess.DEVNULL,
                       capture_output=True, text=True, check=False)
    return r


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    for program in ("latex", "pdflatex", "dvips", "pdftoppm"):
        if shutil.which(program) is None:
            print("%s not found: skipped" % program)
            return SKIP
    zarn_fit = os.path.abspath(sys.argv[1])
    global ZARN_CHECK
    ZARN_CHECK = os.path.join(os.path.dirname(zarn_fit), "zarn-check")
    root = tempfile.mkdtemp(prefix="zarn-figure-")
    try:
        for name, header, rows in data_sets():
            for style in ("box", "left", "none"):
                case = "%s/%s" % (name, style)
                work = os.path.join(root, name + "-" + style)
                os.makedirs(work)
                write_data(os.path.join(work, name + ".txt"), header, rows)
                extra = ["--show-points"] if style != "left" else []
                r = run_case(zarn_fit, work, name, style, extra)
                if not check(case + ": zarn-fit runs", r.returncode in (0, 1),
                             r.stderr):
                    continue
                read = lambda suffix: open(os.path.join(work, name + suffix),
                                           errors="replace").read()
                figure_text = read("-figure.tex")
                fig = parse_figure(figure_text)
                check_figure(case, work, style, fig, read(".tex"),
                             replies(read(".replies")), DEFAULT_SIZE,
                             point_file(read(".dat")))
                if style != "none":
                    check_labels(case, fig, header)
                check_ink(case, work, figure_text, UNIT_MM)
                check_texts_apart(case, work, figure_text)
                check_compiles(case, work, name)
        check_other_units(zarn_fit, root)
        check_read_apart(zarn_fit, root)
        check_unset_names(zarn_fit, root)
        check_several_curves(zarn_fit, root)
        check_crowded_corners(zarn_fit, root)
        check_log_axes(zarn_fit, root)
        check_date_ticks(zarn_fit, root)
        check_hand_ticks(zarn_fit, root)
        check_refusals(zarn_fit, root)
    finally:
        shutil.rmtree(root)
    print("%d passed, %d failed" % (results["passed"], results["failed"]))
    return 1 if results["failed"] else 0


def tex_escaped(name):
    """TeX's special characters escaped, as a test's own table gives them."""
    table = {"#": "\\#", "$": "\\$", "%": "\\%", "&": "\\&", "_": "\\_",
             "{": "\\{", "}": "\\}", "\\": "\\textbackslash{}",
             "^": "\\^{}", "~": "\\~{}", "<": "\\textless{}",
             ">": "\\textgreater{}", "|": "\\textbar{}"}
    return "".join(table.get(c, c) for c in name)


def check_labels(case, fig, header):
    """The labels default to the header's names, escaped."""
    xlabel = [t[3] for t in fig["texts"] if t[0] == "t" and
              not t[3].startswith("$")]
    ylabel = [t[3] for t in fig["texts"] if t[0] == "b" and
              not t[3].startswith("$")]
    names = header.split() if header else []
    want_x = [tex_escaped(names[0])] if names else []
    want_y = [tex_escaped(names[1])] if names else []
    check(case + ": the x label is the header's name", xlabel == want_x,
          "%s, not %s" % (xlabel, want_x))
    check(case + ": the y label is the header's name", ylabel == want_y,
          "%s, not %s" % (ylabel, want_y))


def check_other_units(zarn_fit, root):
    """At 0.5mm units in a 12pt document the figure still keeps to --size."""
    for name, header, rows in data_sets()[1:3]:
        case = name + "/12pt"
        work = os.path.join(root, name + "-12pt")
        os.makedirs(work)
        write_data(os.path.join(work, name + ".txt"), header, rows)
        r = run_case(zarn_fit, work, name, "left",
                     ["--unitlength", "0.5mm", "--font-size", "12pt",
                      "--xlabel", "Time from the start of the run (s)"],
                     size="80x50mm")
        if not check(case + ": zarn-fit runs", r.returncode in (0, 1),
                     r.stderr):
            continue
        read = lambda suffix: open(os.path.join(work, name + suffix)).read()
        figure_text = read("-figure.tex")
        check_figure(case, work, "left", parse_figure(figure_text),
                     read(".tex"), replies(read(".replies")), (160, 100))
        check_ink(case, work, figure_text, 0.5, points=12)
        check_texts_apart(case, work, figure_text, points=12)


def check_hand_ticks(zarn_fit, root):
    """Ticks given by hand stand where their values are placed."""
    work = os.path.join(root, "hand")
    os.makedirs(work)
    name, header, rows = data_sets()[0]
    write_data(os.path.join(work, name + ".txt"), header, rows)
    r = run_case(zarn_fit, work, name, "box",
                 ["--xticks", "0,1.5,3,4.5,6,7", "--yticks", "1.5,2.5",
                  "--xlabel", "time $t$ (s)", "--ylabel", "voltage $U$"])
    case = "hand/box"
    HAND[(case, "x")] = HAND[(case, "y")] = True
    if not check(case + ": zarn-fit runs", r.returncode in (0, 1), r.stderr):
        return
    read = lambda suffix: open(os.path.join(work, name + suffix)).read()
    fig = parse_figure(read("-figure.tex"))
    check_figure(case, work, "box", fig, read(".tex"),
                 replies(read(".replies")), DEFAULT_SIZE)
    xnum = [t[3] for t in sorted(fig["texts"], key=lambda t: t[1])
            if t[0] == "t" and t[3].startswith("$") and t[2] < fig["box"][3] + DEFAULT_SIZE[1]]
    check(case + ": the ticks given, those outside the range left out",
          xnum[:5] == ["$0.0$", "$1.5$", "$3.0$", "$4.5$", "$6.0$"],
          str(xnum))
    check(case + ": a warning names the tick left out",
          "7" in r.stderr and "--xticks" in r.stderr, r.stderr)
    labels = [t[3] for t in fig["texts"] if not t[3].startswith("$")]
    check(case + ": labels given are TeX as given",
          sorted(labels) == ["time $t$ (s)", "voltage $U$"], str(labels))


def check_read_apart(zarn_fit, root):
    """Ticks a minute apart on a date axis (decimal years), ticks near 1e15
    and the least double given by hand: distinct numbers, none inf or nan,
    each where its value is placed."""
    n = 200
    minutes = [(2024.2390712 + 1.9e-6 * i / (n - 1), math.sin(i / 30.0))
               for i in range(n)]
    near = [(1e15 + 49 * i / (n - 1), math.sin(i / 30.0)) for i in range(n)]
    for name, rows, extra, hand in (
            ("minutes", minutes, [], False),
            ("e15", near, [], False),
            ("least", data_sets()[0][2], ["--xticks", "5e-324,0.5"], True)):
        case = name + "/box"
        work = os.path.join(root, name + "-apart")
        os.makedirs(work)
        write_data(os.path.join(work, name + ".txt"), None,
                   [(x, y) for x, y in rows])
        if name != "least":  # %.10g would round them together
            with open(os.path.join(work, name + ".txt"), "w") as f:
                f.writelines("%r %r\n" % row for row in rows)
        if hand:
            HAND[(case, "x")] = True
        r = run_case(zarn_fit, work, name, "box", extra)
        if not check(case + ": zarn-fit runs", r.returncode in (0, 1),
                     r.stderr):
            continue
        read = lambda suffix: open(os.path.join(work, name + suffix)).read()
        figure_text = read("-figure.tex")
        if name == "e15":
            # Written less 1e15, the rows draw as any others do.
            check(case + ": a plan within the tolerance", r.returncode == 0,
                  r.stderr)
        check(case + ": no inf or nan written",
              not re.search(r"inf|nan", figure_text), figure_text)
        # What the point file's x are less than the data's.
        offset = rows[0][0] - point_file(read(".dat"))[0][0]
        check_figure(case, work, "box", parse_figure(figure_text),
                     read(".tex"), replies(read(".replies")), DEFAULT_SIZE,
                     met=r.returncode == 0, x_offset=offset)
        check_compiles(case, work, name)


def check_unset_names(zarn_fit, root):
    """A header name of every character from U+00A1 to U+2FFF and U+FB00 to
    U+FFFD: those kept compile in latex and pdflatex, the others are '?' and
    named in zarn-fit's note, among them U+2713 and U+200B."""
    work = os.path.join(root, "unset")
    os.makedirs(work)
    codes = [c for c in list(range(0xA1, 0x3000)) + list(range(0xFB00, 0xFFFE))
             if not (0xD800 <= c < 0xE000) and not chr(c).isspace() and
             c not in (0x2C,)]
    name_x = "".join(chr(c) for c in codes)
    with open(os.path.join(work, "unset.txt"), "w", encoding="utf-8") as f:
        f.write(name_x + " y\n")
        f.writelines("%d %d\n" % (i, i * i) for i in range(20))
    r = run_case(zarn_fit, work, "unset", "box", [])
    if not check("unset names: zarn-fit runs", r.returncode in (0, 1),
                 r.stderr[:300]):
        return
    fig = parse_figure(open(os.path.join(work, "unset-figure.tex"),
                            encoding="utf-8").read())
    labels = [t[3] for t in fig["texts"] if t[0] == "t" and
              not t[3].startswith("$")]
    label = labels[0] if labels else ""
    replaced = [c for c, k in zip(codes, label) if k == "?"]
    check("unset names: each character kept or '?' in its place",
          len(label) == len(codes) and
          all(k in (chr(c), "?") for c, k in zip(codes, label)),
          "%d characters for %d" % (len(label), len(codes)))
    note = re.search(r"by default \(([^)]*)\)", r.stderr)
    named = note.group(1).split(", ") if note else []
    check("unset names: the note names every character written as '?'",
          named == ["U+%04X" % c for c in replaced],
          "%d named, %d replaced" % (len(named), len(replaced)))
    check("unset names: U+2713 and U+200B among them",
          0x2713 in replaced and 0x200B in replaced)
    check("unset names: most of Latin-1 kept",
          sum(1 for c, k in zip(codes, label) if c < 0x100 and k != "?") > 80)
    check_compiles("unset names", work, "unset")


def farthest_back(picture, steps=64):
    """How far, in units, the drawn curves of a picture file reach beyond
    the x of their own two ends: a curve that runs back draws a stretch
    twice."""
    worst = 0.0
    for line in picture.splitlines():
        m = QBEZIER.match(line)
        if not m:
            continue
        v = [float(a) for a in m.groups()]
        lo, hi = min(v[0], v[4]), max(v[0], v[4])
        for i in range(steps + 1):
            t = i / steps
            u = 1 - t
            x = u * u * v[0] + 2 * u * t * v[2] + t * t * v[4]
            worst = max(worst, lo - x, x - hi)
    return worst


def write_columns(path, rows):
    with open(path, "w") as f:
        f.write("t,sine,cosine,wave\n")
        for r in rows:
            f.write(",".join("%.6f" % v for v in r) + "\n")


def check_several_curves(zarn_fit, root):
    """Several curves in one frame: one placement, a frame at the ends
    given, a title, each picture as zarn writes it, the ink within --size."""
    n = 401
    rows = [(12 * i / (n - 1), math.sin(12 * i / (n - 1)),
             math.cos(12 * i / (n - 1)),
             math.exp(-i / 100.0) * math.cos(24 * i / (n - 1)))
            for i in range(n)]
    cases = [
        ("curves/default", ["-y", "2,3,4"], {}),
        ("curves/files", ["-y", "sine", "--title", "Two files, $t$ in s",
                          "second.csv"], {}),
        ("curves/ranges", ["-y", "2,3,4", "--xmin", "1", "--xmax", "11",
                           "--ymin", "-1.25", "--ymax", "1.5", "--title",
                           "Ranges"],
         {"xmin": 1, "xmax": 11, "ymin": -1.25, "ymax": 1.5}),
        ("curves/styled", ["-y", "2,3,4", "--styles", "dotted,thick,dashdot",
                           "--color", "--legend", "A,$B_1$,C",
                           "--legend-at", "sw", "--ymin", "-3"],
         {"ymin": -3}),
        ("curves/ne", ["-y", "2,3", "--legend-at", "ne", "--ymax", "3"],
         {"ymax": 3}),
        ("curves/outside", ["-y", "3,4", "--legend-at", "outside"], {}),
        ("curves/none", ["-y", "2,4", "--legend-at", "none"], {}),
    ]
    for case, args, given in cases:
        work = os.path.join(root, case.replace("/", "-"))
        os.makedirs(work)
        write_columns(os.path.join(work, "three.csv"), rows)
        write_columns(os.path.join(work, "second.csv"),
                      [(t, 0.5 * a, b, c) for t, a, b, c in rows])
        r = subprocess.run([zarn_fit, "-o", "cmp"] + args + ["three.csv"],
                           cwd=work, stdin=subprocess.DEVNULL,
                           capture_output=True, text=True, check=False)
        if not check(case + ": zarn-fit runs", r.returncode in (0, 1),
                     r.stderr):
            continue
        read = lambda name: open(os.path.join(work, name)).read()
        figure_text = read("cmp-figure.tex")
        fig = parse_figure(figure_text)
        inputs = re.findall(r"^\\input\{(.*)\}%$", figure_text, re.M)
        k = len(inputs)
        check(case + ": a picture file a curve, in order",
              inputs == ["cmp-%d.tex" % (i + 1) for i in range(k)] and
              k == (2 if "second.csv" in args else
                    len(args[args.index("-y") + 1].split(","))), str(inputs))
        check(case + ": a summary line a curve",
              len(re.findall(r"^curve \d+ \(", r.stdout, re.M)) == k,
              r.stdout)
        placed = [read("cmp-%d.replies" % (i + 1)).splitlines()[3:6]
                  for i in range(k)]
        check(case + ": every curve placed alike",
              all(p == placed[0] for p in placed), str(placed))
        reply = replies(read("cmp-1.replies"))
        data = []
        pictures = ""
        for i in range(k):
            data += point_file(read("cmp-%d.dat" % (i + 1)))
            pictures += read("cmp-%d.tex" % (i + 1))
        check_figure(case, work, "box", fig, pictures, reply, DEFAULT_SIZE, data,
                     given)
        styles = (args[args.index("--styles") + 1].split(",")
                  if "--styles" in args else
                  ["solid", "dashed", "dotted", "thick", "dashdot"])
        back = [farthest_back(read("cmp-%d.tex" % (i + 1))) for i in range(k)]
        check(case + ": no curve but a solid one runs back along x beyond "
              "the tolerance",
              all(b <= 0.25 / UNIT_MM
                  for b, s in zip(back, styles * k) if s != "solid"),
              "%s runs back %s units" % (styles[:k], back))
        check(case + ": the colour said in the first comment",
              ("--color" in args) == figure_text.startswith(
                  "% This figure uses \\color: load the color or xcolor"
                  " package.\n"), figure_text[:80])
        if "--title" in args:
            title = args[args.index("--title") + 1]
            x0, x1, y0, y1, _ = frame_of(fig, "box")
            at = [t for t in fig["texts"] if t[3] == title]
            check(case + ": the title centred above the frame",
                  len(at) == 1 and at[0][0] == "b" and
                  abs(at[0][1] - (x0 + x1) / 2) <= 0.01 and at[0][2] > y1,
                  str(at))
        check_legend(case, args, figure_text, fig, pictures, k)
        check_ink(case, work, figure_text, UNIT_MM)
        check_texts_apart(case, work, figure_text)
        check_compiles(case, work, "cmp")


def check_crowded_corners(zarn_fit, root):
    """Figures whose corners are crowded: a legend right of a frame lower
    than it, beside the x axis's numbers and factor (x near 1e6), its texts
    apart and its ink within --size; a legend that the figure's height
    cannot hold is refused."""
    rows = [(1e6 + 1e4 * i / 40, math.sin(i / 5), math.cos(i / 5),
             math.sin(i / 9), math.cos(i / 9), 0.5 * math.sin(i / 7),
             0.5 * math.cos(i / 7)) for i in range(401)]
    cases = [("corners/legend-low", ["-y", "2,3,4,5,6", "--size", "100x30mm",
                                     "--legend-at", "outside"], 0),
             ("corners/legend-low-left", ["-y", "2,3,4,5", "--axes", "left",
                                          "--size", "100x28mm",
                                          "--legend-at", "outside"], 0),
             ("corners/legend-too-tall", ["-y", "2,3,4,5,6,7", "--size",
                                          "100x30mm", "--legend-at",
                                          "outside"], 2)]
    for case, args, status in cases:
        work = os.path.join(root, case.replace("/", "-"))
        os.makedirs(work)
        with open(os.path.join(work, "six.txt"), "w") as f:
            f.write("t a b c d e g\n")
            for row in rows:
                f.write(" ".join("%.10g" % v for v in row) + "\n")
        r = subprocess.run([zarn_fit, "-o", "c"] + args + ["six.txt"],
                           cwd=work, stdin=subprocess.DEVNULL,
                           capture_output=True, text=True, check=False)
        if status == 2:
            check(case + ": refused, naming the legend's height",
                  r.returncode == 2 and "the legend's 6 rows stand" in r.stderr
                  and not os.path.exists(os.path.join(work, "c-figure.tex")),
                  r.stderr)
            continue
        if not check(case + ": zarn-fit runs", r.returncode in (0, 1),
                     r.stderr):
            continue
        figure_text = open(os.path.join(work, "c-figure.tex")).read()
        check(case + ": the x axis's factor written",
              "$\\times 10^{6}$" in figure_text, figure_text[-300:])
        check_texts_apart(case, work, figure_text)
        check_ink(case, work, figure_text, UNIT_MM)


def check_legend(case, args, figure_text, fig, pictures, k):
    """The legend after the pictures: a framed box, a sample of each
    curve's style and its text; placed by itself, clear of every drawn
    coordinate and segment's box; each curve's own picture styled, the
    figure drawing no curve of its own."""
    at = args[args.index("--legend-at") + 1] if "--legend-at" in args else ""
    lines = figure_text.splitlines()
    last = max(i for i, l in enumerate(lines) if l.startswith("\\input{"))
    after = parse_figure("\n".join(lines[last + 1:]))
    samples = [l for l in lines if "\\qbezier(" in l]
    if at == "none":
        check(case + ": no legend", not after["strokes"] and not samples,
              str(after["strokes"][:2]))
        return
    check(case + ": a sample a curve and no curve drawn besides",
          len(samples) == k and
          all(l.startswith("\\begingroup") and l.endswith("\\endgroup%")
              for l in samples), str(samples))
    frame = after["strokes"]
    level = [s for s in frame if s[4] == 0]
    upright = [s for s in frame if s[3] == 0]
    if not check(case + ": a framed legend", len(level) == 2 and
                 len(upright) == 2, str(frame)):
        return
    box = (min(s[1] for s in level), min(s[1] for s in level) + level[0][5],
           min(s[2] for s in upright), min(s[2] for s in upright) +
           upright[0][5])
    texts = [t[3] for t in after["texts"]]
    if "--legend" in args:
        want = args[args.index("--legend") + 1].split(",")
        check(case + ": the legend's texts as given", texts == want,
              str(texts))
    x0, x1, y0, y1, _ = frame_of(fig, "box")
    em = 10 / (72.27 / 25.4) / UNIT_MM  # 10pt in units
    if at == "outside" or (not at and box[0] > x1):
        check(case + ": the legend right of the frame, its top at the "
              "frame's", box[0] > x1 and abs(box[3] - y1) <= 0.011, str(box))
    if at in ("ne", "nw", "se", "sw"):
        want_x = x1 - 0.7 * em if "e" in at else x0 + 0.7 * em
        want_y = y1 - 0.7 * em if "n" in at else y0 + 0.7 * em
        have_x = box[1] if "e" in at else box[0]
        have_y = box[3] if "n" in at else box[2]
        check(case + ": the legend at its corner",
              abs(want_x - have_x) <= 0.02 and abs(want_y - have_y) <= 0.02,
              "%s, corner at %g, %g" % (box, want_x, want_y))
    if not at and box[0] < x1:
        inside = [p for p in drawn_points(pictures)
                  if box[0] < p[0] < box[1] and box[2] < p[1] < box[3]]
        segments = []
        for line in pictures.splitlines():
            m = QBEZIER.match(line)
            if m:
                v = [float(a) for a in m.groups()]
                if (min(v[0::2]) < box[1] and max(v[0::2]) > box[0] and
                        min(v[1::2]) < box[3] and max(v[1::2]) > box[2]):
                    segments.append(line)
        check(case + ": the legend placed clear of every drawn coordinate "
              "and segment", not inside and not segments,
              "%s %s" % (inside[:2], segments[:2]))


def check_log_axes(zarn_fit, root):
    """Log axes: every major tick at the multiplier times its power (plus the
    shift in x), written $10^{k}$, the minor ticks at the logs of 2..9 times
    a power; the point file holds the log10 values; the ink within --size."""
    work = os.path.join(root, "log")
    os.makedirs(work)
    rows = [(10 ** (i / 20), 1e3 * (10 ** (i / 20)) ** -1.25)
            for i in range(81)]
    with open(os.path.join(work, "power.csv"), "w") as f:
        f.write("f_Hz,gain\n")
        f.writelines("%.9g,%.9g\n" % r for r in rows)
    r = subprocess.run([zarn_fit, "--xlog", "--ylog", "power.csv"], cwd=work,
                       stdin=subprocess.DEVNULL, capture_output=True,
                       text=True, check=False)
    case = "log/box"
    if not check(case + ": zarn-fit runs", r.returncode == 0, r.stderr):
        return
    read = lambda suffix: open(os.path.join(work, "power" + suffix)).read()
    points = point_file(read(".dat"))
    check(case + ": the point file holds the log10 values",
          all(abs(p[0] - math.log10(x)) < 1e-6 and
              abs(p[1] - math.log10(y)) < 1e-6
              for p, (x, y) in zip(points, rows)) and
          len(points) == len(rows), str(points[:2]))
    figure_text = read("-figure.tex")
    fig = parse_figure(figure_text)
    xmult, ymult, angle, shift = replies(read(".replies"))
    x0, x1, y0, y1, ticks = frame_of(fig, "box")
    em = 10 / (72.27 / 25.4) / UNIT_MM  # 10pt in units
    for axis, mult, off, at in (("x", xmult, shift, y0), ("y", ymult, 0, x0)):
        if axis == "x":
            mine = [(s[1], s[5]) for s in ticks if s[3] == 0 and s[2] == at]
            texts = {round(t[1], 2): t[3] for t in fig["texts"]
                     if t[0] == "t" and t[3].startswith("$")}
        else:
            mine = [(s[2], s[5]) for s in ticks if s[4] == 0 and s[1] == at]
            texts = {round(t[2], 2): t[3] for t in fig["texts"]
                     if t[0] == "r"}
        majors = [p for p, length in mine if abs(length - 0.4 * em) < 0.02]
        minors = [p for p, length in mine if abs(length - 0.2 * em) < 0.02]
        logs = [(p - off) / mult for p in majors]
        check(case + " " + axis + ": every major tick at a power of ten",
              len(majors) >= 4 and
              all(abs(v - round(v)) * mult < 0.006 for v in logs), str(logs))
        check(case + " " + axis + ": each written 10^{k}",
              all(texts.get(round(p, 2)) == "$10^{%d}$" % round(v)
                  for p, v in zip(majors, logs)), str(texts))
        fractions = [(p - off) / mult for p in minors]
        fractions = [v - math.floor(v + 1e-9) for v in fractions]
        wanted = [math.log10(m) for m in range(2, 10)]
        check(case + " " + axis + ": minor ticks at the logs of 2..9",
              len(minors) >= 8 and
              all(min(abs(f - w) for w in wanted) * mult < 0.006
                  for f in fractions), str(fractions[:9]))
    check_ink(case, work, figure_text, UNIT_MM)
    check_texts_apart(case, work, figure_text)
    check_compiles(case, work, "power")


def decimal_year(text):
    """A date's decimal year by this test's own arithmetic: the year plus
    the fraction of it elapsed, in UTC."""
    m = re.fullmatch(r"(\d{4})(?:-(\d\d)(?:-(\d\d))?)?(?: (\d\d):(\d\d))?",
                     text)
    if not m:
        return None
    y = int(m.group(1))
    month, day = int(m.group(2) or 1), int(m.group(3) or 1)
    leap = y % 4 == 0 and (y % 100 != 0 or y % 400 == 0)
    days = [31, 29 if leap else 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
    seconds = (sum(days[:month - 1]) + day - 1) * 86400
    seconds += int(m.group(4) or 0) * 3600 + int(m.group(5) or 0) * 60
    return y + seconds / ((366 if leap else 365) * 86400)


MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep",
          "Oct", "Nov", "Dec"]


def told_dates(labels, once, start):
    """The whole date (and time) each tick label tells, as ISO text, the
    parts that the labels leave out taken from the text told once with the
    axis's label (a year, or a day) or from the labels before: "Mar" is of
    the year told, "2025" among months its January, "Mar 14" of the year
    told, "16" of the month before, "12:00" of the day told or of the last
    day a label named."""
    year, day = int(start[:4]), start[:10]

    def read_day(text):
        nonlocal year, day
        m = re.fullmatch(r"([A-Z][a-z]{2}) (\d\d?)(?:, (\d{4}))?", text)
        if not m or m.group(1) not in MONTHS:
            return False
        year = int(m.group(3) or year)
        day = "%04d-%02d-%02d" % (year, MONTHS.index(m.group(1)) + 1,
                                  int(m.group(2)))
        return True

    if re.fullmatch(r"\d{4}", once):
        year = int(once)
    elif once:
        read_day(once)
    dates = []
    for label in labels:
        if re.fullmatch(r"\d{4}", label):
            year = int(label)
            dates.append(label)
        elif re.fullmatch(r"\d{4}-\d\d(-\d\d)?( \d\d:\d\d)?", label):
            dates.append(label)
        elif label in MONTHS:
            dates.append("%04d-%02d" % (year, MONTHS.index(label) + 1))
        elif re.fullmatch(r"\d\d?", label):
            day = day[:8] + "%02d" % int(label)
            dates.append(day)
        elif re.fullmatch(r"\d\d:\d\d", label):
            dates.append(day + " " + label)
        elif read_day(label):
            dates.append(day)
        else:
            dates.append(label)
    return dates


def text_widths(work, texts, points):
    """The widths in pt of texts as latex sets them at a font of `points`."""
    boxes = "".join("\\setbox0\\hbox{%s}\\typeout{width=\\the\\wd0}" % t
                    for t in texts)
    typeset_pages(work, "widths", "latex", [boxes], points, "")
    with open(os.path.join(work, "widths.log"), errors="replace") as f:
        return [float(w) for w in re.findall(r"^width=([0-9.]+)pt$", f.read(),
                                             re.M)]


def check_date_ticks(zarn_fit, root):
    """Dates on x: ticks at round places of the calendar, each labelled as
    its date (the parts the labels leave out told once, with the axis's
    label) and standing where the replies place that date's decimal year;
    days at Mondays, the 1st and 15th, or every second or fifth day from
    the 1st; labels apart by half an em at least as latex sets them at the font
    size; hand ticks given as dates likewise."""
    import datetime
    cases = [("weekly", "1958-03-29", 7 * 86400, 2200, [], None),
             ("daily", "2025-01-03", 86400, 200, [], None),
             ("two-months", "2025-03-01", 86400, 61, [], None),
             ("two-months-12pt", "2025-03-01", 86400, 61,
              ["--font-size", "12pt"], None),
             ("fortnight", "2025-03-05", 86400, 15, [], None),
             ("25-days", "2024-11-20", 86400, 26, [], None),
             ("hourly", "2025-03-01T06:00", 300, 120, [], None),
             ("minutes-a-day", "2025-03-01T00:00", 120, 720, [], None),
             ("three-days", "2025-03-01T06:00", 1800, 140, [], None),
             ("hand", "1958-03-29", 7 * 86400, 2200,
              ["--xticks", "1960-01-01,1980-06-01,1999"],
              ["1960-01", "1980-06", "1999-01"])]
    for name, start, step, n, extra, want in cases:
        case = "dates/" + name
        work = os.path.join(root, "dates-" + name)
        os.makedirs(work)
        t0 = datetime.datetime.fromisoformat(start)
        with open(os.path.join(work, name + ".csv"), "w") as f:
            f.write("date,value\n")
            for i in range(n):
                t = t0 + datetime.timedelta(seconds=step * i)
                f.write("%s,%.4f\n" % (t.strftime("%Y-%m-%dT%H:%M:%S"),
                                        math.sin(i / 9.0) + i * 0.01))
        r = subprocess.run([zarn_fit, "--smooth"] + extra + [name + ".csv"],
                           cwd=work, stdin=subprocess.DEVNULL,
                           capture_output=True, text=True, check=False)
        if not check(case + ": zarn-fit runs", r.returncode in (0, 1),
                     r.stderr):
            continue
        points = 12 if "12pt" in extra else 10
        read = lambda suffix: open(os.path.join(work, name + suffix)).read()
        figure_text = read("-figure.tex")
        fig = parse_figure(figure_text)
        xmult, ymult, angle, shift = replies(read(".replies"))
        x0, x1, y0, y1, ticks = frame_of(fig, "box")
        places = sorted(s[1] for s in ticks if s[3] == 0 and s[2] == y0)
        below = [t for t in fig["texts"] if t[0] == "t"]
        # The tick labels stand on the highest line below the frame, the
        # axis's label on the next.
        top = max(t[2] for t in below)
        marks = sorted((t for t in below if t[2] == top), key=lambda t: t[1])
        labels = [t[3] for t in marks]
        axis_label = [t[3] for t in below if t[2] < top]
        m = re.fullmatch(r"date \((.*)\)", axis_label[0]) if axis_label else None
        once = m.group(1) if m else ""
        dates = told_dates(labels, once, start)
        years = [decimal_year(d) for d in dates]
        check(case + ": 4 to 8 ticks labelled as dates",
              (want is not None or 4 <= len(labels) <= 8) and
              None not in years and len(places) == len(labels),
              "%s at %s" % (labels, places))
        if want is not None:
            check(case + ": the dates given, as dates", labels == want,
                  str(labels))
        if None in years or len(places) != len(labels):
            continue
        check(case + ": each tick at its date's place",
              all(abs(xmult * v + shift - p) <= 0.006
                  for v, p in zip(years, places)),
              "%s at %s" % (dates, places))
        days = [datetime.date.fromisoformat(d) for d in dates if len(d) == 10]
        if len(days) == len(dates):
            check(case + ": days at Mondays, the 1st and 15th, or every "
                  "second or fifth day from the 1st",
                  all(d.weekday() == 0 for d in days) or
                  all(d.day in (1, 15) for d in days) or
                  all(d.day % 2 == 1 for d in days) or
                  all(d.day % 5 == 1 for d in days), str(dates))
        if all(re.fullmatch(r"\d\d:\d\d", l) for l in labels):
            check(case + ": the day of times told once",
                  re.fullmatch(r"[A-Z][a-z]{2} \d\d?, \d{4}", once)
                  is not None and
                  sum(t[3].count(once) for t in fig["texts"]) == 1,
                  str(axis_label))
        widths = text_widths(work, labels, points)
        em = points  # an em of the article class's font is its size in pt
        unit_pt = UNIT_MM * 72.27 / 25.4
        gaps = [(marks[i + 1][1] - marks[i][1]) * unit_pt -
                (widths[i] + widths[i + 1]) / 2
                for i in range(len(widths) - 1)]
        check(case + ": the labels stand apart at %dpt" % points,
              len(widths) == len(labels) and min(gaps) >= em / 2,
              "gaps %s pt between %s" % (["%.1f" % g for g in gaps], labels))
        check_ink(case, work, figure_text, UNIT_MM, points)
        check_texts_apart(case, work, figure_text, points)
        check_compiles(case, work, name)


def check_refusals(zarn_fit, root):
    """Axes at an angle, and bad figure options, are usage errors."""
    work = os.path.join(root, "refusals")
    os.makedirs(work)
    name, header, rows = data_sets()[0]
    write_data(os.path.join(work, name + ".txt"), header, rows)
    for args in (["--angle", "30"], ["--axes", "left", "--angle", "90"],
                 ["--axes", "up"], ["--xticks", "1,,2"],
                 ["--mark-size", "50pt"], ["--font-size", "x"]):
        r = subprocess.run([zarn_fit] + args + [name + ".txt"], cwd=work,
                           capture_output=True, text=True, check=False)
        check("refused: " + " ".join(args),
              r.returncode == 2 and r.stderr.startswith("zarn-fit: ") and
              "Try 'zarn-fit --help'." in r.stderr, r.stderr)
    r = subprocess.run([zarn_fit, "--axes", "none", "--angle", "30",
                        name + ".txt"], cwd=work, capture_output=True,
                       text=True, check=False)
    check("--axes none at an angle is taken", r.returncode in (0, 1), r.stderr)


if __name__ == "__main__":
    sys.exit(main())
