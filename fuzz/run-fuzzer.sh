#!/bin/sh
# Runs a fuzzer: run-fuzzer.sh FUZZER SECONDS [WORKERS]
#
# Each fuzzer has its corpus in fuzz/corpus/<target>/, never committed,
# seeded by seeds.sh before each run (the same seeds the target's replay
# reads in the tests).
# Findings are written as fuzz/crash-*, leak-*, timeout-*, oom-* and
# slow-unit-* files, which are not committed either: each one becomes a test
# case.
set -eu
fuzzer=$(realpath "$1")
seconds=$2
workers=${3:-3}
here=$(dirname "$(realpath "$0")")
target=$(basename "$fuzzer")
target=${target#fuzz_}
corpus=$here/corpus/$target

"$here/seeds.sh" "$target" "$corpus"

case "$target" in
reader)
    dict=$here/cif.dict
    # A seed's 2 kB and its way byte.
    maxlen=2049
    ;;
htmtocif)
    dict=$here/htm.dict
    maxlen=8192
    ;;
refs)
    dict=
    # A few dozen references: a longer list only repeats the parsing of
    # one, and its tagging grows with the square of its length.
    maxlen=4096
    ;;
*)
    dict=
    maxlen=4096
    ;;
esac

cd "$here"
# Qt, not instrumented, allocates and frees buffers of tens to hundreds of
# kilobytes for every pattern match and text replacement (the journal-title
# patterns, the HTML conversion's steps, the viewer pages made from their
# templates); kept in the sanitizer's quarantine, each one is fresh memory
# to fault in and fill, and the targets ran at a few inputs a second.
# Without the quarantine a freed block is reused at once: bounds and leak
# checks stay, a use after free is caught only before the block is reused.
ASAN_OPTIONS=quarantine_size_mb=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}
export ASAN_OPTIONS
# Fontconfig keeps caches for the whole process, which the leak check would
# otherwise report against the input that first used a font.
LSAN_OPTIONS=suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}
export LSAN_OPTIONS
exec "$fuzzer" -fork="$workers" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -max_len="$maxlen" ${dict:+-dict="$dict"} -artifact_prefix="$here/" "$corpus"
