#!/bin/bash
# Renders the structure of STEM.cif for the 3D scheme: STEM + "scheme3D1.png",
# 1400 x 1400 pixels, in the viewer's small-molecule style.
#   runCifJmol.sh STEM
stem=$1
here=$(cd "$(dirname "$0")" && pwd)
cif="$stem.cif"
if [ -z "$stem" ] || [ ! -r "$cif" ]; then
  echo "runCifJmol.sh: no CIF $cif" >&2
  exit 1
fi
script="${stem}jmol.spt"
# The file name goes into the viewer's script between double quotes.
quoted=${cif//\"/\\\"}
{
  printf 'set allowEmbeddedScripts FALSE; load "%s"; model 1; ' "$quoted"
  printf 'set fontScaling TRUE;background white;axes off;unitcell off;color bonds gray;'
  printf 'centre within(molecule,atomno=1);select all;cpk 0%%;wireframe 0.07;ellipsoids on;'
  printf 'set ellipsoidFill on;set ellipsoidBall on;set ellipsoidAxes on;set ellipsoidArcs on;'
  printf 'select (hydrogen); ellipsoids off; cpk 0.15;labels off;select all;set frank off;\n'
  printf 'backgroundColor = "[xffffff]"; spin off; set antialiasImages ON;\n'
} > "$script"
exec bash "$here/jmolcif/jmol.sh" -ionx -s "$script" -q 100 -g1400x1400 -w "PNG:${stem}scheme3D1.png"
