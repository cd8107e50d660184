#!/usr/bin/env python3
"""Prints gcovr's JSON summary (--json-summary) as one line per folder.

Usage: coverage_summary.py SUMMARY.json

Each folder of src/ gets the lines and the functions that the run reached
out of those gcov counts in its files, headers included; the last line is
the whole tree.
"""
import json
import os
import sys


def main():
    with open(sys.argv[1]) as f:
        files = json.load(f)["files"]
    totals = {}
    for entry in files:
        folder = os.path.dirname(entry["filename"]) or "."
        counts = totals.setdefault(folder, [0, 0, 0, 0])
        counts[0] += entry["line_covered"]
        counts[1] += entry["line_total"]
        counts[2] += entry["function_covered"]
        counts[3] += entry["function_total"]
    whole = [sum(c[i] for c in totals.values()) for i in range(4)]

    def share(covered, total):
        return f"{100.0 * covered / total:.1f} %" if total else "-"

    print(f"{'folder':<14}{'lines':>22}{'functions':>22}")
    for folder, c in sorted(totals.items()) + [("all of src", whole)]:
        print(f"{folder:<14}{c[0]:>6} / {c[1]:<6}{share(c[0], c[1]):>8}"
              f"{c[2]:>6} / {c[3]:<6}{share(c[2], c[3]):>8}")

if __name__ == "__main__":
    main()
