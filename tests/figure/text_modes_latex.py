#!/usr/bin/env python3
"""The figure check's texts held to real LaTeX, command by command.

Usage: text_modes_latex.py ZARN_CHECK TEXT_CHECK_CC

Reads the table of control sequences that a figure's text may hold from
TEXT_CHECK_CC (figure/text_check.cc), so that an entry added there is held
here too, and puts each of them, with two arguments, in text and in math,
and the characters that only math or only text takes, on a \\makebox line
of a figure that zarn-check --figure judges. Every text it takes typesets
in latex and pdflatex (all in one document each) with no command that
LaTeX calls invalid in math mode; every text it refuses for its mode stops
pdflatex alone, or makes it say so.

Exit status: 0 when every check holds, 1 otherwise, 77 when latex or
pdflatex is missing.
"""

import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
results = {"passed": 0, "failed": 0}


def check(name, ok, detail=""):
    results["passed" if ok else "failed"] += 1
    if not ok:
        print("FAIL  " + name + ": " + detail)
    return ok


def commands(source):
    """The names in the table of text_check.cc: {"name", Where::k..., b}."""
    text = open(source, encoding="utf-8").read()
    names = re.findall(r'\{"((?:[^"\\]|\\.)+)", Where::k\w+, (?:true|false)\}',
                       text)
    return [n.replace('\\"', '"').replace("\\\\", "\\") for n in names]


def texts(names):
    """Each command with two arguments, and the characters of one mode, in
    text and in math."""
    parts = ["\\" + n + "{x}{x}" for n in names]
    parts += ["x^{2}", "x_{2}", "caf\u00e9", "\u2013"]
    return [p for part in parts for p in (part, "$" + part + "$")]


def figure(text):
    return ("\\setlength{\\unitlength}{1mm}%\n"
            "\\begin{picture}(100,60)(0,0)%\n"
            "\\put(50,30){\\makebox(0,0)[t]{" + text + "}}\n"
            "\\input{p.tex}%\n"
            "\\end{picture}%\n")


def taken(zarn_check, work, text):
    """zarn-check --figure's verdict: "" when it takes the text, else its
    reason."""
    path = os.path.join(work, "f-%d.tex" % abs(hash(text)))
    with open(path, "w", encoding="utf-8") as f:
        f.write(figure(text))
    r = subprocess.run([zarn_check, "--figure", path], capture_output=True,
                       text=True, check=False)
    os.remove(path)
    return "" if r.returncode == 0 else r.stderr.strip().split(": ")[-1]


def compiles(engine, work, body):
    """Whether `engine` typesets a document of these \\put lines, and
    without a command that it says is invalid in math mode."""
    folder = tempfile.mkdtemp(dir=work)
    with open(os.path.join(folder, "t.tex"), "w", encoding="utf-8") as f:
        f.write("\\documentclass{article}\n\\begin{document}\n"
                "\\begin{picture}(100,60)\n" + body +
                "\\end{picture}\n\\end{document}\n")
    r = subprocess.run([engine, "-interaction=nonstopmode", "-halt-on-error",
                        "-no-shell-escape", "t.tex"], cwd=folder,
                       capture_output=True, check=False)
    log = open(os.path.join(folder, "t.log"), errors="replace").read()
    shutil.rmtree(folder)
    return r.returncode == 0 and "invalid in math mode" not in log


def put(text):
    return "\\put(50,30){\\makebox(0,0)[t]{" + text + "}}\n"


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    for engine in ("latex", "pdflatex"):
        if shutil.which(engine) is None:
            print("%s not found: skipped" % engine)
            return SKIP
    zarn_check, source = sys.argv[1:]
    names = commands(source)
    check("the table of text_check.cc read: %d commands" % len(names),
          len(names) > 100 and "alpha" in names and "'" in names,
          str(names[:5]))
    work = tempfile.mkdtemp(prefix="zarn-text-modes-")
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
            cases = texts(names)
            verdicts = list(pool.map(lambda t: taken(zarn_check, work, t),
                                     cases))
            good = [t for t, v in zip(cases, verdicts) if v == ""]
            mode = [t for t, v in zip(cases, verdicts)
                    if "math in a text" in v]
            other = [(t, v) for t, v in zip(cases, verdicts)
                     if v and "math in a text" not in v]
            check("every refusal is one of mode", not other, str(other[:3]))
            check("texts taken and refused for their mode: %d and %d" %
                  (len(good), len(mode)), len(good) > 100 and len(mode) > 50)
            for engine in ("latex", "pdflatex"):
                if compiles(engine, work, "".join(put(t) for t in good)):
                    check("%s typesets every text taken" % engine, True)
                    continue
                alone = list(pool.map(
                    lambda t: (t, compiles(engine, work, put(t))), good))
                for t, ok in alone:
                    check("%s typesets %s, which the check takes" %
                          (engine, t), ok)
            for t, ok in pool.map(
                    lambda t: (t, compiles("pdflatex", work, put(t))), mode):
                check("pdflatex stops on %s, which the check refuses, or "
                      "says it is invalid in math mode" % t, not ok)
    finally:
        shutil.rmtree(work)
    print("%d passed, %d failed" % (results["passed"], results["failed"]))
    return 1 if results["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
