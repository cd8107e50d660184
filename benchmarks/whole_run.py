#!/usr/bin/env python3
"""Whole-process speed of zarn on its largest job.

The job is 2001 points, option 2000 (2000 segments, 6007 records in the
picture file). It is timed as a whole process against a statically linked C
program that does nothing, run in turn over many rounds so that a slow spell
of the machine hits both: each round runs the do-nothing program, then the
job on every point file asked for, with each binary asked for. Every run
gets the same replies file on standard input and writes into a scratch
directory, and the picture file is removed before every run. The clock is a
small C program (spawn_timer.c), so that no interpreter's work lies inside
the timed span. For each job the median wall time, the median of its ratios
to the do-nothing run of the same round and its median over the median of
the do-nothing program timed in a row of its own are printed, and its
instructions counted once with callgrind.

The point file holds the same curve in every run; --shape picks how its
numbers are written (see SHAPES), so that the read can be measured on the
shapes that other programs write as well as on the six decimals of the
default. --before times other binaries in the same rounds (named before,
or before1, before2, ... in the order given), and their picture files must
be the same as the first one's, the date line apart.

--floor also builds system_floor.c, a program that makes the job's system
calls and touches as many pages (its page faults matched to the job's on
the first shape) with none of its work, and times it in the same rounds:
how close to the do-nothing program the job could come as it stands. The
page faults of every program are counted once, from its resource usage.

A benchmark, not a test: the figures are printed next to the goal and the
script exits 0 whether the goal is met or not. It exits non-zero only when
it cannot measure (no compiler, a job fails, wrong number of records, or
two binaries that write different pictures).

    python3 benchmarks/whole_run.py                  # builds in build-bench
    python3 benchmarks/whole_run.py --zarn build/zarn --rounds 500 --cpu 1
    python3 benchmarks/whole_run.py --shape all --before old/zarn --cpu 9
    python3 benchmarks/whole_run.py --shape f6 e18 --floor --cpu 9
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

GOAL_RATIO = 2.0
POINTS = 2001
OPTION = 2000
RECORDS = 6007
REPLIES = f"big.dat\nbig.tex\n{OPTION}\n10 25\n30\n5\n"
DATE_LINE = re.compile(rb"^% \d\d/\d\d/\d{4}  \d\d:\d\d:\d\d  ", re.M)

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


def compile_c(source, target, static, defines=()):
    """Builds a C program with -O2 and the given -D definitions, statically
    linked when asked and the C library allows it; returns whether it is."""
    cc = os.environ.get("CC", "cc")
    base = [cc, "-O2", *(f"-D{d}" for d in defines), "-o", target,
            os.path.join(HERE, source)]
    if static and subprocess.run(base + ["-static"],
                                 stderr=subprocess.DEVNULL).returncode == 0:
        return True
    subprocess.run(base, check=True)
    return False


def timed_rounds(timer, rounds, entries):
    """Wall times in seconds, one list per entry (directory, program), of
    `rounds` rounds that run every entry in turn."""
    argv = [timer, str(rounds), "big.tex"]
    for directory, program in entries:
        argv += [directory, program]
    done = subprocess.run(argv, stdout=subprocess.PIPE, text=True)
    if done.returncode != 0:
        fail("a timed run failed")
    times = [[] for _ in entries]
    for line in done.stdout.splitlines():
        for k, ns in enumerate(line.split("\t")):
            times[k].append(int(ns) / 1e9)
    return times


def picture_of(zarn, directory):
    """Runs the job once in directory; the picture file without its date
    line."""
    picture = os.path.join(directory, "big.tex")
    if os.path.exists(picture):
        os.remove(picture)
    with open(os.path.join(directory, "replies.txt")) as stdin:
        done = subprocess.run([zarn], stdin=stdin, stdout=subprocess.DEVNULL,
                              cwd=directory)
    with open(picture, "rb") as f:
        text = f.read()
    records = text.count(b"\n")
    if done.returncode != 0 or records != RECORDS:
        fail(f"{zarn} ended with status {done.returncode} and {records} "
             f"records (expected 0 and {RECORDS})")
    return DATE_LINE.sub(b"", text)


def page_faults(program, directory):
    """The page faults of one run of program in directory, as the job runs
    (the picture file removed first)."""
    picture = os.path.join(directory, "big.tex")
    if os.path.exists(picture):
        os.remove(picture)
    with open(os.path.join(directory, "replies.txt")) as stdin:
        child = subprocess.Popen([program], stdin=stdin,
                                 stdout=subprocess.DEVNULL, cwd=directory)
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        fail(f"{program} ended with status {child.returncode}")
    return usage.ru_minflt


def build_floor(scratch, directory, faults):
    """The floor program, built to take `faults` page faults in directory."""
    floor = os.path.join(scratch, "system_floor")
    if not compile_c("system_floor.c", floor, static=True):
        fail("system_floor.c cannot be linked statically")
    pages = faults - page_faults(floor, directory)
    if pages < 0:
        fail(f"the floor program alone takes more than {faults} page faults")
    compile_c("system_floor.c", floor, static=True, defines=[f"PAGES={pages}"])
    return floor


def count_instructions(zarn, directory):
    """The total instructions of one job under callgrind (its Collected)."""
    picture = os.path.join(directory, "big.tex")
    if os.path.exists(picture):
        os.remove(picture)
    out = os.path.join(directory, "cg.out")
    with open(os.path.join(directory, "replies.txt")) as stdin:
        done = subprocess.run(
            ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
             zarn], stdin=stdin, stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE, text=True, cwd=directory)
    found = re.search(r"Collected\s*:\s*(\d+)", done.stderr)
    if done.returncode != 0 or not found:
        fail("callgrind run failed:\n" + done.stderr)
    return int(found.group(1))


def main():
    parser = argparse.ArgumentParser(
        description=__doc__.splitlines()[0],
        formatter_class=argparse.RawDescriptionHelpFormatter,
        epilog="shapes of the point file's numbers:\n" + "\n".join(
            f"  {name:10} {what}" for name, (what, _, _) in SHAPES.items()))
    parser.add_argument("--zarn", help="binary to time (default: build it)")
    parser.add_argument("--before", nargs="+", default=[],
                        help="other binaries, timed in the same rounds")
    parser.add_argument("--build-dir", default=os.path.join(ROOT, "build-bench"),
                        help="Release build directory used without --zarn")
    parser.add_argument("--rounds", "--pairs", type=int, default=200,
                        help="rounds of runs in turn (default 200)")
    parser.add_argument("--cpu", type=int,
                        help="pin this script and its children to one core")
    parser.add_argument("--floor", action="store_true",
                        help="also time the job's system calls and pages "
                        "alone (system_floor.c)")
    parser.add_argument("--no-callgrind", action="store_true",
                        help="skip the instruction count")
    parser.add_argument("--shape", nargs="+", default=[DEFAULT_SHAPE],
                        choices=list(SHAPES) + ["all"],
                        help="how the point file's numbers are written "
                        f"(default {DEFAULT_SHAPE}; 'all', or names listed "
                        "below)")
    args = parser.parse_args()
    shapes = list(SHAPES) if "all" in args.shape else args.shape

    if args.cpu is not None:
        os.sched_setaffinity(0, {args.cpu})
    zarn = os.path.abspath(args.zarn) if args.zarn else build_zarn(
        os.path.abspath(args.build_dir))
    binaries = [("now", zarn)]
    for k, before in enumerate(args.before, start=1):
        name = "before" if len(args.before) == 1 else f"before{k}"
        binaries.insert(k - 1, (name, os.path.abspath(before)))
    for _, binary in binaries:
        if not os.access(binary, os.X_OK):
            fail(f"no executable {binary}")

    scratch = tempfile.mkdtemp(prefix="zarn_whole_run.")
    try:
        nothing = os.path.join(scratch, "nothing")
        static = compile_c("nothing.c", nothing, static=True)
        timer = os.path.join(scratch, "spawn_timer")
        compile_c("spawn_timer.c", timer, static=False)
        with open(os.path.join(scratch, "replies.txt"), "w") as f:
            f.write(REPLIES)
        for shape in shapes:
            directory = os.path.join(scratch, shape)
            os.mkdir(directory)
            write_points(os.path.join(directory, "big.dat"), shape)
            with open(os.path.join(directory, "replies.txt"), "w") as f:
                f.write(REPLIES)
            # Checked runs first; they also warm the page cache.
            pictures = {picture_of(binary, directory) for _, binary in binaries}
            if len(pictures) != 1:
                fail(f"the binaries write different pictures of {shape}")

        jobs = [(shape, name, binary) for shape in shapes
                for name, binary in binaries]
        faults = {(shape, name): page_faults(binary,
                                             os.path.join(scratch, shape))
                  for shape, name, binary in jobs}
        faults["nothing"] = page_faults(nothing, scratch)
        entries = [(scratch, nothing)] + [
            (os.path.join(scratch, shape), binary) for shape, _, binary in jobs]
        if args.floor:
            # The floor of the newest binary's job on the first shape.
            first = os.path.join(scratch, shapes[0])
            floor = build_floor(scratch, first, faults[shapes[0], "now"])
            faults["floor"] = page_faults(floor, first)
            jobs.append((shapes[0], "floor", floor))
            entries.append((first, floor))
        timed_rounds(timer, 5, entries)  # warm-up
        times = timed_rounds(timer, args.rounds, entries)
        # Right after a job the do-nothing program runs slower than in a row
        # of its own (the job leaves caches and the core's state behind), so
        # it is also timed alone, for the stricter ratio.
        alone = timed_rounds(timer, args.rounds, [(scratch, nothing)])[0]

        counts = {}
        if not args.no_callgrind and shutil.which("valgrind"):
            for shape, name, binary in jobs:
                if name != "floor":
                    counts[shape, name] = count_instructions(
                        binary, os.path.join(scratch, shape))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    idle_ms = statistics.median(times[0]) * 1e3
    alone_ms = statistics.median(alone) * 1e3
    print(f"zarn: {zarn}" + "".join(f"; {name}: {binary}"
                                    for name, binary in binaries[:-1]))
    print(f"job: {POINTS} points, option {OPTION}, {RECORDS} records; "
          f"{args.rounds} rounds in turn")
    print(f"do-nothing program ({'statically' if static else 'dynamically'} "
          f"linked): {idle_ms:.3f} ms in turn with the jobs, "
          f"{alone_ms:.3f} ms alone, {faults['nothing']} page faults")
    print(f"{'shape':10} {'binary':7} {'instructions':>12} {'faults':>6} "
          f"{'wall':>9} {'ratio':>6} {'/ alone':>7}")
    met = True
    for k, (shape, name, _) in enumerate(jobs, start=1):
        job_ms = statistics.median(times[k]) * 1e3
        ratio = statistics.median(j / i for j, i in zip(times[k], times[0]))
        strict = job_ms / alone_ms
        if name == "now":
            met = met and ratio <= GOAL_RATIO and strict <= GOAL_RATIO
        count = counts.get((shape, name))
        figure = f"{count / 1e6:.2f} M" if count else "-"
        taken = faults[name] if name == "floor" else faults[shape, name]
        print(f"{shape:10} {name:7} {figure:>12} {taken:>6} "
              f"{job_ms:>6.3f} ms {ratio:>6.2f} {strict:>7.2f}")
    print(f"goal: both ratios <= {GOAL_RATIO} for every shape: "
          f"{'met' if met else 'NOT met'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
