#!/usr/bin/env python3
"""Writes the shipped data sets examples/decay.dat, examples/decay.csv and
examples/resonance.dat.

Usage: example_data.py [DIR]   (DIR defaults to the examples folder)

decay.dat: 41 points of a clean exponential decay, y = 2.4 exp(-x / 2.5) for
x from 0 to 12 in steps of 0.3. decay.csv: the same points as a data tool
writes them, with a comment line, a header line and a third column (an error
of 0.5% of y plus 0.002).

resonance.dat: 201 points of a resonance peak on a sloping background with
noise, y = 0.8 + 0.02 x + 4.5 / (1 + ((x - 6) / 0.7)^2) + e for x from 0 to 12
in steps of 0.06, where e is normal noise of standard deviation 0.08 drawn
from Python's random generator with the fixed seed 11, so that every run
writes the same file.
"""

import math
import os
import random
import sys


def write(path, title, points):
    with open(path, "w") as f:
        f.write("%d   %s\n" % (len(points), title))
        f.writelines("%7.3f %9.4f\n" % p for p in points)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "examples")
    decay = [(0.3 * i, 2.4 * math.exp(-0.3 * i / 2.5)) for i in range(41)]
    write(os.path.join(folder, "decay.dat"),
          "points of an exponential decay, x then y", decay)
    with open(os.path.join(folder, "decay.csv"), "w") as f:
        f.write("# Exponential decay, 41 samples\n")
        f.write("time_s,signal_V,error_V\n")
        f.writelines("%.3f,%.4f,%.4f\n" % (x, y, 0.005 * y + 0.002)
                     for x, y in decay)
    noise = random.Random(11)
    resonance = []
    for i in range(201):
        x = 0.06 * i
        y = 0.8 + 0.02 * x + 4.5 / (1 + ((x - 6) / 0.7) ** 2)
        resonance.append((x, y + noise.gauss(0.0, 0.08)))
    write(os.path.join(folder, "resonance.dat"),
          "points of a noisy resonance, x then y", resonance)


if __name__ == "__main__":
    main()
