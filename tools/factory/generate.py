#!/usr/bin/env python3
"""Writes presets/FactoryPresetTable.cpp from designs.py (the sounds) and
levels.tsv (each preset's measured level trim).

    python3 tools/factory/generate.py [--out FILE]

(--out writes the table elsewhere: CI compares that with the committed one.)

The .cpp it writes is the compiled source of truth; this script only keeps the
276 records consistent (sorted indices, whole numbers for choices and ints,
defaults left out).
"""
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import designs  # noqa: E402
from telling import TELLING  # noqa: E402


def read_param_table():
    """id -> (index, kind, default) from params/ParamTable.cpp."""
    rows = {}
    text = open(os.path.join(ROOT, "params", "ParamTable.cpp")).read()
    for m in re.finditer(r'\{\s*(\d+), "(\w+)", "[^"]*", ParamKind::(\w+), ([-\d.]+)f, ([-\d.]+)f, ([-\d.]+)f', text):
        rows[m.group(2)] = (int(m.group(1)), m.group(3), float(m.group(6)), float(m.group(4)), float(m.group(5)))
    assert len(rows) == 98, len(rows)
    return rows


PARAMS = read_param_table()


def read_levels():
    levels = {}
    path = os.path.join(HERE, "levels.tsv")
    if os.path.exists(path):
        for line in open(path):
            if line.strip() and not line.startswith("#"):
                name, value = line.rstrip("\n").split("\t")
                levels[name] = float(value)
    return levels


def enumerator(pid):
    return "k" + pid[0].upper() + pid[1:]


def number(pid, value):
    kind = PARAMS[pid][1]
    if kind in ("Choice", "Int", "Bool"):
        assert float(value).is_integer(), (pid, value)
        return str(int(value))
    # The plug-in snaps float values to a grid a million times finer than the
    # range; stored values on that grid arrive in the processor bit for bit.
    lo, hi = PARAMS[pid][3], PARAMS[pid][4]
    decimals = 5 - int(math.floor(math.log10(max(abs(lo), abs(hi)))))
    v = round(float(value), max(0, min(3, decimals)))
    if v.is_integer():
        return str(int(v))
    return ("%g" % v) + "f"


def overrides_of(name, sound, levels):
    """Sorted (id, value) pairs: the design minus its defaults, with the level trim."""
    if name in TELLING:
        return TELLING[name]
    values = dict(sound)
    if name in levels:
        values["level"] = levels[name]
    pairs = []
    for pid, value in values.items():
        index, kind, default, lo, hi = PARAMS[pid]
        assert lo <= value <= hi, (name, pid, value)
        if kind in ("Choice", "Int", "Bool"):
            value = int(round(value))
        # The reverb type is always stated when the reverb is on.
        if value == default and pid != "revType":
            continue
        pairs.append((pid, value))
    pairs.sort(key=lambda p: PARAMS[p[0]][0])
    # A dry sound keeps "reverb off" last, except for the filter and colour values
    # a few records keep ready for when the reverb is switched on.
    return pairs


def main(out=None):
    levels = read_levels()
    lines = [
        "// Written by tools/factory/generate.py from tools/factory/designs.py and levels.tsv;",
        "// edit the designs there and run the script again.",
        "// clang-format off",
        "",
        '#include "FactoryPresetTable.h"',
        "",
        '#include "../params/ParamTable.h"',
        "",
        "namespace kavorex",
        "{",
        "// The built-in sounds: each record lists only what differs from the defaults.",
        "const FactoryPresetRecord kFactoryPresets[kNumFactoryPresets] = {",
    ]
    category = None
    count = 0
    for name, cat, sound in designs.BANK:
        if cat != category:
            lines.append("    // " + cat)
            category = cat
        pairs = overrides_of(name, sound, levels)
        body = ", ".join("{ %s, %s }" % (enumerator(p), number(p, v)) for p, v in pairs)
        lines.append('    { "%s", "%s", { %s } },' % (name, cat, body))
        count += 1
    lines.append("};")
    lines.append("} // namespace kavorex")
    assert count == 276, count
    with open(out or os.path.join(ROOT, "presets", "FactoryPresetTable.cpp"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    args = sys.argv[1:]
    if args and args[0] == "--out" and len(args) == 2:
        main(args[1])
    elif args:
        sys.exit("usage: generate.py [--out FILE]")
    else:
        main()
