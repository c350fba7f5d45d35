# Stand-in for the production workflow's conversion of a CIF to article
# markup. It writes the arguments it was given into the article file, one
# a line, and reports as the real script does. A line "# cif2sgm: WORD" in
# the CIF picks another answer: "red" adds a problem line, "silent" says
# nothing, "slow" takes a minute.
import sys
import time

script, folder, cif, article, journal, access = sys.argv[0:6]
with open(cif, encoding="utf-8", errors="replace") as f:
    text = f.read()
if "# cif2sgm: slow" in text:
    time.sleep(60)
if "# cif2sgm: silent" in text:
    sys.exit(0)
with open(article, "w", encoding="utf-8") as f:
    f.write("\n".join(sys.argv[0:6]) + "\n")
print("converted " + cif + " for " + journal)
if "# cif2sgm: red" in text:
    print("<font color=red>Missing abstract</font>")
