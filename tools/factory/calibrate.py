#!/usr/bin/env python3
"""Trims every designed preset's level so that it peaks near -2 dBFS.

    python3 tools/factory/calibrate.py BUILD_DIR [rounds]

BUILD_DIR is a configured build tree (the DSP-only one is enough). Each round
regenerates the table, rebuilds and runs kavorex-bank-report, and scales the
levels by the measured distance to the target. The fixed records keep their
levels. The result is written to levels.tsv.
"""
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import designs  # noqa: E402
import generate  # noqa: E402
from telling import TELLING  # noqa: E402

TARGET_DB = -2.0
TOLERANCE_DB = 0.4
CEILING_DB = -0.35  # at or above: the limiter holds the peak, the real one is unknown


def measure(build_dir):
    subprocess.run(["cmake", "--build", build_dir, "-j1", "--target", "kavorex-bank-report"], check=True,
                   stdout=subprocess.DEVNULL)
    out = subprocess.run([os.path.join(build_dir, "tools", "kavorex-bank-report"), "--tsv"], check=True,
                         capture_output=True, text=True).stdout
    peaks = {}
    for line in out.splitlines():
        cols = line.split("\t")
        peaks[cols[1]] = float(cols[3])
    return peaks


def write_levels(levels):
    with open(os.path.join(HERE, "levels.tsv"), "w") as f:
        f.write("# name\tlevel (written by calibrate.py)\n")
        for name, _, _ in designs.BANK:
            if name in levels:
                f.write("%s\t%.1f\n" % (name, levels[name]))


def main():
    build_dir = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    levels = generate.read_levels()
    for name, _, sound in designs.BANK:
        if name not in TELLING and name not in levels:
            levels[name] = sound.get("level", 80.0)

    for r in range(rounds):
        write_levels(levels)
        generate.main()
        peaks = measure(build_dir)
        off = []
        for name, _, _ in designs.BANK:
            if name in TELLING:
                continue
            peak = peaks[name]
            if abs(peak - TARGET_DB) <= TOLERANCE_DB:
                continue
            gain = 0.5 if peak >= CEILING_DB else math.pow(10.0, (TARGET_DB - peak) / 20.0)
            new = min(100.0, max(0.5, round(levels[name] * gain, 1)))
            if new != levels[name]:
                off.append((name, peak, levels[name], new))
                levels[name] = new
        print("round %d: %d presets adjusted" % (r + 1, len(off)))
        for name, peak, old, new in off:
            print("   %-18s peak %6.2f  level %5.1f -> %5.1f" % (name, peak, old, new))
        if not off:
            break
    write_levels(levels)
    generate.main()


if __name__ == "__main__":
    main()
