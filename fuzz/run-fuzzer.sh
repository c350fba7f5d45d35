#!/bin/sh
# Runs a fuzzer: run-fuzzer.sh FUZZER SECONDS [WORKERS]
#
# The reader's corpus lives in fuzz/corpus/, the reference parser's in
# fuzz/corpus-refs/ (never committed); the reference parser's seeds are the
# reference lists of the CIF fixtures alone. Otherwise each run first copies
# the shared real-world fixtures into it as seeds, so that the fuzzer starts
# from real CIF text: each file's first 16 kB, the longest input the fuzzer
# makes (a larger input reads too slowly under the sanitizers to explore). Findings are written as fuzz/crash-*, leak-* and
# timeout-* files, which are not committed either: each one becomes a case of
# the reader's bad-input test.
set -eu
fuzzer=$(realpath "$1")
seconds=$2
workers=${3:-3}
here=$(dirname "$(realpath "$0")")
fixtures=$here/../../shared/fixtures

if [ "$(basename "$fuzzer")" = fuzz_refs ]; then
    mkdir -p "$here/corpus-refs"
    if [ -d "$fixtures/cif" ]; then
        find "$fixtures/cif" -type f -name '*.cif' | while read -r file; do
            awk '/^_publ_section_references/ {on = 1; next} on && /^;/ {if (started) exit; started = 1; next} started {print}' \
                "$file" | head -c 16384 > "$here/corpus-refs/seed-$(basename "$file")"
        done
    fi
    cd "$here"
    exec "$fuzzer" -fork="$workers" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
        -max_len=16384 -artifact_prefix="$here/" corpus-refs
fi

mkdir -p "$here/corpus"
if [ -d "$fixtures" ]; then
    for sub in cif cif2 suites sas mmcif; do
        [ -d "$fixtures/$sub" ] || continue
        find "$fixtures/$sub" -type f ! -name '*.gz' ! -name README | while read -r file; do
            head -c 16384 "$file" > "$here/corpus/seed-$(basename "$file")"
        done
    done
else
    echo "run-fuzzer: $fixtures is absent; the corpus starts without seeds" >&2
fi

cd "$here"
exec "$fuzzer" -fork="$workers" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -max_len=16384 -dict="$here/cif.dict" -artifact_prefix="$here/" corpus
