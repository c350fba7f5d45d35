#!/usr/bin/env python3
"""Writes resources/sgml/vexaart.ent: one SDATA entity declaration for every
entity name of the article markup (the names of common/articleentitytables.cpp
and of the author helper's table, trovauthors/trovhtmldocentitytable.cpp) and
for the spacing and bond names that only the finished article uses, so that
the parse check of an article knows every name the program and the helper
write.

Run from the project folder:  python3 tools/articledtdentities.py
"""

import re

# Names written into the finished article beyond the entity tables.
ARTICLE_ONLY = ["emsp14", "z-dbnd", "z-tbnd", "z-pdbond", "quot", "apos", "ogon", "strok", "dot", "caron",
                "breve", "cedil", "tilde", "grave", "acute", "uml", "macr",
                # The helper's datafile captions write a double quote as this name.
                "Quot"]


def main():
    names = set(ARTICLE_ONLY)
    for table in ("common/articleentitytables.cpp", "trovauthors/trovhtmldocentitytable.cpp"):
        with open(table, encoding="utf-8") as source:
            names |= set(re.findall(r'"&([A-Za-z][A-Za-z0-9.-]*);"', source.read()))
    with open("resources/sgml/vexaart.ent", "w", encoding="ascii") as out:
        out.write("<!-- Entity names of the article markup (written by tools/articledtdentities.py). -->\n")
        for name in sorted(names):
            out.write('<!ENTITY %s SDATA "[%s]">\n' % (name, name))


if __name__ == "__main__":
    main()
