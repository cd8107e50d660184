#!/usr/bin/env python3
"""Holds zarn-fit's log axes against their files and real LaTeX.

Usage: log_axes_latex.py ZARN_FIT

Runs zarn-fit in scratch directories with --xlog and --ylog on data made
here (a decay from 1e3 to 1e-3 over six decades, framed with its margin past
them, in a box and on left axes with the rows shown; a power law over four
decades in x and eight in y; twenty decades; an axis of less than two
decades; ticks given by hand) and checks from the written files alone, with
this test's own arithmetic: the point file holds the rows' log10; every
major tick at ymult k (xmult k + shift on x) of its power k, labelled
$10^{k}$, every power of the axis a tick where they span up to 8 decades and
every 2nd, 5th, 10th, ... beyond; minor ticks exactly at the logs of 2 to 9
times each power, on both sides of a box, where the powers span at most 6
decades, none beyond; hand ticks at the logs of their values; the frame
around the drawn curves; the ink within --size as dvips measures it;
zarn-check --figure takes the figure, and latex and pdflatex typeset it,
plain and with pict2e. It uses figure_latex.py's measures of ink and
typesetting.

Exit status: 0 when every check holds, 1 otherwise, 77 when latex, pdflatex
or dvips is missing.
"""

import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

import figure_latex as fl

check = fl.check


def strokes_by_length(ticks):
    """The tick strokes split into the major (the longest) and the minor."""
    if not ticks:
        return [], []
    longest = max(s[5] for s in ticks)
    major = [s for s in ticks if abs(s[5] - longest) < 0.015]
    minor = [s for s in ticks if s[5] < longest - 0.015]
    return major, minor


def tick_places(strokes, axis, frame):
    """The places of an axis's ticks along the bottom (x) or left (y)
    side, sorted."""
    x0, x1, y0, y1 = frame
    if axis == "x":
        return sorted(s[1] for s in strokes if s[3] == 0 and s[2] == y0)
    return sorted(s[2] for s in strokes if s[4] == 0 and s[1] == x0)


def close(a, b, tolerance=0.006):
    return len(a) == len(b) and all(abs(p - q) <= tolerance
                                    for p, q in zip(a, b))


def check_log_axis(case, axis, fig, style, mult, shift, frame):
    """The ticks and labels of a log axis against its placement: v placed
    at mult * v + shift, v the log10 of the value."""
    x0, x1, y0, y1 = frame
    lo_p, hi_p = (x0, x1) if axis == "x" else (y0, y1)
    lo, hi = (lo_p - shift) / mult, (hi_p - shift) / mult
    _, _, _, _, ticks = fl.frame_of(fig, style)
    major, minor = strokes_by_length(ticks)
    first, last = math.ceil(lo - 1e-9), math.floor(hi + 1e-9)
    decades = last - first
    step = 1
    if decades > 8:
        for s in (2, 5, 10, 20, 50, 100, 200, 500):
            count = sum(1 for k in range(first, last + 1) if k % s == 0)
            if count <= 8:
                step = s
                break
    powers = [k for k in range(first, last + 1) if k % step == 0]
    want = [mult * k + shift for k in powers]
    have = tick_places(major, axis, (x0, x1, y0, y1))
    check(case + " " + axis + ": a major tick at each power (step %d)" % step,
          close(want, have), "want %s, have %s" % (want, have))
    # The labels: a number at each major tick, $10^{k}$ of its power.
    if axis == "x":
        texts = sorted((t[1], t[3]) for t in fig["texts"]
                       if t[0] == "t" and t[3].startswith("$"))
    else:
        texts = sorted((t[2], t[3]) for t in fig["texts"] if t[0] == "r")
    labels = []
    for place, text in texts:
        m = re.fullmatch(r"\$10\^\{(-?\d+)\}\$", text)
        labels.append((place, int(m.group(1)) if m else None))
    check(case + " " + axis + ": each label 10^{k} at ym * k of its power",
          len(labels) == len(powers) and
          all(k == p and abs(place - (mult * k + shift)) <= 0.006
              for (place, k), p in zip(labels, powers)),
          "%s for powers %s" % (texts, powers))
    want_minor = []
    if decades <= 6:
        for k in range(math.floor(lo), last + 1):
            for m in range(2, 10):
                v = k + math.log10(m)
                if lo - 1e-9 <= v <= hi + 1e-9:
                    want_minor.append(mult * v + shift)
    have_minor = tick_places(minor, axis, (x0, x1, y0, y1))
    check(case + " " + axis + ": minor ticks at the logs of 2..9 (%d)" %
          len(want_minor), close(sorted(want_minor), have_minor),
          "want %s, have %s" % (want_minor[:4], have_minor[:4]))
    if style == "box":
        # The same ticks again on the far side, pointing in.
        far = x1 if axis == "y" else y1
        opposite = sorted(s[2] if axis == "y" else s[1] for s in minor
                          if (s[1] == far and s[3] == -1) or
                          (s[2] == far and s[4] == -1))
        check(case + " " + axis + ": minor ticks on the far side too",
              close(have_minor, opposite), "%s %s" % (have_minor, opposite))


def write_rows(path, header, rows):
    with open(path, "w") as f:
        f.write(header + "\n")
        for x, y in rows:
            f.write("%.10g,%.10g\n" % (x, y))


def log_cases():
    n = 241
    decay = [(6 * i / (n - 1), 1e3 * 10 ** (-6 * i / (n - 1)))
             for i in range(n)]
    power = [(10 ** (-2 + 4 * i / (n - 1)), 10 ** (-4 + 8 * i / (n - 1)))
             for i in range(n)]
    wide = [(i / (n - 1), 10 ** (-10 + 20 * i / (n - 1) +
                                 0.3 * math.sin(i / 9)))
            for i in range(n)]
    narrow = [(i / (n - 1), 3 * (70 / 3) ** (i / (n - 1))) for i in range(n)]
    return [
        ("decay", "t,signal", decay, ["--ylog"], "box"),
        ("decay-left", "t,signal", decay, ["--ylog", "--show-points"],
         "left"),
        ("power", "f,P", power, ["--xlog", "--ylog"], "box"),
        ("wide", "t,G", wide, ["--ylog"], "box"),
        ("narrow", "t,v", narrow, ["--ylog", "--size", "80x50mm"], "box"),
    ]


def check_logs(zarn_fit, root):
    for name, header, rows, args, style in log_cases():
        work = os.path.join(root, name)
        os.makedirs(work)
        write_rows(os.path.join(work, name + ".csv"), header, rows)
        r = subprocess.run([zarn_fit, "--axes", style] + args +
                           [name + ".csv"], cwd=work, capture_output=True,
                           text=True, stdin=subprocess.DEVNULL, check=False)
        case = name + "/" + style
        if not check(case + ": zarn-fit runs", r.returncode in (0, 1),
                     r.stderr):
            continue
        read = lambda suffix: open(os.path.join(work, name + suffix)).read()
        xlog, ylog = "--xlog" in args, "--ylog" in args
        points = fl.point_file(read(".dat"))
        logs = [(math.log10(x) if xlog else x, math.log10(y) if ylog else y)
                for x, y in rows]
        check(case + ": the point file holds the rows' log10",
              len(points) == len(logs) and
              all(abs(p[0] - q[0]) <= 1e-9 * max(1, abs(q[0])) and
                  abs(p[1] - q[1]) <= 1e-9 * max(1, abs(q[1]))
                  for p, q in zip(points, logs)),
              "%s vs %s" % (points[:2], logs[:2]))
        figure_text = read("-figure.tex")
        fig = fl.parse_figure(figure_text)
        xmult, ymult, angle, shift = fl.replies(read(".replies"))
        x0, x1, y0, y1, _ = fl.frame_of(fig, style)
        if style == "left":
            # The arrows reach past the frame: its far ends are where the
            # data ask for them.
            radius = fig["circles"][0][2] / 2 if fig["circles"] else 0.0
            _, x1, _, y1 = fl.expected_frame(points, (xmult, ymult, angle,
                                                      shift), radius)
        ink = fl.curve_points(read(".tex"))
        outside = [p for p in ink if not (x0 - 0.05 <= p[0] <= x1 + 0.05 and
                                          y0 - 0.05 <= p[1] <= y1 + 0.05)]
        check(case + ": the frame holds the drawn curves",
              r.returncode == 1 or not outside, str(outside[:3]))
        if xlog:
            check_log_axis(case, "x", fig, style, xmult, shift,
                           (x0, x1, y0, y1))
        if ylog and name != "narrow":
            check_log_axis(case, "y", fig, style, ymult, 0.0,
                           (x0, x1, y0, y1))
        if name == "narrow":
            texts = sorted((t[2], t[3]) for t in fig["texts"] if t[0] == "r")
            values = [float(t.strip("$")) for _, t in texts]
            check(case + ": fewer than two powers: 1, 2 and 5 times them",
                  values == [5, 10, 20, 50] and
                  all(abs(p - ymult * math.log10(v)) <= 0.006
                      for (p, _), v in zip(texts, values)), str(texts))
        size = (80, 50) if "80x50mm" in args else (100, 62)  # mm
        check(case + ": the box is the size",
              fig["box"][:2] == [v / fl.UNIT_MM for v in size],
              str(fig["box"]))
        fl.check_ink(case, work, figure_text, fl.UNIT_MM)
        fl.check_texts_apart(case, work, figure_text)
        fl.check_compiles(case, work, name)


def check_hand_ticks(zarn_fit, root):
    """Ticks given by hand on a log axis are values, each at its log10 and
    written 10^{k}; one beyond the frame is left out with a warning that
    gives the frame's range as values."""
    work = os.path.join(root, "hand")
    os.makedirs(work)
    name, header, rows, _, _ = log_cases()[0]
    write_rows(os.path.join(work, name + ".csv"), header, rows)
    r = subprocess.run([zarn_fit, "--ylog", "--yticks", "0.01,1,100,1e5",
                        name + ".csv"], cwd=work, capture_output=True,
                       text=True, stdin=subprocess.DEVNULL, check=False)
    case = "hand/box"
    if not check(case + ": zarn-fit runs", r.returncode == 0, r.stderr):
        return
    check(case + ": the tick beyond the frame left out with a warning",
          "--yticks: 100000 lies outside" in r.stderr, r.stderr)
    read = lambda suffix: open(os.path.join(work, name + suffix)).read()
    fig = fl.parse_figure(read("-figure.tex"))
    xmult, ymult, angle, shift = fl.replies(read(".replies"))
    texts = sorted((t[2], t[3]) for t in fig["texts"] if t[0] == "r")
    want = [(ymult * k, "$10^{%d}$" % k) for k in (-2, 0, 2)]
    check(case + ": each at ymult times the log10 of its value",
          len(texts) == 3 and all(abs(a[0] - b[0]) <= 0.006 and a[1] == b[1]
                                  for a, b in zip(texts, want)),
          "%s, want %s" % (texts, want))


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    for program in ("latex", "pdflatex", "dvips"):
        if shutil.which(program) is None:
            print("%s not found: skipped" % program)
            return fl.SKIP
    zarn_fit = os.path.abspath(sys.argv[1])
    fl.ZARN_CHECK = os.path.join(os.path.dirname(zarn_fit), "zarn-check")
    root = tempfile.mkdtemp(prefix="zarn-log-axes-")
    try:
        check_logs(zarn_fit, root)
        check_hand_ticks(zarn_fit, root)
    finally:
        shutil.rmtree(root)
    results = fl.results
    print("%d passed, %d failed" % (results["passed"], results["failed"]))
    return 1 if results["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
