#!/bin/sh
# Runs a fuzzer: run-fuzzer.sh FUZZER SECONDS [WORKERS]
#
# Each fuzzer has its corpus in fuzz/corpus/ (the reader's) or
# fuzz/corpus/<name>/ (the others'), never committed. The reader's run first
# copies the shared real-world fixtures into it as seeds, so that the fuzzer
# starts from real CIF text: each file's first 16 kB, the longest input the
# fuzzer makes (a larger input reads too slowly under the sanitizers to
# explore). The HTML-to-CIF fuzzer is seeded with the project's own Qt
# exports under tests/fixtures/htmtocif. Findings are written as
# fuzz/crash-*, leak-* and timeout-* files, which are not committed either:
# each one becomes a test case.
set -eu
fuzzer=$(realpath "$1")
seconds=$2
workers=${3:-3}
here=$(dirname "$(realpath "$0")")
fixtures=$here/../../shared/fixtures
name=$(basename "$fuzzer")

case "$name" in
fuzz_htmtocif)
    corpus=$here/corpus/htmtocif
    mkdir -p "$corpus"
    for file in "$here"/../tests/fixtures/htmtocif/*.html; do
        [ -f "$file" ] || continue
        # The first byte 0 makes the fuzzer read the rest as HTML.
        { printf '\000'; cat "$file"; } > "$corpus/seed-$(basename "$file")"
    done
    dict=$here/htm.dict
    maxlen=8192
    ;;
*)
    corpus=$here/corpus
    mkdir -p "$corpus"
    if [ -d "$fixtures" ]; then
        for sub in cif cif2 suites sas mmcif; do
            [ -d "$fixtures/$sub" ] || continue
            find "$fixtures/$sub" -type f ! -name '*.gz' ! -name README | while read -r file; do
                head -c 16384 "$file" > "$corpus/seed-$(basename "$file")"
            done
        done
    else
        echo "run-fuzzer: $fixtures is absent; the corpus starts without seeds" >&2
    fi
    dict=$here/cif.dict
    maxlen=16384
    ;;
esac

cd "$here"
# Fontconfig keeps caches for the whole process, which the leak check would
# otherwise report against the input that first used a font.
LSAN_OPTIONS=suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}
export LSAN_OPTIONS
exec "$fuzzer" -fork="$workers" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -max_len="$maxlen" -dict="$dict" -artifact_prefix="$here/" "$corpus"
