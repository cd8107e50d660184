#!/usr/bin/env python3
"""zarn-fit's plan search on every kind of 2001-point data, as whole processes.

Each kind of data is written once, 2001 rows, into a scratch directory: a
smooth damped wave, a noisy sine without --smooth (also turned by 30
degrees and for plain LaTeX), |sin x| with its sharp corners over 40 and
over 9 units (also upright), a Gaussian rounded to six decimals, a narrow
peak on a flat baseline rounded to five decimals (also turned by 15, 30,
45, 60, 75 and 90 degrees), a weekly series of two decimals, a sawtooth, a
step, a flat line, a sine of 1000 periods, a sine rounded to one decimal,
the damped wave with markers, and two curves in one frame (-y 2,3). Each round
runs zarn-fit on every kind, each --before binary (it may be given more
than once) right before the --after one, so that a slow spell of the
machine hits them all; the script pins itself and so its children to one
core with --cpu. For each run it takes the child's processor time (user
and system, from wait4) and its wall time, and prints for each kind the
median of each, their goal (at most 0.25 s for every kind, under 0.03 s
for the smooth curve) and, with --before, the median of the per-round
ratios of the processor times to each before and whether each chose the
same plan and wrote the same pictures.

A benchmark, not a test: it exits 0 whether the goals are met or not, and
non-zero only when a run fails (a status other than 0 or 1); a --before
binary that refuses a kind's options (status 2: an older zarn-fit) is left
out of that kind.

    python3 benchmarks/fit_search.py --after build/zarn-fit
    python3 benchmarks/fit_search.py --before old/zarn-fit --after \\
        build/zarn-fit --rounds 21 --cpu 3
    python3 benchmarks/fit_search.py --before older/zarn-fit --before \\
        old/zarn-fit --after build/zarn-fit --cpu 3
"""

import argparse
import math
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

GOAL = 0.25
GOAL_SMOOTH = 0.03
ROWS = 2001
DATE_LINE = re.compile(rb"^% \d\d/\d\d/\d{4}  \d\d:\d\d:\d\d  .*$", re.M)


def rows(f, lo, hi, digits):
    return ["%.*f,%.*f" % (digits, x, digits, f(x))
            for x in (lo + (hi - lo) * i / (ROWS - 1) for i in range(ROWS))]


def weekly(digits=2):
    r = random.Random(1974)
    out = []
    for i in range(ROWS):
        t = i / 52.18
        v = 330 + 1.2 * t + 0.012 * t * t + 3 * math.sin(2 * math.pi * t)
        out.append("%.4f,%.*f" % (1974.4 + t, digits, v + r.gauss(0, 0.3)))
    return out


def two_curves():
    r = random.Random(7)
    out = []
    for i in range(ROWS):
        x = 10 * i / (ROWS - 1)
        out.append("%.6f,%.6f,%.6f" % (x, math.sin(x),
                                       math.cos(x) + r.gauss(0, 0.02)))
    return out


def kinds():
    """name -> (what it is, header, rows, extra options)."""
    noise = random.Random(2025)
    noisy = rows(lambda x: math.sin(x) + noise.gauss(0, 0.05), 0,
                 2 * math.pi, 6)
    peak = rows(lambda x: 0.02 + math.exp(-((x - 5) / 0.08) ** 2), 0, 10, 5)
    corners9 = rows(lambda x: abs(math.sin(x)), 0, 9, 6)
    wave = rows(lambda x: math.exp(-x / 4) * math.cos(2 * x), 0, 12, 10)
    turned = ["--axes", "none", "--angle"]
    return {
        "smooth": ("a damped wave, ten decimals", "x,y", wave, []),
        "noisy": ("a sine with noise of 0.05, no --smooth", "t,v", noisy,
                  []),
        "noisy30": ("the noisy sine turned by 30 degrees", "t,v", noisy,
                    turned + ["30"]),
        "plain": ("the noisy sine for plain LaTeX", "t,v", noisy,
                  ["--plain"]),
        "corners": ("|sin x| over 40 units, six decimals", "x,y",
                    rows(lambda x: abs(math.sin(x)), 0, 40, 6), []),
        "corners9": ("|sin x| over 9 units, six decimals", "x,y", corners9,
                     []),
        "upright": ("|sin x| over 9 units, upright", "x,y", corners9,
                    turned + ["90"]),
        "rounded": ("a Gaussian rounded to six decimals", "x,y",
                    rows(lambda x: math.exp(-x * x / 2), -6, 6, 6), []),
        "baseline": ("a narrow peak on a flat baseline, five decimals", "x,y",
                     peak, []),
        "peak15": ("the peak turned by 15 degrees", "x,y", peak,
                   turned + ["15"]),
        "peak30": ("the peak turned by 30 degrees", "x,y", peak,
                   turned + ["30"]),
        "peak45": ("the peak turned by 45 degrees", "x,y", peak,
                   turned + ["45"]),
        "peak60": ("the peak turned by 60 degrees", "x,y", peak,
                   turned + ["60"]),
        "peak75": ("the peak turned by 75 degrees", "x,y", peak,
                   turned + ["75"]),
        "peak90": ("the peak upright", "x,y", peak, turned + ["90"]),
        "weekly": ("a weekly series of two decimals, no --smooth", "t,ppm",
                   weekly(), []),
        "sawtooth": ("a sawtooth of ten teeth, six decimals", "x,y",
                     rows(lambda x: x % 1.0, 0, 10, 6), []),
        "step": ("a step from 0 to 1, six decimals", "x,y",
                 rows(lambda x: 1.0 if x >= 5 else 0.0, 0, 10, 6), []),
        "flat": ("a flat line", "x,y", rows(lambda x: 0.5, 0, 10, 6), []),
        "periods": ("a sine of 1000 periods, six decimals", "x,y",
                    rows(lambda x: math.sin(2 * math.pi * 100 * x + 1), 0, 10,
                         6), []),
        "onedec": ("a sine rounded to one decimal", "x,y",
                   rows(lambda x: 10 * math.sin(x / 7), 0, 200, 1), []),
        "markers": ("the damped wave with --markers", "x,y", wave,
                    ["--markers"]),
        "two": ("two curves in one frame, -y 2,3", "x,a,b", two_curves(),
                ["-y", "2,3"]),
    }


def plan_text(line):
    """The plan of a summary's first line: "option 12, 12 segments"."""
    text = line.decode()
    text = text[text.index("option"):] if "option" in text else text
    return text.split(";")[0]


def run(binary, work, name, extra):
    """The child's processor and wall seconds, its status and its output."""
    start = time.perf_counter()
    child = subprocess.Popen([binary, "-o", "out"] + extra + [name + ".csv"],
                             cwd=work, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL)
    out = child.stdout.read()
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code not in (0, 1):
        return None
    picture = b""
    for name in sorted(os.listdir(work)):
        if name.startswith("out") and name.endswith(".tex"):
            with open(os.path.join(work, name), "rb") as f:
                picture += DATE_LINE.sub(b"", f.read())
    return usage.ru_utime + usage.ru_stime, wall, code, out, picture


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--after", default="build/zarn-fit")
    p.add_argument("--before", action="append", default=[])
    p.add_argument("--rounds", type=int, default=11)
    p.add_argument("--cpu", type=int)
    a = p.parse_args()
    if a.cpu is not None:
        os.sched_setaffinity(0, {a.cpu})
    binaries = [os.path.abspath(b) for b in a.before] + \
        [os.path.abspath(a.after)]
    scratch = tempfile.mkdtemp(prefix="zarn-fit-search-")
    try:
        cases = kinds()
        dirs = {}
        for name, (_, header, data, _) in cases.items():
            for b in range(len(binaries)):
                d = os.path.join(scratch, "%s-%d" % (name, b))
                os.makedirs(d)
                with open(os.path.join(d, name + ".csv"), "w") as f:
                    f.write(header + "\n" + "\n".join(data) + "\n")
                dirs[(name, b)] = d
        cpu = {k: [] for k in dirs}
        wall = {k: [] for k in dirs}
        last = {}
        refused = set()
        for _ in range(a.rounds):
            for name, (_, _, _, extra) in cases.items():
                for b, binary in enumerate(binaries):
                    if (name, b) in refused:
                        continue
                    r = run(binary, dirs[(name, b)], name, extra)
                    if r is None:
                        if b == len(binaries) - 1 or not extra:
                            sys.exit("fit_search: %s on %s failed" %
                                     (binary, name))
                        refused.add((name, b))
                        continue
                    c, w, code, out, picture = r
                    cpu[(name, b)].append(c)
                    wall[(name, b)].append(w)
                    last[(name, b)] = (code, out.splitlines()[0], picture)
        after = len(binaries) - 1
        print("%-9s %-48s %-26s %9s %9s %s" %
              ("kind", "data (2001 rows)", "plan, exit status", "cpu s",
               "wall s", "goal"))
        for name, (what, _, _, _) in cases.items():
            code, plan, picture = last[(name, after)]
            goal = GOAL_SMOOTH if name == "smooth" else GOAL
            c = statistics.median(cpu[(name, after)])
            print("%-9s %-48s %-26s %9.4f %9.4f %s %g: %s" %
                  (name, what, plan_text(plan) + ", " + str(code), c,
                   statistics.median(wall[(name, after)]),
                   "<" if name == "smooth" else "<=", goal,
                   "met" if c <= goal else "NOT MET"))
        for b, before in enumerate(a.before):
            print("\nbefore: %s\n%-9s %12s %12s %14s %s" %
                  (before, "kind", "before cpu s", "after cpu s",
                   "median ratio", "same plan and pictures"))
            for name in cases:
                if (name, b) in refused:
                    print("%-9s %12s" % (name, "refused"))
                    continue
                ratios = [y / x for x, y in zip(cpu[(name, b)],
                                                 cpu[(name, after)]) if x > 0]
                same = last[(name, b)][1:] == last[(name, after)][1:]
                print("%-9s %12.4f %12.4f %14.3f %s" %
                      (name, statistics.median(cpu[(name, b)]),
                       statistics.median(cpu[(name, after)]),
                       statistics.median(ratios), "yes" if same else "NO"))
    finally:
        shutil.rmtree(scratch)


if __name__ == "__main__":
    main()
