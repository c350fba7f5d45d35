#!/usr/bin/env python3
"""Writes trovauthors/mathmlentitytable.cpp: the author helper's table of
MathML and HTML entity names to hexadecimal numeric references.

The rows follow the HTML standard's named character references (Python's
html.entities.html5, names that end in ";"), less the few names the helper
leaves alone, with the MathML entity sets' own code points where they differ.
The head rows come first in four-digit form; every other row writes each code
point with five digits. Two names stand in both groups; the head row wins.

Run from the project folder:  python3 tools/mathmlentities.py
"""

import html.entities

HEAD = """Alpha Beta Epsilon Zeta Eta Iota Kappa Mu Nu Omicron Rho Tau Chi epsilon zeta
omicron sigmaf thetasym upsih oline frasl alefsym crarr empty amp lt zwnj zwj lrm rlm
sbquo bdquo lsaquo rsaquo euro""".split()

LEFT_OUT = {"AMP", "COPY", "GT", "LT", "QUOT", "REG", "TRADE", "fjlig", "nvlt"}

# Names whose MathML code points differ from the HTML standard's.
MATHML_OWN = {
    "race": [0x29DA], "jmath": [0x6A], "trpezium": [0xFFFD], "bsolhsub": [0x5C, 0x2282],
    "suphsol": [0x2283, 0x2F], "epsi": [0x3F5], "epsiv": [0x3B5], "phi": [0x3D5],
    "phiv": [0x3C6], "angst": [0x212B], "elinters": [0xFFFD], "Lang": [0x300A],
    "lang": [0x2329], "lbbrk": [0x3014], "loang": [0x3018], "lobrk": [0x301A],
    "Rang": [0x300B], "rang": [0x232A], "rbbrk": [0x3015], "roang": [0x3019],
    "robrk": [0x301B], "ohm": [0x2126], "OverBar": [0xAF], "OverBrace": [0xFE37],
    "OverParenthesis": [0xFE35], "ThickSpace": [0x2009, 0x200A, 0x200A],
    "UnderBar": [0x332], "UnderBrace": [0xFE38], "UnderParenthesis": [0xFE36],
    "langle": [0x2329], "LeftAngleBracket": [0x2329], "LeftDoubleBracket": [0x301A],
    "NotGreaterFullEqual": [0x2266, 0x338], "rangle": [0x232A],
    "RightAngleBracket": [0x232A], "RightDoubleBracket": [0x301B],
    "varepsilon": [0x3B5], "varphi": [0x3C6],
}

# Names the MathML group holds a second time.
TWICE = {"zeta", "empty", "Dagger", "dagger"}


def points(name):
    if name in MATHML_OWN:
        return MATHML_OWN[name]
    return [ord(c) for c in html.entities.html5[name + ";"]]


def main():
    names = sorted({k[:-1] for k in html.entities.html5 if k.endswith(";")} - LEFT_OUT)
    rows = [(n, "".join("&#x%04X;" % p for p in points(n))) for n in HEAD]
    rest = [n for n in names if n not in HEAD or n in TWICE]
    rest += [n for n in ("Dagger", "dagger")]
    rest.sort(key=lambda n: (n.lower(), n))
    rows += [(n, "".join("&#x%05X;" % p for p in points(n))) for n in rest]
    assert len(rows) == 2120, len(rows)
    with open("trovauthors/mathmlentitytable.cpp", "w") as out:
        out.write("// Written by tools/mathmlentities.py; edit the tool, not this file.\n\n")
        out.write('#include "trovauthors/mathmlentitytable.h"\n\n')
        out.write("namespace mathmlEntities {\n\nconst Row rows[] = {\n")
        for name, repl in rows:
            out.write('    {"&%s;", "%s"},\n' % (name, repl))
        out.write("};\n\nconst int rowCount = %d;\n\n} // namespace mathmlEntities\n" % len(rows))


if __name__ == "__main__":
    main()
