#!/usr/bin/env python3
"""zarn-points on many rows: the read of a data file and the point file's write.

Ten million rows (by default) of one curve, x = 0.001 i and
y = sin(x) exp(-x/5000), are written in two shapes: six decimals (%.6f) and
numpy.savetxt's default (%.18e), a blank between. Each is read with
`zarn-points --max 2001 -o out.dat` as a whole process, the point file's
write included, over several rounds; with --before a second binary runs in
the same rounds, right after or before the first in turn, and both must
write the same point file. For each binary and shape the script prints the
median wall time, the throughput in MB/s of the data file, the median user
and system time, and the median of the per-round ratios of the two
binaries' wall times.

A benchmark, not a test: it exits 0 whether the goal (300 MB/s on one core)
is met or not, and non-zero only when it cannot measure (a run fails, or
the two binaries write different point files).

    python3 benchmarks/points_read.py                 # builds in build-bench
    python3 benchmarks/points_read.py --before old/zarn-points --cpu 7
    python3 benchmarks/points_read.py --rows 1000000 --rounds 9
"""

import argparse
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

GOAL_MB_S = 300.0
SHAPES = {"f6": "%.6f %.6f\n", "e18": "%.18e %.18e\n"}

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def fail(text):
    print(f"points_read: {text}", file=sys.stderr)
    sys.exit(1)


def build(build_dir):
    """Configures a Release build in build_dir and builds zarn-points."""
    subprocess.run(["cmake", "-S", ROOT, "-B", build_dir,
                    "-DCMAKE_BUILD_TYPE=Release", "-DBUILD_TESTING=OFF"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "--target", "zarn-points"],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(build_dir, "zarn-points")


def write_rows(path, shape, rows):
    """The rows of the curve in the shape's format, a million at a time."""
    form = SHAPES[shape]
    with open(path, "w") as f:
        for start in range(0, rows, 1000000):
            stop = min(rows, start + 1000000)
            f.write("".join(form % (x, math.sin(x) * math.exp(-x / 5000.0))
                            for x in (i * 0.001 for i in range(start, stop))))


def run(binary, data, out):
    """One run: its wall time, user and system time in seconds."""
    start = time.perf_counter()
    pid = os.posix_spawn(binary, [binary, "--max", "2001", "-o", out, data],
                         os.environ)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
        fail(f"{binary} {data} ended with status {status}")
    return wall, usage.ru_utime, usage.ru_stime


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--points", help="the zarn-points binary "
                        "(default: a Release build in build-bench)")
    parser.add_argument("--before", help="a second binary, timed in the "
                        "same rounds")
    parser.add_argument("--rows", type=int, default=10000000)
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--cpu", type=int, help="pin every run to this core")
    args = parser.parse_args()

    points = args.points or build(os.path.join(ROOT, "build-bench"))
    binaries = {"now": points}
    if args.before:
        binaries = {"before": args.before, "now": points}
    if args.cpu is not None:
        os.sched_setaffinity(0, {args.cpu})
    work = tempfile.mkdtemp(prefix="points_read.")
    try:
        for shape in SHAPES:
            data = os.path.join(work, f"{shape}.txt")
            write_rows(data, shape, args.rows)
            size = os.path.getsize(data)
            times = {name: [] for name in binaries}
            ratios = []
            for round_ in range(args.rounds):
                order = list(binaries)
                if round_ % 2:
                    order.reverse()
                walls = {}
                for name in order:
                    out = os.path.join(work, f"{name}.dat")
                    times[name].append(run(binaries[name], data, out))
                    walls[name] = times[name][-1][0]
                if len(binaries) == 2:
                    with open(os.path.join(work, "before.dat"), "rb") as a, \
                         open(os.path.join(work, "now.dat"), "rb") as b:
                        if a.read() != b.read():
                            fail(f"the two binaries write other point files "
                                 f"of {shape}")
                    ratios.append(walls["now"] / walls["before"])
            print(f"{shape}: {args.rows} rows, {size / 1e6:.1f} MB")
            for name, runs in times.items():
                wall = statistics.median(r[0] for r in runs)
                user = statistics.median(r[1] for r in runs)
                system = statistics.median(r[2] for r in runs)
                print(f"  {name:6} {wall:.3f} s wall, {size / 1e6 / wall:.0f} "
                      f"MB/s (goal >= {GOAL_MB_S:.0f}), user {user:.3f} s, "
                      f"system {system:.3f} s")
            if ratios:
                print(f"  now / before: median {statistics.median(ratios):.3f}"
                      f" ({min(ratios):.3f} to {max(ratios):.3f})")
            os.remove(data)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
