#!/usr/bin/env python3
"""Holds zarn-check's TeX-limit warnings against real LaTeX.

Usage: latex_limits.py ZARN_CHECK ZARN EXAMPLES_DIR

Writes picture files in zarn's layout whose records lie on both sides of
each limit of plain LaTeX (coordinates at 16384pt, control legs too short
for a dot step, legs that overflow when doubled, curves that reach too far,
the \\qbeziermax cap, the 15pt disc), compiles each with latex and checks
that zarn-check warns of exactly the records that LaTeX stops on, draws with
fewer dots than they need, or draws as smaller discs than asked; each limit
must be met on both sides. Then the same for whole picture files of real
zarn runs on the shipped example: zarn-check warns of a stop exactly when
latex stops on the file. Last the main memory that a picture's dots take:
pictures just within zarn-check's limit compile with latex and pdflatex,
one dot-curve or disc more is warned of, and a tenth more stops latex
("TeX capacity exceeded"), also a real zarn run of 2000 segments.

Exit status: 0 when zarn-check and latex agree everywhere, 1 otherwise, 77
when latex is not installed.
"""

import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
UNITS = {"pt": 65536.0, "mm": 65536.0 * 7227 / 2540, "cm": 65536.0 * 7227 / 254,
         "in": 65536.0 * 72.27, "bp": 65536.0 * 7227 / 7200}

results = {"passed": 0, "failed": 0}


def check(name, ok, detail=""):
    results["passed" if ok else "failed"] += 1
    print(("ok    " if ok else "FAIL  ") + name + ("" if ok else ": " + detail))


def field(tenths):
    """An F8.1 field as zarn writes it."""
    sign = "-" if tenths < 0 else ""
    text = "%s%d.%d" % (sign, abs(tenths) // 10, abs(tenths) % 10)
    return "%8s" % text if len(text) <= 8 else "*" * 8


def picture_file(curves, markers=()):
    """A picture file in zarn's layout; curves are six tenths each, markers
    (x, y, diameter text). Returns the text and the first curve's line."""
    lines = ["% Qbezier triplets in physical coordinates before rotating "
             "and shifting",
             "% Bezier        Ax        Ay        Bx        By        Cx"
             "        Cy"]
    lines += ["%% %6d" % (j + 1) + "    0.0000" * 6 for j in range(len(curves))]
    lines.append("% 01/02/2025  03:04:05  limits.dat")
    lines.append("% zarn multipliers     1.00     1.00, rotation     0.00,"
                 " shift     0.00")
    first = len(lines) + 1
    for c in curves:
        lines.append("\\qbezier" + "".join(
            "(%s,%s )" % (field(c[i]), field(c[i + 1])) for i in (0, 2, 4)))
    lines.append("% Circles to delimit qbeziers")
    for x, y, d in markers:
        lines.append("\\put(%s,%s){\\circle*{%s}}" % (field(x), field(y), d))
    return "\n".join(lines) + "\n\n", first


def warnings(zarn_check, workdir, unit, extra=()):
    """zarn-check's warnings on pic.tex: {line: [texts]}."""
    run = subprocess.run([zarn_check, "--unitlength", unit] + list(extra) +
                         ["pic.tex"], cwd=workdir, capture_output=True,
                         text=True, timeout=60, check=False)
    if run.returncode not in (0, 1):
        raise RuntimeError("zarn-check failed: " + run.stderr)
    found = {}
    for line in run.stdout.splitlines():
        m = re.match(r"pic\.tex:(\d+): warning: (.*)$", line)
        if m:
            found.setdefault(int(m.group(1)), []).append(m.group(2))
    return found


def compile_latex(workdir, text, halt=False):
    """Compiles doc.tex holding text in nonstop mode; returns the log."""
    with open(os.path.join(workdir, "doc.tex"), "w") as f:
        f.write(text)
    subprocess.run(["latex", "-interaction=nonstopmode"] +
                   (["-halt-on-error"] if halt else []) + ["doc.tex"],
                   cwd=workdir, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=300, check=False)
    with open(os.path.join(workdir, "doc.log"), errors="replace") as f:
        return f.read()


def document(unit, body, preamble=""):
    return ("\\documentclass{article}\n" + preamble + "\\begin{document}\n"
            "\\setlength{\\unitlength}{%s}\n%s\n\\end{document}\n" % (unit, body))


def latex(workdir, unit, preamble="", body="\\input{pic.tex}"):
    """Compiles the picture in nonstop mode; returns ({line: first error},
    log). Errors in pic.tex are told apart by the line TeX names."""
    log = compile_latex(workdir, document(
        unit, "\\begin{picture}(0,0)\n%s\n\\end{picture}" % body, preamble))
    errors = {}
    for m in re.finditer(r"^! (.*?)\.?\n(?:.*\n)*?l\.(\d+) ", log, re.M):
        errors.setdefault(int(m.group(2)), m.group(1))
    if "That makes 100 errors" in log:
        raise RuntimeError("too many errors in one document")
    return errors, log


def stops(found):
    """The warnings that say LaTeX stops, by line, with TeX's message."""
    out = {}
    for line, texts in found.items():
        for text in texts:
            m = re.search(r'LaTeX stops with "([^"]*)"', text)
            if m:
                out[line] = m.group(1)
    return out


def compare_stops(name, zarn_check, workdir, unit, curves, markers=(),
                  thick=False, pict2e=False):
    """zarn-check's stop warnings against latex's errors, in pictures of a
    few records each (nonstop latex gives up after 100 errors); with pict2e,
    zarn-check --pict2e against latex with the package loaded."""
    records = [(c, ()) for c in curves] + [(None, (m,)) for m in markers]
    stopped = compiled = 0
    for i in range(0, len(records), 10):
        chunk = records[i:i + 10]
        s, c = compare_chunk(name, zarn_check, workdir, unit,
                             [r[0] for r in chunk if r[0] is not None],
                             [m for r in chunk for m in r[1]], thick, pict2e)
        stopped += s
        compiled += c
    return stopped, compiled


def compare_chunk(name, zarn_check, workdir, unit, curves, markers, thick,
                  pict2e=False):
    """One picture: zarn-check's stop warnings against latex's errors."""
    curves = curves or [(0, 0, 10, 10, 20, 0)]  # a file has one at least
    text, first = picture_file(curves, markers)
    with open(os.path.join(workdir, "pic.tex"), "w") as f:
        f.write(text)
    extra = (["--thick"] if thick else []) + (["--pict2e"] if pict2e else [])
    said = stops(warnings(zarn_check, workdir, unit, extra))
    errors, _ = latex(workdir, unit,
                      "\\usepackage{pict2e}\n" if pict2e else "",
                      ("\\thicklines" if thick else "") + "\\input{pic.tex}")
    ok = said == errors
    detail = ""
    if not ok:
        lines = sorted(set(said) | set(errors))
        detail = "; ".join("line %d: zarn-check %s, latex %s" % (
            l, said.get(l, "none"), errors.get(l, "none"))
            for l in lines if said.get(l) != errors.get(l))
    stopped = len(errors)
    check("%s at %s%s%s: %d of %d records stop latex, zarn-check agrees" % (
        name, unit, " (thick)" if thick else "",
        " with pict2e" if pict2e else "", stopped,
        len(curves) + len(markers)), ok, detail)
    return stopped, len(curves) + len(markers) - stopped


def tenths_at(pt, unit):
    """The coordinate in tenths nearest below pt points at \\unitlength."""
    number = float(re.match(r"[\d.]+", unit).group(0))
    return int(pt * 65536.0 / (number * UNITS[unit[-2:]]) * 10)


def both_sides(name, counts):
    stopped = sum(c[0] for c in counts)
    drawn = sum(c[1] for c in counts)
    check("%s: met on both sides (%d stop, %d compile)" % (name, stopped,
                                                           drawn),
          stopped > 0 and drawn > 0)


def coordinate_cases(zarn_check, workdir):
    counts = []
    for unit in ("1pt", "1mm", "0.7cm", "2.5bp", "0.1in"):
        edge = tenths_at(16384, unit)
        curves, markers = [], []
        for t in range(edge - 3, edge + 4):
            curves.append((0, 0, t, 0, 0, 10))      # control point x
            curves.append((0, 0, 0, 10, 5, -t))     # end y
            markers.append((-t, 0, "4"))            # marker x
        counts.append(compare_stops("coordinates near 16384pt", zarn_check,
                                    workdir, unit, curves, markers))
    both_sides("coordinates near 16384pt", counts)


def short_leg_cases(zarn_check, workdir):
    rng = random.Random(11)
    counts = []
    for unit, thick in (("1pt", False), ("0.5pt", False), ("0.3pt", False),
                        ("0.05mm", False), ("0.02cm", False), ("0.1bp", False),
                        ("1pt", True), ("0.7pt", True), ("0.05mm", True)):
        curves = []
        for _ in range(30):
            ax, ay = rng.randrange(-5000, 5000), rng.randrange(-5000, 5000)
            legs = [rng.randrange(-4, 5) for _ in range(4)]
            bx, by = ax + legs[0], ay + legs[1]
            curves.append((ax, ay, bx, by, bx + legs[2], by + legs[3]))
        counts.append(compare_stops("short control legs", zarn_check,
                                    workdir, unit, curves, thick=thick))
    # Legs of one tenth and none, from starts of every tenth, where a tenth
    # of the unit is just above, at and below the 6553sp of a dot step.
    curves = [(a, 3, a + 1, 3, a + 1, 3) for a in range(-5, 6)]
    curves += [(7, a, 7, a, 7, a + 1) for a in range(-5, 6)]
    for unit in ("65536sp", "65530sp", "65529sp", "65525sp"):
        counts.append(compare_stops("legs of a tenth", zarn_check, workdir,
                                    unit, curves))
    both_sides("short control legs", counts)


def long_leg_cases(zarn_check, workdir):
    counts = []
    # Legs near 8192pt, which the kernel doubles; then curves whose dots
    # reach 16384pt from their start though every leg is shorter.
    curves = [(0, 0, t, 0, t, 0) for t in range(81918, 81923)]
    curves += [(0, t, 0, 0, 0, 0) for t in range(-81922, -81917)]
    curves += [(-80000, 0, 0, 0, t, 0) for t in range(83830, 83850, 2)]
    curves += [(0, -80000, 0, 0, 0, t) for t in range(83830, 83850, 3)]
    # A leg of 16384pt or more whose negation TeX cannot scan.
    curves += [(t, 0, -t, 0, -t, 0) for t in (81910, 81925, 100000)]
    counts.append(compare_stops("long legs and far reaches", zarn_check,
                                workdir, "1pt", curves))
    curves = [(0, 0, t, 10, t, 10) for t in range(28780, 28800, 3)]
    counts.append(compare_stops("long legs and far reaches", zarn_check,
                                workdir, "1mm", curves))
    both_sides("long legs and far reaches", counts)


def dvi_dots(workdir):
    listing = subprocess.run(["dvitype", "doc.dvi"], cwd=workdir, text=True,
                             capture_output=True, timeout=60, check=False)
    return len(re.findall(r"^\d+: (?:set|put)rule", listing.stdout, re.M))


def gap_cases(zarn_check, workdir):
    """One curve a document: its dots with \\qbeziermax 500 and uncapped."""
    sides = {True: 0, False: 0}
    if shutil.which("dvitype") is None:
        check("gaps: dvitype present", False, "dvitype not found")
        return
    for unit, thick, legs in (("1pt", False, (499, 500, 501, 502)),
                              ("1mm", False, (175, 176, 177)),
                              ("1pt", True, (999, 1000, 1001, 1002))):
        for tenths in legs:
            curve = (0, 0, tenths, 3, tenths, 3)
            text, first = picture_file([curve])
            with open(os.path.join(workdir, "pic.tex"), "w") as f:
                f.write(text)
            extra = ["--thick"] if thick else []
            said = warnings(zarn_check, workdir, unit, extra)
            said = {l: " ".join(t) for l, t in said.items()}
            gaps = first in said and "too few dots" in said[first]
            lines = "\\thicklines" if thick else ""
            latex(workdir, unit, "", lines + "\\input{pic.tex}")
            capped = dvi_dots(workdir)
            latex(workdir, unit, "\\renewcommand{\\qbeziermax}{100000}\n",
                  lines + "\\input{pic.tex}")
            needed = dvi_dots(workdir)
            sides[needed > capped] += 1
            check("gaps: leg %s units at %s%s: %d dots of %d, zarn-check %s" % (
                field(tenths).strip(), unit, " (thick)" if thick else "",
                capped, needed, "warns" if gaps else "is quiet"),
                  gaps == (needed > capped))
            # With \qbeziermax raised as the warning says, no warning.
            if gaps:
                n = re.search(r"\\qbeziermax\}\{(\d+)\}", said[first]).group(1)
                again = warnings(zarn_check, workdir, unit,
                                 extra + ["--qbeziermax", n])
                check("gaps: quiet with --qbeziermax %s" % n, first not in again)
    check("gaps: met on both sides (%d capped, %d not)" % (sides[True],
                                                           sides[False]),
          sides[True] > 0 and sides[False] > 0)


def disc_cases(zarn_check, workdir):
    """Disc width from latex against the asked diameter: capped when it is
    drawn 0.5pt or more smaller than asked (beyond the rounding to points)."""
    sides = {True: 0, False: 0}
    for unit in ("3.87499pt", "3.875pt", "1.3617mm", "1.362mm", "5mm", "1pt",
                 "0.2in"):
        for diameter, thick in (("4", False), ("4", True), ("2.5", False)):
            text, _ = picture_file([(0, 0, 10, 10, 20, 0)],
                                   [(0, 0, diameter)])
            with open(os.path.join(workdir, "pic.tex"), "w") as f:
                f.write(text)
            extra = ["--thick"] if thick else []
            said = warnings(zarn_check, workdir, unit, extra)
            warned = any("15pt wide" in w for t in said.values() for w in t)
            lines = "\\thicklines" if thick else ""
            body = (lines + "\\setbox0\\hbox{\\circle*{%s}}"
                    "\\dimen0=%s\\unitlength"
                    "\\typeout{DISC=\\number\\wd0,\\number\\dimen0}" % (
                        diameter, diameter))
            _, log = latex(workdir, unit, "", body)
            m = re.search(r"^DISC=(-?\d+),(-?\d+)$", log, re.M)
            if not m:
                check("disc at %s: measured" % unit, False, "no DISC line")
                continue
            drawn, asked = int(m.group(1)), int(m.group(2))
            capped = asked - drawn >= 32768
            sides[capped] += 1
            check("disc %s at %s%s: asked %.3fpt, drawn %.3fpt, zarn-check %s"
                  % (diameter, unit, " (thick)" if thick else "",
                     asked / 65536.0, drawn / 65536.0,
                     "warns" if warned else "is quiet"), warned == capped)
    check("discs: met on both sides (%d capped, %d not)" % (sides[True],
                                                            sides[False]),
          sides[True] > 0 and sides[False] > 0)


def box_cases(zarn_check, workdir):
    """The box line zarn-check prints, pasted: a box warning exactly where
    \\begin{picture} stops."""
    sides = {True: 0, False: 0}
    for unit, half in (("1pt", 81900), ("1pt", 81930), ("1mm", 28750),
                       ("1mm", 28800)):
        text, _ = picture_file([(-half, 0, 0, 10, half, 0)])
        with open(os.path.join(workdir, "pic.tex"), "w") as f:
            f.write(text)
        run = subprocess.run([zarn_check, "--unitlength", unit, "pic.tex"],
                             cwd=workdir, capture_output=True, text=True,
                             timeout=60, check=False)
        box = run.stdout.splitlines()[0]
        warned = "on the box" in run.stdout
        log = compile_latex(workdir, document(unit, box + "\n\\end{picture}"))
        stopped = "! Dimension too large" in log
        sides[stopped] += 1
        check("box %s at %s: latex %s, zarn-check %s" % (
            box, unit, "stops" if stopped else "compiles",
            "warns" if warned else "is quiet"), warned == stopped)
    check("box: met on both sides", sides[True] > 0 and sides[False] > 0)


def real_run_cases(zarn_check, zarn, examples, workdir):
    """Pictures of the shipped example at many segments and unit lengths."""
    shutil.copy(os.path.join(examples, "damped.dat"), workdir)
    sides = {True: 0, False: 0}
    for option in (1, 200, 1000, 1500, 2000):
        replies = "damped.dat\npic.tex\n%d\n10 25\n0\n0\n" % option
        run = subprocess.run([zarn], cwd=workdir, input=replies, text=True,
                             capture_output=True, timeout=60, check=False)
        if run.returncode != 0 or not run.stdout.endswith("Done.\n"):
            check("zarn run, option %d" % option, False, run.stdout + run.stderr)
            continue
        for unit in ("1mm", "1pt", "0.5pt", "0.1mm"):
            said = stops(warnings(zarn_check, workdir, unit))
            log = compile_latex(workdir, document(
                unit, "\\begin{picture}(0,0)\n\\input{pic.tex}\n"
                "\\end{picture}"), halt=True)
            error = re.search(r"^! (.*?)\.?$", log, re.M)
            sides[error is not None] += 1
            first = said[min(said)] if said else None
            check("example, option %d, at %s: latex %s, zarn-check %s" % (
                option, unit, error.group(1) if error else "compiles",
                "%d stops, the first %s" % (len(said), first) if said
                else "quiet"),
                  (error is None) == (not said) and
                  (error is None or error.group(1) == first))
    check("real runs: met on both sides (%d stop, %d compile)" % (
        sides[True], sides[False]), sides[True] > 0 and sides[False] > 0)


def pict2e_cases(zarn_check, workdir):
    """With pict2e: the coordinates and the discs' diameters at 16384pt stop
    latex; legs of any length, curves of any reach and discs of any size
    below that are drawn."""
    counts = []
    rng = random.Random(13)
    for unit in ("1pt", "1mm", "0.5pt", "2.5bp"):
        edge = tenths_at(16384, unit)
        curves, markers = [], []
        for t in range(edge - 2, edge + 3):
            curves.append((0, 0, t, 0, 0, 10))      # control point x
            curves.append((0, 0, 0, 10, 5, -t))     # end y
            curves.append((-t, 0, 0, 0, 0, 0))      # start x
            markers.append((0, -t, "4"))            # marker y
        # Diameters on both sides of 16384pt.
        d = 16384 * 65536.0 / (float(re.match(r"[\d.]+", unit).group(0)) *
                               UNITS[unit[-2:]])
        for delta in (-0.001, -0.0001, 0.0001, 0.001):
            markers.append((0, 0, "%.4f" % (d + delta)))
        counts.append(compare_stops("coordinates and discs near 16384pt",
                                    zarn_check, workdir, unit, curves,
                                    markers, pict2e=True))
        # What stops plain LaTeX and not pict2e: legs too short or too long,
        # far reaches, more dots than \qbeziermax, discs wider than 15pt.
        curves = [(0, 0, 1, 0, 1, 0), (50, 50, 50, 50, 50, 50),
                  (0, 0, edge // 2 + 10, 0, edge // 2 + 10, 0),
                  (-(edge - 10), 0, 0, 0, edge - 10, 0),
                  (edge - 10, 0, -(edge - 10), 0, -(edge - 10), 0),
                  (0, 0, 5010, 3, 5010, 3)]
        for _ in range(20):
            curves.append(tuple(rng.randrange(-(edge - 1), edge)
                                for _ in range(6)))
        markers = [(0, 0, "40"), (10, 10, "%.4f" % (d / 2))]
        counts.append(compare_stops("what only plain LaTeX stops on",
                                    zarn_check, workdir, unit, curves,
                                    markers, pict2e=True))
    both_sides("with pict2e", counts)
    # Every disc is drawn to size (its radius is the start of the path that
    # pict2e writes), and zarn-check says none is drawn smaller.
    for unit in ("3.875pt", "5mm", "1pt"):
        text, _ = picture_file([(0, 0, 10, 10, 20, 0)], [(0, 0, "4")])
        with open(os.path.join(workdir, "pic.tex"), "w") as f:
            f.write(text)
        said = warnings(zarn_check, workdir, unit, ["--pict2e"])
        body = ("\\put(0,0){\\circle*{4}}\\dimen0=4\\unitlength"
                "\\typeout{ASKED=\\the\\dimen0}")
        _, log = latex(workdir, unit, "\\usepackage{pict2e}\n", body)
        asked = re.search(r"^ASKED=([\d.]+)pt$", log, re.M)
        listing = subprocess.run(["dvitype", "doc.dvi"], cwd=workdir,
                                 text=True, capture_output=True, timeout=60,
                                 check=False).stdout
        radius = re.search(r"scale ([\d.]+) 0 moveto", listing)
        if not asked or not radius:
            check("disc at %s with pict2e: measured" % unit, False,
                  "no size found")
            continue
        drawn = 2 * float(radius.group(1))
        check("disc 4 at %s with pict2e: asked %spt, drawn %.3fpt, "
              "zarn-check %s" % (unit, asked.group(1), drawn,
                                 "warns" if said else "is quiet"),
              not said and abs(drawn - float(asked.group(1))) < 0.01)


MEMORY_WARNING = "TeX capacity exceeded, sorry [main memory size=5000000]"
# zarn-check's costs in words (src/tex/limits.h) and its limit.
WORDS_PER_DOT, WORDS_PER_CURVE, WORDS_PER_DISC = 84, 58, 52
PICTURE_WORDS = 3000000


def memory_warned(zarn_check, workdir, unit, extra=()):
    run = subprocess.run([zarn_check, "--unitlength", unit] + list(extra) +
                         ["pic.tex"], cwd=workdir, capture_output=True,
                         text=True, timeout=60, check=False)
    return MEMORY_WARNING in run.stdout


def memory_stops(workdir, unit, engine="latex", lines=""):
    """Whether the engine runs out of main memory on pic.tex, on the first
    page of an article, where a picture's dots cost the most."""
    with open(os.path.join(workdir, "doc.tex"), "w") as f:
        f.write(document(unit, "\\begin{picture}(0,0)\n%s\\input{pic.tex}\n"
                               "\\end{picture}" % lines))
    subprocess.run([engine, "-interaction=nonstopmode", "-halt-on-error",
                    "doc.tex"], cwd=workdir, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=300, check=False)
    with open(os.path.join(workdir, "doc.log"), errors="replace") as f:
        log = f.read()
    if "Output written" not in log and "TeX capacity exceeded" not in log:
        raise RuntimeError(engine + " failed otherwise: " + log[-500:])
    return "TeX capacity exceeded" in log


def memory_cases(zarn_check, workdir):
    """Curves of one dot count (legs of `tenths` at 1pt), as many as fit in
    zarn-check's limit and discs to fill it: zarn-check is quiet and latex
    and pdflatex compile them; a disc or a curve more is warned of; a tenth
    more curves stop latex."""
    sides = {True: 0, False: 0}
    for what, tenths, dots, thick in (("21 dots", 20, 21, False),
                                      ("501 dots, capped", 1000, 501, False),
                                      ("21 dots, thick", 40, 21, True)):
        words = dots * WORDS_PER_DOT + WORDS_PER_CURVE
        n = PICTURE_WORDS // words
        fill = (PICTURE_WORDS - n * words) // WORDS_PER_DISC
        extra = ["--thick"] if thick else []
        lines = "\\thicklines" if thick else ""
        for count, discs, warned, engines in (
                (n, fill, False, ("latex", "pdflatex")),
                (n, fill + 1, True, ()),
                (n + 1, 0, True, ()),
                (n + n // 10 + 1, 0, True, ("latex",))):
            text, _ = picture_file([(0, 0, tenths, 0, 2 * tenths, 0)] * count,
                                   [(0, 0, "1")] * discs)
            with open(os.path.join(workdir, "pic.tex"), "w") as f:
                f.write(text)
            said = memory_warned(zarn_check, workdir, "1pt", extra)
            ok = said == warned
            detail = "zarn-check %s" % ("warns" if said else "is quiet")
            for engine in engines:
                stopped = memory_stops(workdir, "1pt", engine, lines)
                sides[stopped] += 1
                # Quiet means it compiles; what stops latex is warned of.
                ok = ok and stopped == warned
                detail += ", %s %s" % (engine,
                                       "stops" if stopped else "compiles")
            check("main memory: %d curves of %s and %d discs (%d words): %s" %
                  (count, what, discs, count * words + discs * WORDS_PER_DISC,
                   detail), ok, detail)
    check("main memory: met on both sides (%d stop, %d compile)" % (
        sides[True], sides[False]), sides[True] > 0 and sides[False] > 0)


def memory_real_run(zarn_check, zarn, workdir):
    """A zigzag of 2001 points in 2000 segments, 90mm by 50mm: latex stops on
    its dots, and zarn-check warns; the same 2mm high compiles, and
    zarn-check is quiet."""
    with open(os.path.join(workdir, "zigzag.dat"), "w") as f:
        f.write("2001\n" + "".join("%d %d\n" % (i, min(i % 8, 8 - i % 8))
                                    for i in range(2001)))
    for mult, stops in (("0.045 12.5", True), ("0.045 0.5", False)):
        replies = "zigzag.dat\npic.tex\n2000\n%s\n0\n0\n" % mult
        run = subprocess.run([zarn], cwd=workdir, input=replies, text=True,
                             capture_output=True, timeout=60, check=False)
        if run.returncode != 0:
            check("zigzag zarn run", False, run.stdout + run.stderr)
            continue
        said = memory_warned(zarn_check, workdir, "1mm")
        stopped = memory_stops(workdir, "1mm")
        check("main memory: a zigzag of 2000 segments at %s: latex %s, "
              "zarn-check %s" % (mult, "stops" if stopped else "compiles",
                                 "warns" if said else "is quiet"),
              said == stopped == stops)


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: latex_limits.py ZARN_CHECK ZARN EXAMPLES_DIR")
    if shutil.which("latex") is None:
        print("latex not found: skipping the check of the TeX-limit warnings "
              "against LaTeX (install texlive-latex-base)")
        return SKIP
    zarn_check = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="zarn-check-latex-") as workdir:
        coordinate_cases(zarn_check, workdir)
        short_leg_cases(zarn_check, workdir)
        long_leg_cases(zarn_check, workdir)
        gap_cases(zarn_check, workdir)
        disc_cases(zarn_check, workdir)
        box_cases(zarn_check, workdir)
        pict2e_cases(zarn_check, workdir)
        real_run_cases(zarn_check, os.path.abspath(sys.argv[2]), sys.argv[3],
                       workdir)
        memory_cases(zarn_check, workdir)
        memory_real_run(zarn_check, os.path.abspath(sys.argv[2]), workdir)
    print("latex limits: %d passed, %d failed" % (results["passed"],
                                                  results["failed"]))
    return 0 if results["failed"] == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
