#!/bin/bash
# Converts the accepted article's PostScript into its PDF with Ghostscript's
# ps2pdf, and says how it went.
#
#   ps2pdf.sh PAPSUP.ps TARGET.pdf
ps=$1
pdf=$2
[ -f "$ps" ] || { echo "ps2pdf.sh: no file $ps"; exit 2; }
command -v ps2pdf >/dev/null || { echo "ps2pdf.sh: ps2pdf is not installed (Debian package ghostscript)"; exit 3; }
if ps2pdf -dSAFER "$ps" "$pdf" 2>&1; then
    echo "$pdf written"
else
    echo "ps2pdf.sh: ps2pdf could not convert $ps"
    exit 4
fi
