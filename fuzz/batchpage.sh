#!/bin/sh
# Writes the page one batch job writes: batchpage.sh PROGRAM CIF PAGE OPTION [ARGUMENT...]
#
# The job runs in a fresh folder holding a copy of the CIF and the files
# beside it that share its name (its figures), with a home of its own, so
# that no setting of the user's is read or changed; the folder is "paper"
# in a folder "author" (the account of the macromolecular pages' figures).
# What it writes on standard output is the page; in it the job's folder is
# written "/paper" and the program's folder "/app", the folders the page
# guard's fuzz target gives the guard. A job that fails, or writes nothing,
# writes no page.
set -eu
program=$(realpath "$1")
cif=$(realpath "$2")
page=$3
shift 3
bin=$(dirname "$program")
job=$(mktemp -d)
trap 'rm -rf "$job"' EXIT
mkdir -p "$job/author/paper" "$job/home"
paper=$(realpath "$job/author/paper")
stem=${cif%.*}
for file in "$stem"*; do
    [ -f "$file" ] && cp "$file" "$paper/"
done
option=$1
shift
status=0
(cd "$paper" && HOME=$job/home XDG_CONFIG_HOME=$job/home/.config XDG_DATA_HOME=$job/home/.local/share \
    XDG_CACHE_HOME=$job/home/.cache QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8 \
    timeout 300 "$program" "$option" "$(basename "$cif")" "$@" > "$job/page" 2> /dev/null) || status=$?
if [ "$status" -eq 0 ] && [ -s "$job/page" ]; then
    sed -e "s#$paper#/paper#g" -e "s#$bin#/app#g" "$job/page" > "$page"
fi
