#!/usr/bin/env python3
"""Reads a built page fragment and its script data the way a browser would.

    realreader.py PAGE SCRIPTDATA EXPECTED

PAGE is the HTML of the data-block section with its script element; it is
parsed by html5lib, whose script element must hold exactly the text written
between the tags (nothing in the data may end it early). SCRIPTDATA holds the
"dic=" and "cif=" statements. Both scripts then run in Node, and every single
item of EXPECTED (a JSON object: block label -> data name -> value) must come
back from cif.blocks unchanged. Prints OK or what went wrong; exits 1 then.
"""
import json
import subprocess
import sys

import html5lib

page_path, data_path, expected_path = sys.argv[1:4]
page = open(page_path, encoding="utf-8").read()
document = html5lib.parse(page, namespaceHTMLElements=False)
scripts = document.findall(".//script")
if len(scripts) != 1:
    print(f"expected one script element, found {len(scripts)}")
    sys.exit(1)
start = page.index(">", page.index("<script")) + 1
written = page[start:page.index("</script>", start)]
if (scripts[0].text or "") != written:
    print("the script element was ended early")
    sys.exit(1)

program = (
    # The page's own constructors, which only keep their arguments here.
    "var cifblocks = [];\n"
    + "".join("function %s() { this.args = Array.prototype.slice.call(arguments); }\n" % name
              for name in ("cifblock", "cifbond", "cifcontact", "cifangle", "ciftorsion", "cifhinteraction"))
    + written
    + "\nvar dic, cif;\n"
    + open(data_path, encoding="utf-8").read()
    + "\nvar expected = " + open(expected_path, encoding="utf-8").read() + ";\n"
    + "for (var b in expected) for (var n in expected[b]) {\n"
    + "  var item = cif.blocks[b] && cif.blocks[b].cifitems[n];\n"
    + "  if (!item || item.value !== expected[b][n]) { console.log('value differs: ' + b + ' ' + n); process.exit(1); }\n"
    + "}\n"
    + "for (var i = 0; i < cifblocks.length; ++i) if (cifblocks[i].args.length != 13) { console.log('record ' + i); process.exit(1); }\n"
    + "console.log('OK ' + cifblocks.length);\n"
)
# Node is given as long as the test gives this reader: a guard against a
# hang, which a loaded machine must not meet.
run = subprocess.run(["node", "-"], input=program, capture_output=True, text=True, timeout=600)
print((run.stdout + run.stderr).strip())
sys.exit(0 if run.returncode == 0 and run.stdout.startswith("OK") else 1)
