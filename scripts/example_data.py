#!/usr/bin/env python3
"""Writes the shipped data sets examples/decay.dat, examples/decay.csv,
examples/resonance.dat, examples/gaussian.csv and examples/scope.csv.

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

gaussian.csv: 10000 rows of a Gaussian, y = exp(-x^2 / 2) for x from -6 to 6
in equal steps, as numpy.savetxt(..., delimiter=",", fmt="%.6f",
header="x,y") writes them: a "# x,y" line, then every value rounded to six
decimals, so that the tails are steps of 0.000001.

scope.csv: 5000 rows of an oscilloscope capture, a 1 kHz sine of amplitude
1 V sampled every microsecond from t = 0, with normal noise of standard
deviation 0.04 V (Python's random generator, seed 23) and the voltage
written to 0.1 mV, under a comment line and a header line.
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
    with open(os.path.join(folder, "gaussian.csv"), "w") as f:
        f.write("# x,y\n")
        step = 12.0 / 9999
        for i in range(10000):
            x = 6.0 if i == 9999 else i * step - 6.0
            f.write("%.6f,%.6f\n" % (x, math.exp(-x * x / 2)))
    noise = random.Random(23)
    with open(os.path.join(folder, "scope.csv"), "w") as f:
        f.write("# Channel 1, 5000 samples at 1 MS/s\n")
        f.write("time_s,ch1_V\n")
        for i in range(5000):
            t = i * 1e-6
            v = math.sin(2 * math.pi * 1000 * t) + noise.gauss(0.0, 0.04)
            f.write("%.6e,%.4f\n" % (t, v))


if __name__ == "__main__":
    main()
