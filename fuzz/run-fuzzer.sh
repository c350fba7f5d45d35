#!/bin/sh
# Runs the reader's fuzzer: run-fuzzer.sh FUZZER SECONDS [WORKERS]
#
# The corpus lives in fuzz/corpus/ (never committed); each run first copies
# the shared real-world fixtures into it as seeds, so that the fuzzer starts
# from real CIF text: each file's first 2 kB, behind one byte that the
# target reads as the way to take. 2 kB (and that byte) is the longest input
# the fuzzer makes: it holds every kind of CIF element, and a longer input
# reads too slowly under the sanitizers to explore. Findings are written as
# fuzz/crash-*, leak-* and timeout-* files, which are not committed either:
# each one becomes a case of the reader's bad-input test.
set -eu
fuzzer=$(realpath "$1")
seconds=$2
workers=${3:-3}
here=$(dirname "$(realpath "$0")")
fixtures=$here/../../shared/fixtures

mkdir -p "$here/corpus"
if [ -d "$fixtures" ]; then
    for sub in cif cif2 suites sas mmcif; do
        [ -d "$fixtures/$sub" ] || continue
        # The seeds take the six ways in turn.
        find "$fixtures/$sub" -type f ! -name '*.gz' ! -name README | sort | {
            way=0
            while read -r file; do
                { printf "\\$way"; head -c 2048 "$file"; } > "$here/corpus/seed-$(basename "$file")"
                way=$(( (way + 1) % 6 ))
            done
        }
    done
else
    echo "run-fuzzer: $fixtures is absent; the corpus starts without seeds" >&2
fi

cd "$here"
exec "$fuzzer" -fork="$workers" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -max_len=2049 -dict="$here/cif.dict" -artifact_prefix="$here/" corpus
