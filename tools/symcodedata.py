#!/usr/bin/python3
"""Writes the test data that checks site-symmetry codes against gemmi.

For every one of the 230 space groups (gemmi's first setting) it lists the
symmetry operations in gemmi's order, which the test reads as the block's
operation loop (identifiers 1, 2, ...), and for every operation one
site-symmetry code with the operation that gemmi gives for it: the
operation followed by the lattice translation of the code's digits, each
digit counted from 5 (digit 0 is five cells back). The digits cycle through
a fixed list so that every group meets shifts in both directions and on
fractional translations.

Run by hand with Debian's python3-gemmi, and commit the output:
    /usr/bin/python3 tools/symcodedata.py > tests/fixtures/paper/symcodes.txt
"""

import sys

import gemmi

DIGITS = ["555", "655", "456", "999", "111", "000", "505", "190", "564", "737"]


def main():
    out = sys.stdout
    out.write("# Space-group operations and site-symmetry codes, written by "
              "tools/symcodedata.py with gemmi %s; do not edit.\n" % gemmi.__version__)
    out.write("# group <number> <symbol> / op <operation> / code <code> <operation it denotes>\n")
    for number in range(1, 231):
        group = gemmi.find_spacegroup_by_number(number)
        operations = list(group.operations())
        out.write("group %d %s\n" % (number, group.xhm()))
        for op in operations:
            out.write("op %s\n" % op.triplet())
        for index, op in enumerate(operations):
            digits = DIGITS[index % len(DIGITS)]
            shift = [(int(d) - 5) * gemmi.Op.DEN for d in digits]
            out.write("code %d_%s %s\n" % (index + 1, digits, op.translated(shift).triplet()))


if __name__ == "__main__":
    main()
