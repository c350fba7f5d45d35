#!/usr/bin/env python3
"""Lists what a CIF text made of a page, read the way a browser reads it.

    pageintruders.py < PAGE

The page is parsed by html5lib. The hostile fixture marks each of its
texts with "kq", so any of these comes from the CIF, not from the builder:
an element or attribute whose name begins "kq", and "kq" in the code of a
script element, an event attribute or a javascript: address outside the
code's string literals (there the CIF text is data); and an address of the
CIF's that reaches outside the paper: a picture's source that is not a
path inside the page's folder, a style that names an address ("url("), a
link to anything but the web or mail. Comments are not
counted: the conversion of CIF markup keeps the comments a CIF text writes,
and a comment of the builder's that a CIF text ends early shows by the
fixture's elements and script after the comment's end. Prints one line
per finding on the error output; exits 1 when there is any.
"""
import re
import sys
import urllib.parse

import html5lib


def code_outside_literals(code):
    """The script without its string literals and comments."""
    out = []
    i = 0
    n = len(code)
    while i < n:
        c = code[i]
        if c in "\"'`":
            i += 1
            while i < n and code[i] != c:
                i += 2 if code[i] == "\\" else 1
            i += 1
            out.append(" ")
        elif code.startswith("//", i):
            while i < n and code[i] != "\n":
                i += 1
        elif code.startswith("/*", i):
            end = code.find("*/", i + 2)
            i = n if end < 0 else end + 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


SCHEME = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:")
BLANKS = "".join(map(chr, range(0x21)))


def outside_folder(path):
    """Whether a picture's path leaves the page's folder, as a browser reads it."""
    path = re.sub(r"[\t\n\r]", "", path).strip(BLANKS)
    path = urllib.parse.unquote(path).replace("\\", "/")
    path = re.split(r"[?#]", path)[0]
    return bool(SCHEME.match(path)) or path.startswith("/") or ".." in path.split("/")


def outside_link(address):
    """Whether a link leads to a local file or data (script addresses are
    looked at below)."""
    address = re.sub(r"[\t\n\r]", "", address).strip(BLANKS)
    scheme = SCHEME.match(address)
    return bool(scheme) and scheme.group(0).lower() not in ("http:", "https:", "mailto:", "javascript:")


def findings(document):
    for node in document.iter():
        tag = node.tag
        if not isinstance(tag, str):
            continue
        if tag.lower().startswith("kq"):
            yield "element " + tag
        if tag.lower() == "script" and "kq" in code_outside_literals(node.text or ""):
            yield "script code: " + (node.text or "")[:200]
        for name, value in node.attrib.items():
            if name.lower().startswith("kq"):
                yield "attribute %s of %s" % (name, tag)
            if name.lower().startswith("on") and "kq" in code_outside_literals(value):
                yield "event attribute %s of %s: %s" % (name, tag, value[:200])
            # The fixture's marks begin a word; a folder's random name may
            # hold the letters within one.
            if re.search(r"(?<![a-z0-9])kq", value.lower()):
                lowered = name.lower()
                if lowered == "src" and outside_folder(value):
                    yield "picture outside the paper in %s of %s: %s" % (name, tag, value[:200])
                if lowered == "style" and re.search(r"url\s*\(", value, re.I):
                    yield "address in the style of %s: %s" % (tag, value[:200])
                if lowered == "href" and outside_link(value):
                    yield "link outside the web in %s of %s: %s" % (name, tag, value[:200])
            address = value.strip().lower()
            if address.startswith("javascript:") and "kq" in code_outside_literals(value):
                yield "script address in %s of %s: %s" % (name, tag, value[:200])


page = sys.stdin.buffer.read()
found = list(findings(html5lib.parse(page, namespaceHTMLElements=False)))
for line in found:
    print(line, file=sys.stderr)
sys.exit(1 if found else 0)
