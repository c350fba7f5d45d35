#!/bin/sh
# Runs a fuzzer: run-fuzzer.sh FUZZER SECONDS [WORKERS]
#
# Each fuzzer has its corpus in fuzz/corpus/ (the reader's) or
# fuzz/corpus/<name>/ (the others'), never committed.
# - The reader's run first copies the shared real-world fixtures into it as
#   seeds, so that the fuzzer starts from real CIF text: each file's first
#   2 kB, behind one byte that the target reads as the way to take. 2 kB (and
#   that byte) is the longest input the fuzzer makes: it holds every kind of
#   CIF element, and a longer input reads too slowly under the sanitizers to
#   explore.
# - The HTML-to-CIF fuzzer is seeded with the project's own Qt exports under
#   tests/fixtures/htmtocif.
# - The reference parser's corpus is fuzz/corpus-refs/, seeded with the
#   reference lists of the shared CIFs alone.
# Findings are written as fuzz/crash-*, leak-* and timeout-* files, which are
# not committed either: each one becomes a test case.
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
fuzz_viewer)
    corpus=$here/corpus/viewer
    mkdir -p "$corpus"
    # Requests as the viewer pages send them; PORT becomes the server's port.
    host='Host: 127.0.0.1:PORT'
    printf 'GET /tmp/jmolo.1.htm?id=fig1 HTTP/1.1\r\n%s\r\n\r\n' "$host" > "$corpus/seed-page"
    printf 'GET /Jmol.js HTTP/1.1\r\n%s\r\nOrigin: http://127.0.0.1:PORT\r\n\r\n' "$host" > "$corpus/seed-file"
    printf 'GET /tmp/../x HTTP/1.0\r\n%s\r\n\r\n' "$host" > "$corpus/seed-parent"
    form() {
        printf 'POST /tmp/%s HTTP/1.1\r\n%s\r\nContent-Type: multipart/form-data; boundary=B\r\n\r\n' "$1" "$host"
        shift
        while [ $# -gt 1 ]; do
            printf -- '--B\r\nContent-Disposition: form-data; name="%s"\r\n\r\n%s\r\n' "$1" "$2"
            shift 2
        done
        printf -- '--B--\r\n'
    }
    form jmolo.1.htm fignum 2 Jmolstate 'select all; frame 1.2;' Qcaption 'Two' Qbutton_one 'spin on;' \
        Qbutton_onecap Spin Qscriptone_on 'label on;' Qscriptone_off 'label off;' Qradioone_title Views \
        Qradioone_a 'rotate x 90;' img iVBORw0KGgo= > "$corpus/seed-form"
    form jmoli.1.htm fignum 1 deletefig 1 > "$corpus/seed-delete"
    form sendfig id fig1 model 1 type 1 > "$corpus/seed-sendfig"
    dict=
    maxlen=4096
    ;;
fuzz_refs)
    corpus=$here/corpus-refs
    mkdir -p "$corpus"
    if [ -d "$fixtures/cif" ]; then
        find "$fixtures/cif" -type f -name '*.cif' | while read -r file; do
            awk '/^_publ_section_references/ {on = 1; next} on && /^;/ {if (started) exit; started = 1; next} started {print}' \
                "$file" | head -c 16384 > "$corpus/seed-$(basename "$file")"
        done
    fi
    dict=
    maxlen=16384
    ;;
*)
    corpus=$here/corpus
    mkdir -p "$corpus"
    if [ -d "$fixtures" ]; then
        for sub in cif cif2 suites sas mmcif; do
            [ -d "$fixtures/$sub" ] || continue
            # The seeds take the six ways in turn.
            find "$fixtures/$sub" -type f ! -name '*.gz' ! -name README | sort | {
                way=0
                while read -r file; do
                    { printf "\\$way"; head -c 2048 "$file"; } > "$corpus/seed-$(basename "$file")"
                    way=$(( (way + 1) % 6 ))
                done
            }
        done
    else
        echo "run-fuzzer: $fixtures is absent; the corpus starts without seeds" >&2
    fi
    dict=$here/cif.dict
    maxlen=2049
    ;;
esac

cd "$here"
# Fontconfig keeps caches for the whole process, which the leak check would
# otherwise report against the input that first used a font.
LSAN_OPTIONS=suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}
export LSAN_OPTIONS
exec "$fuzzer" -fork="$workers" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -max_len="$maxlen" ${dict:+-dict="$dict"} -artifact_prefix="$here/" "$corpus"
