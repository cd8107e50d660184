#!/usr/bin/env python3
"""The README's shell sessions print what it shows.

Usage: readme_sessions_test.py BUILD_DIR SOURCE_DIR

Every block of the README whose lines start with "$ " is a session: each
command runs in turn in one scratch folder that holds the shipped data
sets and replies files, with the tools of BUILD_DIR first on the PATH, and
what it prints (standard output and standard error together) must be the
lines below it, up to the next command. A session that ends in "..."
shows only the first lines. The typed session of zarn itself, whose
replies a terminal echoes, is left to the run from a replies file. `cat F`
of a file that the README gives as one of your own writes F from the lines
shown; a command on a file of your own that it shows only in part (`head
-7 dso.csv`) is left out, with the commands that read that file.
"""

import difflib
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile


def sessions(readme):
    """The README's sessions: (line number, [(command, shown lines)])."""
    found = []
    block = None
    for number, line in enumerate(open(readme, encoding="utf-8"), 1):
        line = line.rstrip("\n")
        if line.startswith("```"):
            if block is None:
                block = (number + 1, [])
            else:
                if block[1]:
                    found.append(block)
                block = None
            continue
        if block is None:
            continue
        if line.startswith("$ "):
            block[1].append((line[2:], []))
        elif block[1]:
            block[1][-1][1].append(line)
    return found


def main():
    build, source = sys.argv[1], sys.argv[2]
    readme = os.path.join(source, "README.md")
    work = tempfile.mkdtemp()
    try:
        for pattern in ("*.csv", "*.dat", "*.txt"):
            for path in glob.glob(os.path.join(source, "examples", pattern)):
                shutil.copy(path, work)
        env = dict(os.environ, PATH=os.path.abspath(build) + ":" +
                   os.environ["PATH"])
        failures = 0
        ran = 0
        absent = set()
        for start, commands in sessions(readme):
            for command, shown in commands:
                if command == "zarn":
                    continue
                words = command.split()
                files = [w for w in words if re.fullmatch(r"[\w.-]+\.\w+", w)]
                if words[0] == "cat" and len(words) == 2 and \
                        not os.path.exists(os.path.join(work, words[1])):
                    with open(os.path.join(work, words[1]), "w",
                              encoding="utf-8") as f:
                        f.write("".join(l + "\n" for l in shown))
                if words[0] == "head" and not os.path.exists(
                        os.path.join(work, words[-1])):
                    absent.add(words[-1])
                if absent.intersection(files):
                    continue
                result = subprocess.run(["bash", "-c", command + " 2>&1"],
                                        cwd=work, env=env,
                                        capture_output=True, text=True)
                printed = result.stdout.splitlines()
                ran += 1
                if shown and shown[-1] == "...":
                    same = printed[:len(shown) - 1] == shown[:-1]
                else:
                    same = printed == shown
                if not same:
                    failures += 1
                    print(f"README.md:{start}: $ {command}", file=sys.stderr)
                    for d in difflib.unified_diff(shown, printed, "the README",
                                                  "a run", lineterm=""):
                        print("  " + d, file=sys.stderr)
        if ran == 0:
            print("the README shows no session to run", file=sys.stderr)
            return 1
        return 1 if failures else 0
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())
