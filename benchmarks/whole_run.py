#!/usr/bin/env python3
"""Whole-process speed of zarn on its largest job.

The job is 2001 points, option 2000 (2000 segments, 6007 records in the
picture file). It is timed as a whole process against a C program that does
nothing, the two run in turn over many pairs so that a slow spell of the
machine hits both; each run gets the same replies file on standard input and
writes into a scratch directory, and the picture file is removed before every
run of zarn. The median of each and the median of the per-pair ratios are
printed, and the do-nothing program is timed once more in a row of its own.
The job's instructions are counted once with callgrind.

The point file holds the same curve in every run; --shape picks how its
numbers are written (see SHAPES), so that the read can be measured on the
shapes that other programs write as well as on the six decimals of the
default.

A benchmark, not a test: the figures are printed next to the goals and the
script exits 0 whether the goals are met or not. It exits non-zero only when
it cannot measure (no compiler, the job fails, wrong number of records).

    python3 benchmarks/whole_run.py                  # builds in build-bench
    python3 benchmarks/whole_run.py --zarn build/zarn --pairs 500 --cpu 1
    python3 benchmarks/whole_run.py --shape e18 --pairs 50
"""

import argparse
import math
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

GOAL_INSTRUCTIONS = 6_000_000
GOAL_RATIO = 2.5
POINTS = 2001
OPTION = 2000
RECORDS = 6007
REPLIES = f"big.dat\nbig.tex\n{OPTION}\n10 25\n30\n5\n"

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def fail(text):
    print(f"whole_run: {text}", file=sys.stderr)
    sys.exit(1)


def build_zarn(build_dir):
    """Configures a Release build in build_dir and builds the zarn target."""
    if not os.path.exists(os.path.join(build_dir, "CMakeCache.txt")):
        subprocess.run(["cmake", "-S", ROOT, "-B", build_dir, "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=Release"], check=True,
                       stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "--target", "zarn"],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(build_dir, "zarn")


# How the numbers of the point file are written: name -> (what it is, the
# text of one value, the separator between x and y).
SHAPES = {
    "f6": ("%.6f, blank between (the default)", lambda v: f"{v:.6f}", " "),
    "f4-tab": ("%.4f, tab between", lambda v: f"{v:.4f}", "\t"),
    "f10": ("%.10f, blank between", lambda v: f"{v:.10f}", " "),
    "repr": ("Python's repr, up to 17 significant digits, blank between",
             repr, " "),
    "E15-comma": ("%.15E, comma between", lambda v: f"{v:.15E}", ","),
    "e18": ("%.18e, blank between (numpy.savetxt's default)",
            lambda v: f"{v:.18e}", " "),
}
DEFAULT_SHAPE = "f6"


def write_points(path, shape):
    """A damped wave over [0, 12], x ascending, one point a line, its numbers
    written in the given shape."""
    _, text, between = SHAPES[shape]
    with open(path, "w") as f:
        f.write(f"{POINTS}\n")
        for i in range(POINTS):
            x = 12.0 * i / (POINTS - 1)
            y = math.exp(-x / 5) * math.sin(x) * 2
            f.write(f"{text(x)}{between}{text(y)}\n")


# The environment of every child, converted once: os.posix_spawn converts
# the mapping it is given on every call, inside the timed span.
CHILD_ENV = dict(os.environ)


def run_once(argv, replies, console):
    """Runs argv in the current directory, stdin from replies, stdout to console; returns
    the wall time in seconds and the exit status."""
    actions = [
        (os.POSIX_SPAWN_OPEN, 0, replies, os.O_RDONLY, 0),
        (os.POSIX_SPAWN_OPEN, 1, console, os.O_WRONLY | os.O_CREAT |
         os.O_TRUNC, 0o644),
    ]
    start = time.perf_counter_ns()
    pid = os.posix_spawn(argv[0], argv, CHILD_ENV, file_actions=actions)
    _, status = os.waitpid(pid, 0)
    end = time.perf_counter_ns()
    return (end - start) / 1e9, os.waitstatus_to_exitcode(status)


def count_instructions(zarn, scratch, replies):
    """The total instructions of one job under callgrind (its Collected)."""
    picture = os.path.join(scratch, "big.tex")
    if os.path.exists(picture):
        os.remove(picture)
    out = os.path.join(scratch, "cg.out")
    with open(replies) as stdin:
        done = subprocess.run(
            ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
             zarn], stdin=stdin, stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE, text=True, cwd=scratch)
    found = re.search(r"Collected\s*:\s*(\d+)", done.stderr)
    if done.returncode != 0 or not found:
        fail("callgrind run failed:\n" + done.stderr)
    return int(found.group(1))


def verdict(ok):
    return "met" if ok else "NOT met"


def main():
    parser = argparse.ArgumentParser(
        description=__doc__.splitlines()[0],
        formatter_class=argparse.RawDescriptionHelpFormatter,
        epilog="shapes of the point file's numbers:\n" + "\n".join(
            f"  {name:10} {what}" for name, (what, _, _) in SHAPES.items()))
    parser.add_argument("--zarn", help="binary to time (default: build it)")
    parser.add_argument("--build-dir", default=os.path.join(ROOT, "build-bench"),
                        help="Release build directory used without --zarn")
    parser.add_argument("--pairs", type=int, default=200,
                        help="interleaved runs of each program (default 200)")
    parser.add_argument("--cpu", type=int,
                        help="pin this script and its children to one core")
    parser.add_argument("--no-callgrind", action="store_true",
                        help="skip the instruction count")
    parser.add_argument("--shape", choices=SHAPES, default=DEFAULT_SHAPE,
                        help="how the point file's numbers are written "
                        f"(default {DEFAULT_SHAPE}; listed below)")
    args = parser.parse_args()

    if args.cpu is not None:
        os.sched_setaffinity(0, {args.cpu})
    zarn = os.path.abspath(args.zarn) if args.zarn else build_zarn(
        os.path.abspath(args.build_dir))
    if not os.access(zarn, os.X_OK):
        fail(f"no executable {zarn}")

    scratch = tempfile.mkdtemp(prefix="zarn_whole_run.")
    try:
        nothing = os.path.join(scratch, "nothing")
        cc = os.environ.get("CC", "cc")
        subprocess.run([cc, "-O2", "-o", nothing,
                        os.path.join(HERE, "nothing.c")], check=True)
        write_points(os.path.join(scratch, "big.dat"), args.shape)
        replies = os.path.join(scratch, "replies.txt")
        with open(replies, "w") as f:
            f.write(REPLIES)
        console = os.path.join(scratch, "console.txt")
        picture = os.path.join(scratch, "big.tex")

        # One checked run first; it also warms the page cache.
        os.chdir(scratch)
        _, status = run_once([zarn], replies, console)
        with open(picture) as f:
            records = sum(1 for _ in f)
        if status != 0 or records != RECORDS:
            fail(f"job ended with status {status} and {records} records "
                 f"(expected 0 and {RECORDS})")
        run_once([nothing], replies, console)

        job, idle, ratios = [], [], []
        for _ in range(args.pairs):
            os.remove(picture)
            t_job, status = run_once([zarn], replies, console)
            if status != 0:
                fail(f"job ended with status {status}")
            t_idle, _ = run_once([nothing], replies, console)
            job.append(t_job)
            idle.append(t_idle)
            ratios.append(t_job / t_idle)
        # Right after a job the do-nothing program runs slower than in a row
        # of its own (the job leaves caches and the core's state behind), so
        # it is also timed alone, for the stricter ratio.
        alone = [run_once([nothing], replies, console)[0]
                 for _ in range(args.pairs)]

        instructions = None
        if not args.no_callgrind and shutil.which("valgrind"):
            instructions = count_instructions(zarn, scratch, replies)
    finally:
        os.chdir(ROOT)
        shutil.rmtree(scratch, ignore_errors=True)

    job_ms = statistics.median(job) * 1e3
    idle_ms = statistics.median(idle) * 1e3
    ratio = statistics.median(ratios)
    alone_ms = statistics.median(alone) * 1e3
    strict = job_ms / alone_ms
    rows = []
    if instructions is None:
        rows.append(("instructions (callgrind)", "not counted", ""))
    else:
        rows.append(("instructions (callgrind)", f"{instructions / 1e6:.2f} M",
                     f"goal <= {GOAL_INSTRUCTIONS / 1e6:.0f} M: "
                     f"{verdict(instructions <= GOAL_INSTRUCTIONS)}"))
    rows += [
        ("median wall time, job", f"{job_ms:.3f} ms", ""),
        ("median wall time, nothing", f"{idle_ms:.3f} ms", ""),
        ("median ratio job/nothing", f"{ratio:.2f}",
         f"goal <= {GOAL_RATIO}: {verdict(ratio <= GOAL_RATIO)}"),
        ("median wall time, nothing alone", f"{alone_ms:.3f} ms", ""),
        ("job / nothing alone", f"{strict:.2f}",
         f"goal <= {GOAL_RATIO}: {verdict(strict <= GOAL_RATIO)}"),
    ]
    print(f"zarn: {zarn}")
    print(f"job: {POINTS} points ({args.shape}: {SHAPES[args.shape][0]}), "
          f"option {OPTION}, {RECORDS} records; {args.pairs} interleaved pairs")
    for name, figure, goal in rows:
        print(f"{name + ':':33}{figure:>12}   {goal}".rstrip())
    return 0


if __name__ == "__main__":
    sys.exit(main())
