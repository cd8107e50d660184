#!/usr/bin/env python3
"""Times the typesetting of zarn-fit's figures beside pgfplots' of the same
curves.

Usage: figures_typeset.py ZARN_FIT [--rounds N] [--copies N]

Makes two figures with zarn-fit at 100x62mm: three damped responses of 2001
rows each in one frame with a legend (solid, dashed, dotted; and the same
curves all solid, which the styles' cost is told against), and a decay
over six decades on a log y axis (121 rows). Beside each it writes the same
curves from the same data files as a pgfplots axis of the same size (the
legend in the same corner, semilogyaxis for the decay), and typesets a
document of COPIES (default 20) of each figure with pdflatex: zarn-fit's
with pict2e and without, pgfplots' as it stands. The runs alternate, ROUNDS
times (default 5), and the least wall time of each is printed, with its
ratio to zarn-fit's with pict2e. Needs pdflatex with pict2e and pgfplots
(both in Debian's texlive-pictures).
"""

import argparse
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

DAMPING = "damping.csv"
DECAY = "decay.csv"


def write_data(work):
    with open(os.path.join(work, DAMPING), "w") as f:
        f.write("t,weak,medium,strong\n")
        for i in range(2001):
            t = i * 0.005
            f.write("%.3f,%.9f,%.9f,%.9f\n" % (
                t, math.exp(-0.2 * t) * math.cos(3 * t),
                math.exp(-0.6 * t) * math.cos(3 * t),
                math.exp(-1.5 * t) * math.cos(3 * t)))
    with open(os.path.join(work, DECAY), "w") as f:
        f.write("time_s,signal_V\n")
        for i in range(121):
            f.write("%.2f,%.6e\n" % (i * 0.05, 1000 * 10 ** (-i * 0.05)))


PGFPLOTS_CURVES = r"""\begin{tikzpicture}
\begin{axis}[width=100mm,height=62mm,scale only axis=false,xlabel=t,
  legend pos=north east,xmin=0,xmax=10]
\addplot[no marks,black,solid] table[col sep=comma,x=t,y=weak]{damping.csv};
\addplot[no marks,black,dashed] table[col sep=comma,x=t,y=medium]{damping.csv};
\addplot[no marks,black,dotted] table[col sep=comma,x=t,y=strong]{damping.csv};
\legend{weak,medium,strong}
\end{axis}
\end{tikzpicture}"""

PGFPLOTS_DECAY = r"""\begin{tikzpicture}
\begin{semilogyaxis}[width=100mm,height=62mm,xlabel=time\_s,
  ylabel=signal\_V,xmin=0,xmax=6]
\addplot[no marks,black] table[col sep=comma,x=time_s,y=signal_V]{decay.csv};
\end{semilogyaxis}
\end{tikzpicture}"""


def document(preamble, body, copies):
    return ("\\documentclass{article}\n" + preamble +
            "\\pagestyle{empty}\n\\begin{document}\n" +
            "".join(body + "\n\\par\n" for _ in range(copies)) +
            "\\end{document}\n")


def typeset(work, name):
    start = time.monotonic()
    r = subprocess.run(["pdflatex", "-interaction=nonstopmode",
                        "-halt-on-error", name + ".tex"], cwd=work,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
    took = time.monotonic() - start
    if r.returncode != 0:
        with open(os.path.join(work, name + ".log"), errors="replace") as f:
            errors = [l for l in f if l.startswith("!")]
        sys.exit("pdflatex failed on %s: %s" % (name, "".join(errors[:2])))
    return took


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("zarn_fit")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--copies", type=int, default=20)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="zarn-typeset-")
    try:
        write_data(work)
        for command in (["-y", "2,3,4", "--legend", "weak,medium,strong",
                         "-o", "curves", DAMPING],
                        ["-y", "2,3,4", "--legend", "weak,medium,strong",
                         "--styles", "solid", "-o", "solid", DAMPING],
                        ["--ylog", "-o", "log", DECAY]):
            subprocess.run([os.path.abspath(args.zarn_fit)] + command,
                           cwd=work, check=True, stdout=subprocess.DEVNULL)
        pgf = "\\usepackage{pgfplots}\n\\pgfplotsset{compat=1.18}\n"
        docs = {}
        for figure, body in (("curves", PGFPLOTS_CURVES),
                             ("log", PGFPLOTS_DECAY)):
            zarn = "\\input{%s-figure.tex}" % figure
            docs[figure] = [
                ("zarn-fit, pict2e", "\\usepackage{pict2e}\n", zarn),
                ("zarn-fit, plain LaTeX", "", zarn),
                ("pgfplots", pgf, body)]
        # The styles' cost: the same curves all solid.
        docs["curves"][2:2] = [
            ("all solid, pict2e", "\\usepackage{pict2e}\n",
             "\\input{solid-figure.tex}"),
            ("all solid, plain LaTeX", "", "\\input{solid-figure.tex}")]
        times = {}
        for figure, runs in docs.items():
            for k, (what, preamble, body) in enumerate(runs):
                name = "typeset-%s-%d" % (figure, k)
                with open(os.path.join(work, name + ".tex"), "w") as f:
                    f.write(document(preamble, body, args.copies))
        for _ in range(args.rounds):
            for figure, runs in docs.items():
                for k, (what, _, _) in enumerate(runs):
                    took = typeset(work, "typeset-%s-%d" % (figure, k))
                    key = (figure, what)
                    times[key] = min(times.get(key, took), took)
        for figure, runs in docs.items():
            base = times[(figure, runs[0][0])]
            print("%s, %d figures:" % (figure, args.copies))
            for what, _, _ in runs:
                t = times[(figure, what)]
                print("  %-24s %6.3f s  %5.2fx" % (what, t, t / base))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
