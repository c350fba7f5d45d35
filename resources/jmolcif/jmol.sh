#!/bin/bash
# Runs the molecular viewer without a window on a script and writes its image:
#   jmol.sh -ionx -s SCRIPT -q QUALITY -gWIDTHxHEIGHT -w PNG:IMAGE
# The options go to the viewer as they are. The viewer is Debian's Jmol in
# its headless form, on a headless Java runtime.
jar=${KESTROW_JMOLDATA:-/usr/share/java/JmolData.jar}
if [ ! -r "$jar" ]; then
  echo "jmol.sh: $jar not found (Debian's jmol package)" >&2
  exit 1
fi
if ! command -v java >/dev/null 2>&1; then
  echo "jmol.sh: no Java runtime (Debian's default-jre-headless)" >&2
  exit 1
fi
exec java -Djava.awt.headless=true -Xmx512m -jar "$jar" "$@"
