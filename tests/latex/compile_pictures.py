#!/usr/bin/env python3
"""Compiles zarn picture files with real LaTeX, plain and with pict2e.

Usage: compile_pictures.py ZARN EXAMPLES_DIR

Runs zarn in scratch directories on generated point sets and on the shipped
example, checks that exactly the curves whose three points print alike are
written as comments (%qbezier), wraps each picture file in a minimal document
sized to its placed values and compiles it with latex, once plain and once
with pict2e.  It also
pins the limits of TeX that a picture file runs into (dimensions, dots of a
plain \\qbezier, short control legs, filled discs), each case with the outcome
it must have, and checks that broken picture files are refused.

Exit status: 0 when every case has its expected outcome, 1 otherwise, 77 when
latex is not installed.
"""

import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
DIM = "Dimension too large"
OVERFLOW = "Arithmetic overflow"
MISSING = "Missing number, treated as zero"

results = {"passed": 0, "failed": 0}


def check(name, ok, detail=""):
    """Counts one expectation and prints its outcome."""
    results["passed" if ok else "failed"] += 1
    print(("ok    " if ok else "FAIL  ") + name + ("" if ok else ": " + detail))


def latex(workdir, name, text):
    """Compiles name.tex holding text in workdir; returns (first error, log)."""
    with open(os.path.join(workdir, name + ".tex"), "w") as f:
        f.write(text)
    subprocess.run(
        ["latex", "-interaction=nonstopmode", "-halt-on-error", name + ".tex"],
        cwd=workdir, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL, timeout=120, check=False)
    with open(os.path.join(workdir, name + ".log"), errors="replace") as f:
        log = f.read()
    error = re.search(r"^! (.*?)\.?$", log, re.M)
    return (error.group(1) if error else None), log


def document(body, unitlength, pict2e, preamble=""):
    """A minimal document holding body at the given unit length."""
    return ("\\documentclass{article}\n" +
            ("\\usepackage{pict2e}\n" if pict2e else "") + preamble +
            "\\begin{document}\n\\setlength{\\unitlength}{%s}\n" % unitlength +
            body + "\n\\end{document}\n")


POINT = re.compile(r"\(([^,()]*),([^,()]*)\)")
CURVE = re.compile(r"^[\\%]qbezier(\((.{8}),(.{8}) \)){3}$")


def placed_points(picture):
    """The finite (x, y) points of the \\qbezier and \\put lines."""
    points = []
    for line in picture.splitlines():
        if line.startswith("\\qbezier") or line.startswith("\\put"):
            for x, y in POINT.findall(line):
                try:
                    px, py = float(x), float(y)
                except ValueError:
                    continue
                if math.isfinite(px) and math.isfinite(py):
                    points.append((px, py))
    return points


def commented_curves(picture):
    """The number of curve records written as comments, or None when one of
    them is commented and does not show one point, or the reverse."""
    commented = 0
    for line in picture.splitlines():
        if not line[1:].startswith("qbezier"):
            continue
        if not CURVE.match(line):
            return None
        xs = {line[9 + 20 * k:17 + 20 * k] for k in range(3)}
        ys = {line[18 + 20 * k:26 + 20 * k] for k in range(3)}
        one_point = (len(xs) == 1 and len(ys) == 1 and
                     "*" not in xs.pop() + ys.pop())
        if one_point != line.startswith("%"):
            return None
        commented += one_point
    return commented


def wrap(picture_name, picture, unitlength, pict2e):
    """A document whose picture box spans every placed value of the file."""
    points = placed_points(picture) or [(0.0, 0.0)]
    margin = 5  # half a marker and some air
    x0 = math.floor(min(p[0] for p in points)) - margin
    y0 = math.floor(min(p[1] for p in points)) - margin
    x1 = math.ceil(max(p[0] for p in points)) + margin
    y1 = math.ceil(max(p[1] for p in points)) + margin
    body = ("\\begin{picture}(%d,%d)(%d,%d)\n\\input{%s}\n\\end{picture}" %
            (x1 - x0, y1 - y0, x0, y0, picture_name))
    return document(body, unitlength, pict2e)


def run_zarn(zarn, workdir, points, option, xmult, ymult, angle, shift):
    """Runs zarn on points in workdir; returns the picture file or None."""
    with open(os.path.join(workdir, "points.dat"), "w") as f:
        f.write("%d\n" % len(points))
        f.writelines("%.6f %.6f\n" % p for p in points)
    replies = "points.dat\npic.tex\n%s\n%s %s\n%s\n%s\n" % (
        option, xmult, ymult, angle, shift)
    run = subprocess.run([zarn], cwd=workdir, input=replies, text=True,
                         capture_output=True, timeout=60, check=False)
    if run.returncode != 0 or not run.stdout.endswith("Done.\n"):
        return None
    with open(os.path.join(workdir, "pic.tex")) as f:
        return f.read()


def wave(n, x_end):
    return [(x_end * i / (n - 1),
             math.sin(x_end * i / (n - 1)) * math.exp(-x_end * i / (n - 1) / 8))
            for i in range(n)]


WAVE = wave(49, 12.0)
DENSE = wave(2001, 20.0)
TWO = [(-5.0, -2.0), (5.0, 3.0)]
# A minimum and two zero crossings within 0.05 unit of the origin at
# multipliers 10: two of option 1's segments print as one point.
PARABOLA = [(x, x * x - 0.000001) for x in
            (-1 + 0.05 * i for i in range(41))]
TRIANGLE = [(0.0, 0.0), (1.0, 1.0), (2.0, 0.0)]
EXAMPLE = "the shipped example's points"

# name, points, option, xmult, ymult, angle, shift, \unitlength,
# expected first error: plain LaTeX, with pict2e (None: compiles).
RUNS = [
    ("option 0", WAVE, 0, 10, 25, 0, 0, "1mm", None, None),
    ("option 1, angle 30, shift 15", WAVE, 1, 10, 25, 30, 15, "1mm", None,
     None),
    ("option 1, angle 90, x multiplier -10", WAVE, 1, -10, 25, 90, 0, "1mm",
     None, None),
    ("option 0, angle -360, y multiplier -25, shift -40", WAVE, 0, 10, -25,
     -360, -40, "1mm", None, None),
    ("7 segments, x multiplier 0", WAVE, 7, 0, 25, 0, 5, "1mm", None, None),
    ("2 segments", WAVE, 2, 10, 25, 0, 0, "1mm", None, None),
    ("2000 segments, angle 30", WAVE, 2000, 50, 50, 30, 0, "1pt", None, None),
    ("2000 segments of 2001 points", DENSE, 2000, 100, 50, 0, 0, "1pt", None,
     None),
    # Two points: straight segments, whose control point is their midpoint.
    ("two points, option 0", TWO, 0, 10, 10, 0, 0, "1mm", None, None),
    ("two points, option 1, angle 30", TWO, 1, 10, 10, 30, 0, "1mm", None,
     None),
    ("two points, 5 segments, shift 50", TWO, 5, -10, 10, 0, 50, "1mm", None,
     None),
    # A curve whose three points print alike is a comment and stops nothing;
    # every other one has a leg of 0.1 unit or more, which at 1pt or more
    # plain LaTeX draws. Below 1pt legs can be too short.
    ("zero multipliers", WAVE, 0, 0, 0, 0, 0, "1mm", None, None),
    ("option 1 through a minimum at the origin", PARABOLA, 1, 10, 10, 0, 0,
     "1mm", None, None),
    ("2000 segments of three points, angle 30", TRIANGLE, 2000, 25, 20, 30,
     10, "1pt", None, None),
    ("2000 segments over 120 units", WAVE, 2000, 10, 10, 0, 0, "1pt", None,
     None),
    ("example, 2000 segments at 1mm", EXAMPLE, 2000, 10, 25, 0, 0, "1mm",
     None, None),
    ("example, 2000 segments at 1cm", EXAMPLE, 2000, 1, 2.5, 0, 0, "1cm",
     None, None),
    ("example, 400 segments at 0.5pt", EXAMPLE, 400, 10, 25, 0, 0, "0.5pt",
     None, None),
    ("example, 500 segments at 0.5pt", EXAMPLE, 500, 10, 25, 0, 0, "0.5pt",
     OVERFLOW, None),
    # Placed values times \unitlength must stay within 16383pt.
    ("x multiplier 2000 at 1pt", WAVE, 0, 2000, 25, 0, 0, "1pt", DIM, DIM),
    ("x multiplier 2000 at 0.5pt", WAVE, 0, 2000, 25, 0, 0, "0.5pt", None,
     None),
]

# name, \unitlength, body, expected first error: plain, with pict2e.
LIMITS = [
    ("put at 16383pt", "1pt", "\\put(16383,0){\\circle*{4}}", None, None),
    ("put at 16384pt", "1pt", "\\put(16384,0){\\circle*{4}}", DIM, DIM),
    ("put at -16384pt", "1pt", "\\put(0,-16384){\\circle*{4}}", DIM, DIM),
    ("put at 5758mm (16383.0pt)", "1mm", "\\put(5758,0){\\circle*{4}}", None,
     None),
    ("put at 5759mm (16385.9pt)", "1mm", "\\put(5759,0){\\circle*{4}}", DIM,
     DIM),
    ("legs of 0.1pt", "1pt", "\\qbezier(0,0)(0.1,0)(0.1,0)", None, None),
    # Whatever the tenths, a leg of 0.1 unit at 1pt is long enough.
    ("legs of 0.1 unit at 1pt from -1.5 to 1.5 and from 8000 to 8001", "1pt",
     "".join("\\qbezier(%.1f,%.1f)(%.1f,%.1f)(%.1f,%.1f)" %
             (a, -a, b, -b, b, -b)
             for a, b in [(k / 10, k / 10 + 0.1) for k in range(-15, 15)] +
             [(8000 + k / 10, 8000.1 + k / 10) for k in range(10)]),
     None, None),
    ("legs of 0.09pt", "1pt", "\\qbezier(0,0)(0.09,0)(0.09,0)", OVERFLOW,
     None),
    ("one point", "1pt", "\\qbezier(5,5)(5,5)(5,5)", OVERFLOW, None),
    ("legs 0.113pt long, 0.08pt in x and y", "1pt",
     "\\qbezier(0,0)(0.08,0.08)(0.16,0.16)", OVERFLOW, None),
    ("legs of 0.9 units at 0.1pt", "0.1pt", "\\qbezier(0,0)(0.9,0)(0.9,0)",
     OVERFLOW, None),
    ("legs of 1 unit at 0.1pt", "0.1pt", "\\qbezier(0,0)(1,0)(1,0)", None,
     None),
    # Plain LaTeX doubles a leg in a dimension register.
    ("leg of 8191pt", "1pt", "\\qbezier(0,0)(8191,0)(8191,0)", None, None),
    ("leg of 8192pt", "1pt", "\\qbezier(0,0)(8192,0)(8192,0)", OVERFLOW, None),
]

# Broken picture lines put in place of the first curve of a good file.
BROKEN = [
    ("nan control point",
     "\\qbezier(     0.0,     0.0 )(     nan,     nan )(    13.7,    37.3 )"),
    ("inf control point",
     "\\qbezier(     0.0,     0.0 )(     inf,    -inf )(    13.7,    37.3 )"),
    ("asterisk field",
     "\\qbezier(     0.0,     0.0 )(********,    37.3 )(    13.7,    37.3 )"),
]

BOTH = ((False, "plain"), (True, "pict2e"))


def expect_compile(name, workdir, text, expected):
    error, _ = latex(workdir, "doc", text)
    check(name, error == expected,
          "expected %s, got %s" % (expected or "no error", error or "no error"))


def point_file(path):
    """The points of a point file whose values are plain numbers."""
    with open(path) as f:
        count = int(f.readline().split()[0])
        values = [float(v) for v in f.read().split()]
    return list(zip(values[0:2 * count:2], values[1:2 * count:2]))


# Curves written as comments, for the runs that have them.
COMMENTED = {
    "zero multipliers": "all",
    "option 1 through a minimum at the origin": 2,
    "2000 segments of three points, angle 30": 1253,
    "2000 segments over 120 units": 658,
    "example, 2000 segments at 1mm": 352,
    "example, 2000 segments at 1cm": 1743,
}


def run_cases(zarn, examples, scratch):
    example = point_file(os.path.join(examples, "damped.dat"))
    for (name, points, option, xmult, ymult, angle, shift, unit, plain,
         with_pict2e) in RUNS:
        workdir = tempfile.mkdtemp(dir=scratch)
        if points is EXAMPLE:
            points = example
        picture = run_zarn(zarn, workdir, points, option, xmult, ymult, angle,
                           shift)
        check("zarn run: " + name, picture is not None, "no picture file")
        if picture is None:
            continue
        commented = commented_curves(picture)
        expected = COMMENTED.get(name, 0)
        if expected == "all":
            expected = picture.count("\n\\put(") - 1
        check("commented curves: " + name, commented == expected,
              "expected %s, got %s" % (expected, commented))
        if points is TWO:
            check("finite values: " + name,
                  not re.search(r"nan|inf", picture, re.I), picture)
        for (pict2e, label), expected in zip(BOTH, (plain, with_pict2e)):
            expect_compile("%s [%s]" % (name, label), workdir,
                           wrap("pic.tex", picture, unit, pict2e), expected)


# The shipped data sets: point file, replies file, picture file.
SHIPPED = [("damped.dat", "replies.txt", "damped.tex"),
           ("decay.dat", "decay-replies.txt", "decay.tex"),
           ("resonance.dat", "resonance-replies.txt", "resonance.tex")]


def shipped_picture(zarn, examples, workdir, points, replies, picture):
    """Runs zarn on a shipped data set in workdir; returns its picture file."""
    shutil.copy(os.path.join(examples, points), workdir)
    with open(os.path.join(examples, replies)) as f:
        run = subprocess.run([zarn], cwd=workdir, stdin=f, text=True,
                             capture_output=True, timeout=60, check=False)
    ok = run.returncode == 0 and run.stdout.endswith("Done.\n")
    check("zarn run: shipped " + points, ok, run.stdout + run.stderr)
    if not ok:
        return None
    with open(os.path.join(workdir, picture)) as f:
        text = f.read()
    for pict2e, label in BOTH:
        expect_compile("shipped %s [%s]" % (points, label), workdir,
                       wrap(picture, text, "1mm", pict2e), None)
    return text


def example_cases(zarn, examples, scratch):
    workdir = tempfile.mkdtemp(dir=scratch)
    pictures = [shipped_picture(zarn, examples, workdir, *files)
                for files in SHIPPED]
    picture = pictures[0]
    if picture is None:
        return
    with open(os.path.join(examples, "document.tex")) as f:
        shipped = f.read()
    for pict2e, label in BOTH:
        text = (shipped.replace("\\begin{document}",
                                "\\usepackage{pict2e}\n\\begin{document}")
                if pict2e else shipped)
        expect_compile("shipped document.tex [%s]" % label, workdir, text, None)

    good = picture.splitlines()
    first_curve = next(
        i for i, l in enumerate(good) if l.startswith("\\qbezier"))
    for name, line in BROKEN:
        lines = list(good)
        lines[first_curve] = line
        broken = "\n".join(lines) + "\n"
        with open(os.path.join(workdir, "broken.tex"), "w") as f:
            f.write(broken)
        for pict2e, label in BOTH:
            expect_compile("broken file, %s [%s]" % (name, label), workdir,
                           wrap("broken.tex", broken, "1mm", pict2e), MISSING)


def dots(workdir):
    """The rules in doc.dvi: the dots of a \\qbezier drawn by plain LaTeX."""
    listing = subprocess.run(["dvitype", "doc.dvi"], cwd=workdir, text=True,
                             capture_output=True, timeout=60, check=False)
    return len(re.findall(r"^\d+: (?:set|put)rule", listing.stdout, re.M))


def limit_cases(scratch):
    workdir = tempfile.mkdtemp(dir=scratch)
    for name, unit, body, plain, with_pict2e in LIMITS:
        picture = "\\begin{picture}(0,0)\n%s\n\\end{picture}" % body
        for (pict2e, label), expected in zip(BOTH, (plain, with_pict2e)):
            expect_compile("%s [%s]" % (name, label), workdir,
                           document(picture, unit, pict2e), expected)

    # Plain LaTeX sets min(\qbeziermax, longest leg / 0.1pt) + 1 dots.
    long_curve = ("\\begin{picture}(200,10)\n"
                  "\\qbezier(0,0)(100,0)(200,0)\n\\end{picture}")
    for name, unit, preamble, pict2e, expected in [
        ("short curve, 2.8pt legs", "0.01mm", "", False, 29),
        ("long curve, 285pt legs", "1mm", "", False, 501),
        ("long curve, \\qbeziermax 5000", "1mm",
         "\\renewcommand{\\qbeziermax}{5000}\n", False, 2846),
        ("long curve, pict2e", "1mm", "", True, 0),
    ]:
        error, _ = latex(workdir, "doc",
                         document(long_curve, unit, pict2e, preamble))
        count = dots(workdir) if error is None else -1
        check("dots: " + name, count == expected,
              "expected %d, got %d (%s)" % (expected, count, error))

    # Plain LaTeX draws a filled disc from a font: whole points, at most 15pt.
    disc = "\\setbox0\\hbox{\\circle*{4}}\\typeout{DISC=\\the\\wd0}"
    for unit, expected in [("1pt", 4.0), ("1mm", 11.0), ("5mm", 15.0)]:
        error, log = latex(workdir, "doc", document(disc, unit, False))
        width = re.search(r"^DISC=([-\d.]+)pt$", log, re.M)
        got = float(width.group(1)) if width else -1.0
        check("\\circle*{4} at %s is %gpt wide" % (unit, expected),
              error is None and abs(got - expected) < 0.001,
              "got %s (%s)" % (got, error))

    # pict2e draws it to size: at 5mm a disc of radius 10mm = 28.4527pt.
    picture = "\\begin{picture}(0,0)\\put(0,0){\\circle*{4}}\\end{picture}"
    error, _ = latex(workdir, "doc", document(picture, "5mm", True))
    listing = subprocess.run(["dvitype", "doc.dvi"], cwd=workdir, text=True,
                             capture_output=True, timeout=60, check=False)
    radius = re.search(r"scale ([\d.]+) 0 moveto", listing.stdout)
    got = float(radius.group(1)) if radius else -1.0
    check("\\circle*{4} at 5mm with pict2e has radius 28.4527pt",
          error is None and abs(got - 28.4527) < 0.001,
          "got %s (%s)" % (got, error))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: compile_pictures.py ZARN EXAMPLES_DIR")
    if shutil.which("latex") is None:
        print("latex not found: skipping the LaTeX check "
              "(install texlive-latex-base and texlive-pictures)")
        return SKIP
    zarn, examples = os.path.abspath(sys.argv[1]), sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="zarn-latex-") as scratch:
        run_cases(zarn, examples, scratch)
        example_cases(zarn, examples, scratch)
        limit_cases(scratch)
    print("latex: %d passed, %d failed" % (results["passed"], results["failed"]))
    return 0 if results["failed"] == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
