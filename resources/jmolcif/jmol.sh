#!/bin/bash
# Runs the molecular viewer without a window on a script and writes its image:
#   jmol.sh -ionx -s SCRIPT -q QUALITY -gWIDTHxHEIGHT -w PNG:IMAGE
# The options go to the viewer as they are. The viewer is Debian's Jmol in
# its headless form, on a headless Java runtime.
#
# The viewer runs in the folder it is started in, the job's scratch folder,
# with a home of its own inside it (also its temporary folder and cache),
# removed after the run: whatever the viewer or Java keeps of a run stays
# there, and nothing lands in the user's own folders.
jar=${KESTROW_JMOLDATA:-/usr/share/java/JmolData.jar}
if [ ! -r "$jar" ]; then
  echo "jmol.sh: $jar not found (Debian's jmol package)" >&2
  exit 1
fi
if ! command -v java >/dev/null 2>&1; then
  echo "jmol.sh: no Java runtime (Debian's default-jre-headless)" >&2
  exit 1
fi
home=$(mktemp -d "$PWD/.jmolhome.XXXXXX") || exit 1
export HOME="$home" TMPDIR="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
  XDG_DATA_HOME="$home/.local/share"
# -XX:-UsePerfData: no performance-data file in /tmp either.
java -Djava.awt.headless=true -XX:-UsePerfData -Duser.home="$home" -Djava.io.tmpdir="$home" -Xmx512m \
  -jar "$jar" "$@"
status=$?
rm -rf "$home"
exit $status
