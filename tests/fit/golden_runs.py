#!/usr/bin/env python3
"""Holds zarn-fit's output on the shipped data to the digests of golden_runs.txt.

Usage: golden_runs.py ZARN_FIT EXAMPLES_DIR MANIFEST [--update]

Runs zarn-fit on every data file of EXAMPLES_DIR under each option set
below, each run in a scratch directory of its own holding a copy of the
data file, and compares its four files (NAME.dat, NAME.tex, NAME.replies,
NAME-figure.tex), its standard output, standard error and exit status with
the SHA-256 digests that MANIFEST holds for them; the date line of NAME.tex,
which tells the time of the run, is left out. A change of zarn-fit that
keeps its output keeps every digest; one that changes it names each run and
file that differ, and --update writes MANIFEST anew from the runs (look at
what changed before you do).

Exit status: 0 when every digest holds (or MANIFEST was written), 1 otherwise.
"""

import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

OPTION_SETS = [
    [],
    ["--markers"],
    ["--size", "80x50mm", "--unitlength", "0.5mm", "--tolerance", "0.1mm"],
    ["--angle", "30", "--axes", "none"],
    ["--axes", "left", "--show-points", "--mark-size", "2pt",
     "--font-size", "12pt"],
    ["--plain", "--unitlength", "0.2mm"],
    ["--option", "1"],
    ["--smooth"],
    ["--max", "300", "--xticks", "0,1,2", "--xlabel", "$t$"],
]
FILES = ["out.dat", "out.tex", "out.replies", "out-figure.tex"]
DATE_LINE = re.compile(rb"^% \d\d/\d\d/\d{4}  \d\d:\d\d:\d\d  ", re.M)


def digests(zarn_fit, data, options, scratch):
    """(part, digest) of one run: its files, stdout, stderr and status."""
    shutil.copy(data, scratch)
    run = subprocess.run(
        [zarn_fit] + options + ["-o", "out", os.path.basename(data)],
        cwd=scratch, stdin=subprocess.DEVNULL, capture_output=True,
        timeout=300)
    parts = [("stdout", run.stdout), ("stderr", run.stderr),
             ("status", str(run.returncode).encode())]
    for name in FILES:
        path = os.path.join(scratch, name)
        if not os.path.exists(path):
            parts.append((name, b"<none>"))
            continue
        with open(path, "rb") as f:
            text = f.read()
        if name == "out.tex":
            text = DATE_LINE.sub(b"% DATE  TIME  ", text)
        parts.append((name, text))
    return [(part, hashlib.sha256(text).hexdigest()) for part, text in parts]


def main():
    args = [a for a in sys.argv[1:] if a != "--update"]
    if len(args) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    zarn_fit, examples, manifest = (os.path.abspath(a) for a in args)
    data_files = sorted(f for f in os.listdir(examples)
                        if f.endswith((".csv", ".dat")))
    lines = []
    with tempfile.TemporaryDirectory() as root:
        for data in data_files:
            for i, options in enumerate(OPTION_SETS):
                scratch = os.path.join(root, "%s.%d" % (data, i))
                os.mkdir(scratch)
                for part, digest in digests(zarn_fit,
                                            os.path.join(examples, data),
                                            options, scratch):
                    lines.append("%s\t%s\t%s\t%s" % (
                        data, " ".join(options), part, digest))
    if "--update" in sys.argv[1:]:
        with open(manifest, "w") as f:
            f.write("\n".join(lines) + "\n")
        print("wrote %d digests to %s" % (len(lines), manifest))
        return 0
    with open(manifest) as f:
        held = f.read().splitlines()
    if held == lines:
        print("%d runs, %d digests held" % (
            len(data_files) * len(OPTION_SETS), len(lines)))
        return 0
    key = lambda line: line.rsplit("\t", 1)[0]
    held_by_key = {key(line): line for line in held}
    now_keys = {key(line) for line in lines}
    for line in lines:
        if held_by_key.get(key(line)) != line:
            data, options, part, _ = line.split("\t")
            print("differs: %s [%s] %s" % (data, options, part))
    for line in held:
        if key(line) not in now_keys:
            print("no longer run: %s" % key(line).replace("\t", " "))
    print("zarn-fit's output changed; if that is meant, rerun with --update")
    return 1


if __name__ == "__main__":
    sys.exit(main())
