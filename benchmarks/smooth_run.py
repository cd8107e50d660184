#!/usr/bin/env python3
"""--smooth on ten million rows, as whole processes.

The data: a sine of period 2500 over x from 0 to 10000 with normal noise of
0.1 (seeded), as `%.3f %.6f` rows, ten million of them and, over the same
range, one million. Each round runs, in turn, the read alone (`zarn-points
--max 2001`) and `zarn-points --smooth`, and with --before the same two by
another build, so that a slow spell of the machine hits them all; the
medians of the wall times and of the processor times (user and system),
the medians of the per-round ratios of each build's smoothing to its own
read by both, the largest resident sets (the smoothing's in bytes a row)
and the machine's load average before and after are printed. Then, once each: `zarn-fit
--smooth` on the ten million rows (its exit status and time), the smoothing
under `ulimit -v 1000000`, and how far each build's smoothed points (2001 of
the rows) lie from the sine, RMS, at one and at ten million rows.

A benchmark, not a test: it prints its table next to the goals and exits 0
whether the goals are met or not; non-zero only when it cannot measure.

    python3 benchmarks/smooth_run.py --bin build-release
    python3 benchmarks/smooth_run.py --bin build-release \\
        --before build-before/release --rounds 5 --work /tmp/smooth-run
    python3 benchmarks/smooth_run.py --bin build-release \\
        --before build-before/release --also "no AVX-512=build-noavx" ...
"""

import argparse
import math
import os
import random
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

GOAL_RATIO = 3.0
GOAL_BYTES = 64
PERIOD = 2500.0
SPAN = 10000.0
SIGMA = 0.1
LIMIT_KB = 1000000


def fail(text):
    print(f"smooth_run: {text}", file=sys.stderr)
    sys.exit(1)


def truth(x):
    return math.sin(2.0 * math.pi * x / PERIOD)


def write_rows(path, rows):
    """The noisy sine at `rows` even steps over the span, unless there."""
    if os.path.exists(path):
        return
    rng = random.Random(rows)
    step = SPAN / rows
    with open(path + ".part", "w") as f:
        for start in range(0, rows, 100000):
            f.write("".join(
                f"{i * step:.3f} {truth(i * step) + rng.gauss(0.0, SIGMA):.6f}\n"
                for i in range(start, min(rows, start + 100000))))
    os.rename(path + ".part", path)


def run(args, cwd, limit_kb=None):
    """Runs args; returns (exit status, wall seconds, largest resident KB,
    standard error, processor seconds)."""
    def limit():
        if limit_kb is not None:
            resource.setrlimit(resource.RLIMIT_AS,
                               (limit_kb * 1024, limit_kb * 1024))
    start = time.perf_counter()
    p = subprocess.Popen(args, cwd=cwd, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, preexec_fn=limit)
    err = p.stderr.read().decode()
    _, status, usage = os.wait4(p.pid, 0)
    wall = time.perf_counter() - start
    p.returncode = os.waitstatus_to_exitcode(status)
    return (p.returncode, wall, usage.ru_maxrss, err,
            usage.ru_utime + usage.ru_stime)


def smoothed_error(path):
    """RMS distance of a point file's points from the sine."""
    with open(path) as f:
        lines = f.read().split("\n")
    count = int(lines[0])
    total = 0.0
    for line in lines[1:1 + count]:
        x, y = map(float, line.split())
        total += (y - truth(x)) ** 2
    return math.sqrt(total / count)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bin", default="build",
                        help="build directory of zarn-points and zarn-fit")
    parser.add_argument("--before", help="another build, timed beside it")
    parser.add_argument("--also", action="append", default=[],
                        metavar="NAME=DIR",
                        help="more builds timed beside them, each named")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--work", help="keep the data files here")
    a = parser.parse_args()

    builds = {"now": a.bin}
    if a.before:
        builds["before"] = a.before
    for named in a.also:
        name, _, where = named.partition("=")
        if not name or not where or name in builds:
            fail(f"--also {named}: give NAME=DIR, a name of its own")
        builds[name] = where
    for where in builds.values():
        for tool in ("zarn-points", "zarn-fit"):
            if not os.access(os.path.join(where, tool), os.X_OK):
                fail(f"no {tool} in {where}")
    work = a.work or tempfile.mkdtemp(prefix="smooth-run-")
    os.makedirs(work, exist_ok=True)
    big, small = os.path.join(work, "rows10m.txt"), os.path.join(
        work, "rows1m.txt")
    write_rows(big, 10_000_000)
    write_rows(small, 1_000_000)
    rows = 10_000_000

    def points(build):
        return os.path.abspath(os.path.join(builds[build], "zarn-points"))

    reads = {b: [] for b in builds}
    smooths = {b: [] for b in builds}
    ratios = {b: [] for b in builds}
    read_cpus = {b: [] for b in builds}
    smooth_cpus = {b: [] for b in builds}
    cpu_ratios = {b: [] for b in builds}
    peaks = {}
    load_before = os.getloadavg()[0]
    for _ in range(a.rounds):
        for b in builds:
            status, read, read_peak, err, read_cpu = run(
                [points(b), "--max", "2001", "-o", f"read-{b}.dat", big], work)
            if status != 0:
                fail(f"the read ({b}) failed: {err}")
            status, wall, peak, err, cpu = run(
                [points(b), "--smooth", "-o", f"{b}.dat", big], work)
            if status != 0:
                fail(f"--smooth ({b}) failed: {err}")
            reads[b].append(read)
            smooths[b].append(wall)
            ratios[b].append(wall / read)
            read_cpus[b].append(read_cpu)
            smooth_cpus[b].append(cpu)
            cpu_ratios[b].append(cpu / read_cpu)
            peaks[b] = max(peaks.get(b, 0), peak)
            peaks[b + " read"] = max(peaks.get(b + " read", 0), read_peak)

    print(f"{rows:,} rows, {os.path.getsize(big) / 1e6:.1f} MB, "
          f"{a.rounds} rounds\n")
    print("| Build | The read (`--max 2001`) | `--smooth` | Per round, "
          "`--smooth` / the read (median) | Largest resident set, read / "
          "`--smooth` | Bytes a row, `--smooth` |")
    print("|---|---:|---:|---:|---:|---:|")
    for b in builds:
        print(f"| {b} | {statistics.median(reads[b]):.2f} s | "
              f"{statistics.median(smooths[b]):.2f} s | "
              f"{statistics.median(ratios[b]):.2f} | "
              f"{peaks[b + ' read'] / 1024:.0f} / {peaks[b] / 1024:.0f} MB | "
              f"{peaks[b] * 1024 / rows:.1f} |")
    print(f"| goal | | | at most {GOAL_RATIO:g} | | at most {GOAL_BYTES} |\n")
    print("| Build | The read, processor time | `--smooth`, processor time | "
          "Per round, `--smooth` / the read (median, range) |")
    print("|---|---:|---:|---:|")
    for b in builds:
        print(f"| {b} | {statistics.median(read_cpus[b]):.2f} s | "
              f"{statistics.median(smooth_cpus[b]):.2f} s | "
              f"{statistics.median(cpu_ratios[b]):.2f} "
              f"({min(cpu_ratios[b]):.2f} to {max(cpu_ratios[b]):.2f}) |")
    print(f"| goal | | | at most {GOAL_RATIO:g} |\n")
    print(f"Load average: {load_before:.0f} before, "
          f"{os.getloadavg()[0]:.0f} after the rounds.\n")

    print("| Build | zarn-fit --smooth, 10M rows | "
          f"--smooth under ulimit -v {LIMIT_KB} | RMS from the sine, 1M rows "
          "| 10M rows |")
    print("|---|---|---|---:|---:|")
    for b, where in builds.items():
        fit = os.path.abspath(os.path.join(where, "zarn-fit"))
        status, wall, _, err, _ = run(
            [fit, "--smooth", "-o", f"fit-{b}", big], work)
        fitted = f"exit {status}, {wall:.2f} s"
        status, _, _, err, _ = run(
            [points(b), "--smooth", "-o", "limited.dat", big], work, LIMIT_KB)
        last = err.strip().split("\n")[-1] if err.strip() else ""
        limited = (f"exit {status}" if status == 0 else
                   f"exit {status}: {last[:60]}")
        status, _, _, err, _ = run(
            [points(b), "--smooth", "-o", f"{b}-1m.dat", small], work)
        if status != 0:
            fail(f"--smooth ({b}) on 1M rows failed: {err}")
        print(f"| {b} | {fitted} | {limited} | "
              f"{smoothed_error(os.path.join(work, f'{b}-1m.dat')):.3e} | "
              f"{smoothed_error(os.path.join(work, f'{b}.dat')):.3e} |")
    if not a.work:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
