#!/usr/bin/env python3
"""Writes resources/py/hypattern.map and resources/py/en from Debian's
hyphen-en-us patterns.

The interactive preprint hyphenates long words with the patterns of
hypattern.map; the print-ready paper's hyphenator reads "en": the fewest
letters before and after a break, then the patterns separated by white space. The
Debian file (package hyphen-en-us) holds an encoding line, option lines in
capitals and one pattern a line; patterns with letters outside a-z (the
ligature forms) cannot meet a word of the page, which hyphenates ASCII
words only, and are left out. Run by a maintainer; the output is committed.

    tools/hyphenpatterns.py [/usr/share/hyphen/hyph_en_US.dic]
"""
import os
import re
import sys

source = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/hyphen/hyph_en_US.dic"
target = os.path.join(os.path.dirname(__file__), "..", "resources", "py", "hypattern.map")

pattern = re.compile(r"^[a-z0-9.]+$")
kept = []
minimum = {"LEFTHYPHENMIN": "2", "RIGHTHYPHENMIN": "3"}
with open(source, encoding="utf-8") as lines:
    for line in lines:
        line = line.strip()
        words = line.split()
        if len(words) == 2 and words[0] in minimum:
            minimum[words[0]] = words[1]
        if pattern.match(line) and re.search(r"[a-z]", line):
            kept.append(line)

with open(target, "w", encoding="utf-8") as out:
    out.write("# Hyphenation patterns of US English (from Debian's hyphen-en-us, written by\n")
    out.write("# tools/hyphenpatterns.py): one pattern a line, digits between letters.\n")
    for line in kept:
        out.write(line + "\n")
print(f"{len(kept)} patterns written to {os.path.normpath(target)}")

hyphenator = os.path.join(os.path.dirname(target), "en")
with open(hyphenator, "w", encoding="utf-8") as out:
    out.write(minimum["LEFTHYPHENMIN"] + " " + minimum["RIGHTHYPHENMIN"] + "\n")
    for line in kept:
        out.write(line + "\n")
print(f"{len(kept)} patterns written to {os.path.normpath(hyphenator)}")
