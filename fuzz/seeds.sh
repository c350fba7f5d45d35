#!/bin/sh
# Writes the seed inputs of a fuzz target: seeds.sh TARGET FOLDER [REPLAY...]
#
# The seeds are files "seed-*" in FOLDER (made when missing; other files in
# it, a fuzzer's corpus, stay). They come from small files of ours in the
# repository and, where ../shared/fixtures is present, from the real-world
# fixtures there; without that folder the seeds of ours alone are written.
# - reader: each CIF's first 2 kB, behind one byte that the target reads as
#   the way to take (the files take the six ways in turn). 2 kB holds every
#   kind of CIF element, and a longer input reads too slowly under the
#   sanitizers to explore.
# - htmtocif: the Qt exports under tests/fixtures/htmtocif, behind a byte 0
#   (read the rest as HTML).
# - refs: every reference list (the text field of _publ_section_references,
#   its opening line included) of the CIFs, and fuzz/references.txt, each
#   behind one byte that the target reads as the way to take (the lists
#   take the three ways in turn).
# - viewer: requests as the viewer pages send them.
# - safehtml: each line of fuzz/safehtml.txt, the attacks that filters of
#   HTML in CIF text met, behind the byte that chooses the filter's mode (a
#   line beginning "t" is HTML held as it is, "p" the preview's HTML).
# - pageguard and markupbounds: the pages the batch modes write (batchpage.sh)
#   of the shared CIFs (cif/ and cif2/ through the small-molecule modes,
#   mmcif/ through the macromolecular ones) and of our features CIF, example
#   and hostile CIFs (through every mode and journal code), made by the
#   program KESTROW_PROGRAM (the normal build's kestrow where unset), three
#   jobs at a time; each behind the byte that the guard's target reads as a
#   page of the program's own that a browser shows, and that the bounds'
#   target reads as a page taken as it is.
#   The bounds' target has the shapes of fuzz/bounds.txt too, each a line of
#   its way byte in hexadecimal, a tab and the page, its "|" the marks of
#   the piece repeated.
# - print: the pages of the print-ready mode (-htmcoX C) of the same CIFs
#   (and the template page of ours), but not the macromolecular ones, each
#   behind a way byte that prints it in one column, in two or with line
#   numbers, in turn; and the shapes of fuzz/print.txt, written as those of
#   fuzz/bounds.txt.
# - trovauthors: the document of our helper's paper folder
#   (tests/fixtures/trovauthors/paper) and the pages of
#   tests/fixtures/trovauthors/pages (a page as a browser's clipboard writes
#   it, a journal table, Windows-1252 references, footnotes the text does
#   not put back), behind each byte of the article's form (a paper's, a book
#   chapter's).
# Inputs that the fuzzers found faults with, kept in fuzz/found/<target>/,
# are seeds of their target too, and so are those of the shared fixtures'
# fuzz/<target>/ (inputs as the fuzzer takes them, way byte and all), read
# where they are.
#
# With REPLAY (the replay program of the normal build and its arguments),
# FOLDER is emptied first and REPLAY then runs over the seeds, FOLDER its last
# argument: the fuzz target's CTest entry.
set -eu
target=$1
folder=$2
shift 2
replay=${1:-}
here=$(dirname "$(realpath "$0")")
root=$here/..
fixtures=$root/../shared/fixtures

[ -z "$replay" ] || rm -rf "$folder"
mkdir -p "$folder"

# Our own CIFs: the example and the test fixtures.
own_cifs() {
    { echo "$root/examples/sample.cif"; find "$root/tests/fixtures" -type f -name '*.cif'; } | sort
}

# The shared CIFs, or nothing (with a note) where the folder is absent.
shared_files() {
    if [ ! -d "$fixtures" ]; then
        echo "seeds: $fixtures is absent; seeding from the files of the repository alone" >&2
        return 0
    fi
    for sub in "$@"; do
        [ -d "$fixtures/$sub" ] || continue
        find "$fixtures/$sub" -type f ! -name '*.gz' ! -name README | sort
    done
}

# Each reference list of a CIF as a seed of its own: FILE's lists are written
# to PREFIX-1, PREFIX-2, ..., with the line ends as the reader leaves them.
reference_lists() {
    awk -v prefix="$2" '
        { sub(/\r$/, "") }
        on == 0 && tolower($1) == "_publ_section_references" && NF == 1 { on = 1; out = prefix "-" ++n; next }
        on == 1 && /^;/ {
            on = 2
            opening = substr($0, 2)
            if (opening ~ /[^ \t]/)
                print opening > out
            next
        }
        # A value on a line of its own that is not a text field: no list.
        on == 1 && /[^ \t]/ { on = 0; next }
        on == 2 && /^;/ { on = 0; close(out); next }
        on == 2 { print > out }
    ' "$1"
}

case "$target" in
reader)
    { own_cifs; shared_files cif cif2 suites sas mmcif; } | {
        n=0
        while read -r file; do
            way=$((n % 6))
            { printf "\\$way"; head -c 2048 "$file"; } > "$folder/seed-$n-$(basename "$file")"
            n=$((n + 1))
        done
    }
    ;;
htmtocif)
    for file in "$root"/tests/fixtures/htmtocif/*.html; do
        [ -f "$file" ] || continue
        { printf '\000'; cat "$file"; } > "$folder/seed-$(basename "$file")"
    done
    ;;
refs)
    cp "$here/references.txt" "$folder/list-references.txt"
    { own_cifs; shared_files cif; } | while read -r file; do
        reference_lists "$file" "$folder/list-$(basename "$file")"
    done
    # Each list behind the byte that chooses the way to read it, the lists
    # taking the three ways in turn.
    n=0
    for list in "$folder"/list-*; do
        [ -f "$list" ] || continue
        { printf "\\$((n % 3))"; cat "$list"; } > "$folder/seed-${list#"$folder"/list-}"
        rm "$list"
        n=$((n + 1))
    done
    ;;
viewer)
    # PORT becomes the server's port, KEY the key of its addresses.
    host='Host: 127.0.0.1:PORT'
    printf 'GET /KEY/tmp/jmolo.1.htm?id=fig1 HTTP/1.1\r\n%s\r\n\r\n' "$host" > "$folder/seed-page"
    printf 'GET /KEY/Jmol.js HTTP/1.1\r\n%s\r\nOrigin: http://127.0.0.1:PORT\r\n\r\n' "$host" > "$folder/seed-file"
    printf 'GET /KEY/tmp/../x HTTP/1.0\r\n%s\r\n\r\n' "$host" > "$folder/seed-parent"
    printf 'GET /tmp/test.cif HTTP/1.1\r\n%s\r\n\r\n' "$host" > "$folder/seed-without-key"
    form() {
        printf 'POST /KEY/tmp/%s HTTP/1.1\r\n%s\r\nContent-Type: multipart/form-data; boundary=B\r\n\r\n' "$1" "$host"
        shift
        while [ $# -gt 1 ]; do
            printf -- '--B\r\nContent-Disposition: form-data; name="%s"\r\n\r\n%s\r\n' "$1" "$2"
            shift 2
        done
        printf -- '--B--\r\n'
    }
    form jmolo.1.htm fignum 2 Jmolstate 'select all; frame 1.2;' Qcaption 'Two' Qbutton_one 'spin on;' \
        Qbutton_onecap Spin Qscriptone_on 'label on;' Qscriptone_off 'label off;' Qradioone_title Views \
        Qradioone_a 'rotate x 90;' img iVBORw0KGgo= > "$folder/seed-form"
    form jmoli.1.htm fignum 1 deletefig 1 > "$folder/seed-delete"
    form sendfig id fig1 model 1 type 1 > "$folder/seed-sendfig"
    ;;
safehtml)
    n=0
    while IFS= read -r line; do
        case "$line" in
        t*) way=0 ;;
        *) way=1 ;;
        esac
        printf '%s' "${line#?}" | { printf "\\$way"; cat; } > "$folder/seed-$n"
        n=$((n + 1))
    done < "$here/safehtml.txt"
    ;;
pageguard | markupbounds | print)
    program=${KESTROW_PROGRAM:-$root/build/bin/kestrow}
    if [ ! -x "$program" ]; then
        echo "seeds: $program is not built: no batch pages" >&2
    else
        small='-htmx|-htmcoX C|-htmPX C|-htmbo|-htmPP C|-htmPXb|-htmboGeomPrint|-htmSup'
        macromolecular='-htmm|-htmmfA|-htmmo9|-htmx'
        every='-htmx|-htmcoX C|-htmcoX E|-htmcoX G|-htmcoX CE|-htmcoX EE|-htmcoX X|-htmcoX CB|-htmPX C|-htmPX E'
        every="$every|-htmPXb|-htmPP C|-htmbo|-htmboGeomPrint|-htmboGeomEdit _geom_bond_atom_site_label_1"
        every="$every|-htmboLoopEdit _atom_site_label|-htmSup"
        # The print's pages: the paper of each small-molecule CIF, as the
        # print-ready page shows it (a second a print under the sanitizers).
        if [ "$target" = print ]; then
            small='-htmcoX C'
            macromolecular=
            every='-htmcoX C|-htmPX C'
        fi
        # One job a line: the CIF, a tab and its modes.
        {
            shared_files cif cif2 | grep '\.cif$' | sed "s/\$/	$small/"
            [ -z "$macromolecular" ] || shared_files mmcif | grep '\.cif$' | sed "s/\$/	$macromolecular/"
            for file in "$root/tests/fixtures/app/features.cif" "$root/examples/sample.cif" \
                "$root/tests/fixtures/app/hostile.cif" "$root/tests/fixtures/app/hostilearticle.cif"; do
                printf '%s\t%s\n' "$file" "$every"
            done
            [ -z "$macromolecular" ] || printf '%s\t%s\n' "$root/tests/fixtures/app/hostilemm.cif" "$macromolecular"
        } | while IFS='	' read -r file modes; do
            echo "$modes" | tr '|' '\n' | while read -r mode; do
                name=$(basename "$file" .cif)_$(printf '%s' "$mode" | tr -c 'A-Za-z0-9_' '_')
                printf '%s\0%s\0%s\0' "$folder/seed-page-$name.html" "$file" "$mode"
            done
        done | xargs -0 -n 3 -P 3 sh -c '
            # The mode is its option and arguments.
            # shellcheck disable=SC2086
            sh "$0" "$1" "$3" "$2" $4' "$here/batchpage.sh" "$program"
        # Each page behind its way byte: 4 (a page a browser shows, the
        # program's own) for the guard, 0 (as it is) for the bounds; for the
        # print, in turn, 0 (one column), 0x40 (two columns) and 0x20 (line
        # numbers), in octal.
        way=0
        [ "$target" = pageguard ] && way=4
        n=0
        for page in "$folder"/seed-page-*.html; do
            [ -f "$page" ] || continue
            [ "$target" = print ] && way=$(echo '0 100 40' | cut -d ' ' -f $((n % 3 + 1)))
            { printf "\\$way"; cat "$page"; } > "${page%.html}"
            rm "$page"
            n=$((n + 1))
        done
    fi
    # The shapes of each: a line of its way byte in hexadecimal, a tab and
    # the page.
    if [ "$target" = markupbounds ] || [ "$target" = print ]; then
        shapes=$here/bounds.txt
        [ "$target" = print ] && shapes=$here/print.txt
        n=0
        while IFS='	' read -r way shape; do
            printf '%s' "$shape" | tr '|' '\001' | { printf "\\$(printf '%o' "0x$way")"; cat; } > "$folder/seed-shape-$n"
            n=$((n + 1))
        done < "$shapes"
    fi
    ;;
trovauthors)
    for file in "$root"/tests/fixtures/trovauthors/paper/*.htm "$root"/tests/fixtures/trovauthors/pages/*.htm; do
        for way in 0 1; do
            { printf "\\$way"; cat "$file"; } > "$folder/seed-$way-$(basename "$file")"
        done
    done
    ;;
*)
    echo "seeds: unknown target $target (reader, htmtocif, refs, viewer, safehtml, pageguard, markupbounds," \
        "print or trovauthors)" >&2
    exit 2
    ;;
esac

if [ -d "$here/found/$target" ]; then
    for file in "$here/found/$target"/*; do
        [ -f "$file" ] && cp "$file" "$folder/seed-found-$(basename "$file")"
    done
fi
if [ -d "$fixtures/fuzz/$target" ]; then
    for file in "$fixtures/fuzz/$target"/*; do
        [ -f "$file" ] && cp "$file" "$folder/seed-shared-$(basename "$file")"
    done
fi

[ -z "$replay" ] || exec "$@" "$folder"
