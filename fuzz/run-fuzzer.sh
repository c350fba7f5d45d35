#!/bin/sh
# Runs a fuzzer: run-fuzzer.sh FUZZER SECONDS [WORKERS]
#
# Each fuzzer has its corpus in fuzz/corpus/<target>/, never committed,
# seeded by seeds.sh before each run (the same seeds the target's replay
# reads in the tests).
# Findings are written as fuzz/crash-*, leak-*, timeout-*, oom-* and
# slow-unit-* files, which are not committed either: each one becomes a test
# case.
#
# Each worker is one process for the whole run, sharing the corpus folder
# with the others: libFuzzer's fork mode would start a new process for every
# short job, and each one set up Qt and the target again and loaded its
# slice of the corpus, which took most of the run for the slower targets.
# A worker's output goes to fuzz/logs/<target>/fuzz-<n>.log (not committed);
# at the end each worker's inputs and inputs a second are printed.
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
safehtml)
    dict=$here/htm.dict
    maxlen=4096
    ;;
pageguard | markupbounds | print)
    dict=$here/htm.dict
    # The program's pages are some 10 to 70 kB.
    maxlen=65536
    ;;
trovauthors)
    dict=$here/doc.dict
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

logs=$here/logs/$target
rm -rf "$logs"
mkdir -p "$logs"
cd "$logs"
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
status=0
"$fuzzer" -jobs="$workers" -workers="$workers" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -max_len="$maxlen" ${dict:+-dict="$dict"} -artifact_prefix="$here/" "$corpus" || status=$?
for log in "$logs"/fuzz-*.log; do
    [ -f "$log" ] || continue
    # libFuzzer's closing line: "Done N runs in S second(s)".
    awk -v worker="$(basename "$log" .log)" '
        /^Done [0-9]+ runs in [0-9]+ second/ { runs = $2; seconds = $5 }
        END {
            if (seconds > 0)
                printf "%s: %d inputs in %d s, %.0f inputs/s\n", worker, runs, seconds, runs / seconds
            else
                printf "%s: ended early (see its log)\n", worker
        }' "$log"
done
exit "$status"
