#!/bin/bash
# Finishes the 3D scheme written beside STEM.cif: flattened onto white and
# marked 600 dpi, with LZW compression, by ImageMagick's convert.
#   xTiffDone.sh STEM
stem=$1
for name in scheme1-3D1.tif scheme-3D1.tif; do
  file="$stem$name"
  [ -f "$file" ] || continue
  convert "$file" -background white -alpha remove -alpha off -units PixelsPerInch -density 600 \
    -compress lzw "$file" && echo "finished $file"
done
