#!/bin/bash
# Turns one equation job into an image: JOB.tex in FOLDER becomes JOB.png
# there, typeset by plain TeX and converted by dvipng.
#
#   texpng.sh JOB FOLDER TEX DVIPNG TEXBIN
#
# TEX and DVIPNG are the program names ("tex", "dvipng"); they are taken from
# the folder TEXBIN when it holds them, otherwise from Debian's TeX on the
# PATH. Rendering is always local.
#
# The equation comes from the CIF, so TeX runs fenced in: shell escape off,
# no file read or written outside a private folder made for this job (the
# TeX library itself stays readable; its font generators are off and the
# trees it keeps for the user, and its folder of generated fonts, are the
# job's), a time limit on each program and a
# limit on the size of every file it writes. The private folder is
# JOB.texpng in FOLDER, itself a folder that the caller made for this job
# alone (none that somebody else could have filled with links), and which
# the caller removes with all in it. The equation itself may name no file at all: the
# primitives that read, write or show one are taken away before its first
# line; a font may be loaded by its plain name, but a run that read any file
# outside TeX's own tree makes no image; and a DVI that still names a
# picture or a font by its path is never drawn, since dvipng would put any
# picture it can open into the image.
#
# Exit status 0 when the image was made, with one line "depth=N" on the
# standard output: the rows at the image's foot that lie below the
# equation's base line, which a page needs to set the picture on the line
# of its text as TeX set it; otherwise one line on the standard output that
# says why, for the log.

job=$1
folder=$2
texname=${3:-tex}
convname=${4:-dvipng}
texbin=$5
limit=5
# The largest file (the log above all) a program may write, in KiB: a flood
# of messages stops here instead of filling the folder.
filelimit=8192
# The memory dvipng may take, in KiB: an image of the largest size the
# program takes (4000 pixels a side) needs far less; a page of a huge box
# would take hundreds of MiB.
memorylimit=262144
# The pixels an inch of the image.
resolution=150

fail() {
    echo "texpng.sh: $*"
    exit "${status:-1}"
}

case $job in
"" | .* | -* | */*) status=2 fail "not a job name: '$job'" ;;
esac
cd -- "$folder" 2>/dev/null || status=2 fail "no folder $folder"
[ -f "$job.tex" ] || status=2 fail "no file $job.tex in $folder"

program() {
    if [ -n "$texbin" ] && [ -x "$texbin/$1" ]; then
        echo "$texbin/$1"
    else
        command -v -- "$1"
    fi
}
tex=$(program "$texname") || status=3 fail "TeX ('$texname') is not installed (Debian packages texlive-binaries and texlive-base)"
dvipng=$(program "$convname") || status=3 fail "'$convname' is not installed (Debian package dvipng)"
dvitype=$(program dvitype) || status=3 fail "dvitype is not installed (Debian package texlive-binaries)"
kpsewhich=$(program kpsewhich) || status=3 fail "kpsewhich is not installed (Debian package texlive-binaries)"

private=$job.texpng
rm -rf -- "$private"
mkdir -- "$private" || fail "cannot make the folder $folder/$private"
# The fence comes first: each primitive that names a file becomes a macro
# that stops the run with a message naming it. No name is left that means
# the primitive itself, in whatever spelling (\csname, ^^ codes, \let) the
# equation asks for it. Writing to the log (which register allocation does)
# stays, and so does \font: what it reads is checked after the run. The
# names of pdfTeX and e-TeX are taken too, should the TeX found be one of
# those.
{
    cat <<'FENCE'
\def\texpngrefused#1{\errmessage{Refused \string#1: a TeX equation from a CIF may use no file}}
\def\texpngrefuse#1{\def#1{\texpngrefused#1}}
\texpngrefuse\special \texpngrefuse\openin \texpngrefuse\read \texpngrefuse\input \texpngrefuse\openout
\texpngrefuse\pdfximage \texpngrefuse\pdfobj \texpngrefuse\pdffiledump
\texpngrefuse\pdfmdfivesum \texpngrefuse\pdffilesize \texpngrefuse\pdffilemoddate \texpngrefuse\readline
\texpngrefuse\pdfprimitive \texpngrefuse\primitive \let\texpngrefuse\undefined
% The depth of the display's box goes to the log, for the page that sets
% the picture on its base line.
\let\texpngend\end
\def\end{\par\edef\texpngdepth{\the\prevdepth}\immediate\write-1{texpng depth \texpngdepth}\texpngend}
FENCE
    cat -- "$job.tex"
} >"$private/$job.tex" || fail "cannot copy $job.tex"
cd -- "$private" || fail "cannot enter $folder/$private"

# TeX's file library refuses absolute paths, ".." and hidden files when
# these are "p"; shell escape is off on the command line as well.
export openin_any=p openout_any=p shell_escape=f
# A font, format or input file TeX's tree lacks makes no image: the
# generators that would make it (with a name the CIF chose) stay off, and
# the trees TeX's library would write or read for this user are the job's
# own, inside the private folder, not the ones in the home folder. So is the
# folder of generated fonts, which TeX and dvipng search for every font: its
# default is one folder under the system's temporary folder that every user
# may write into, where anybody could plant a font under any name.
export MKTEXTFM=0 MKTEXPK=0 MKTEXMF=0 MKTEXTEX=0 MKTEXFMT=0
export TEXMFVAR="$PWD/texmf-var" TEXMFCONFIG="$PWD/texmf-config" TEXMFHOME="$PWD/texmf-home" TEXMFCACHE="$PWD/texmf-var"
export VARTEXFONTS="$PWD/texmf-var/fonts"
# Each program runs with the time limit and the file size limit; a program
# that writes past the size limit is stopped (SIGXFSZ, status 153).
bounded() {
    (
        ulimit -f "$filelimit"
        exec timeout -k 1 "$limit" "$@"
    )
}
boundedmemory() {
    (
        ulimit -v "$memorylimit"
        bounded "$@"
    )
}
bounded "$tex" -recorder -no-shell-escape -interaction=batchmode -halt-on-error "$job.tex" </dev/null >/dev/null 2>&1
status=$?
if [ $status -ne 0 ] || [ ! -f "$job.dvi" ]; then
    refusal=$(grep -m 1 -a '^! Refused ' "$job.log" 2>/dev/null)
    # TeX's own error line and the line of the source it stopped in.
    error=$(grep -m 1 -a -A 2 '^! ' "$job.log" 2>/dev/null | sed 's/^l\.[0-9]* //' | tr '\n' ' ' | tr -s ' ' | cut -c 1-300)
    cd .. && rm -rf -- "$private"
    if [ $status -eq 124 ] || [ $status -eq 137 ]; then
        fail "TeX took longer than $limit s on $job.tex"
    fi
    [ $status -eq 153 ] && status=4 fail "TeX wrote more than $filelimit KiB on $job.tex"
    # TeX ends the message with a full stop.
    refusal=${refusal#! Refused }
    [ -n "$refusal" ] && status=4 fail "refused ${refusal%.}"
    [ -n "$error" ] && status=4 fail "TeX could not typeset $job.tex: ${error% }"
    status=4 fail "TeX could not typeset $job.tex"
fi
# Every file TeX read is the job's own or one TeX's tree holds under its
# name: a font named by a path (absolute, "..", "~") was read from elsewhere.
outside=
[ -f "$job.fls" ] || outside="no record of the files read"
inputs=$(sed -n 's/^INPUT //p' "$job.fls" 2>/dev/null | sort -u)
if [ -n "$inputs" ]; then
    read -r -a names <<<"$(grep -a '/' <<<"$inputs" | sed 's|.*/||' | sort -u | tr '\n' ' ')"
    tree=
    [ ${#names[@]} -gt 0 ] && tree=$("$kpsewhich" -all -progname="$texname" -engine="$texname" -- "${names[@]}" 2>/dev/null)
    while IFS= read -r input; do
        [ -z "$input" ] && continue
        case $input in
        */*) grep -q -x -F -- "$input" <<<"$tree" || outside=$input ;;
        *) [ "$input" = "$job.tex" ] || outside=$input ;;
        esac
    done <<<"$inputs"
fi
if [ -n "$outside" ]; then
    cd .. && rm -rf -- "$private"
    status=4 fail "refused reading a file outside TeX's own tree ($outside): a TeX equation from a CIF may use no file"
fi
# The DVI as dvipng would read it: a special (a picture, PostScript) or a
# font named by a path makes no image, whatever TeX let through.
listing=$(bounded "$dvitype" -output-level=1 "$job.dvi" </dev/null 2>/dev/null)
status=$?
refusal=
if [ $status -ne 0 ]; then
    refusal="dvitype could not read $job.dvi"
elif grep -q -a '^[0-9]*: xxx' <<<"$listing"; then
    refusal="refused a special in $job.dvi: a TeX equation from a CIF may use no file"
elif grep -q -a '^[0-9]*: fntdef[1-4] [0-9]*: .*/' <<<"$listing"; then
    refusal="refused a font named by its path in $job.dvi: a TeX equation from a CIF may use no file"
fi
if [ -n "$refusal" ]; then
    cd .. && rm -rf -- "$private"
    status=4 fail "$refusal"
fi
# No PostScript specials: they would start Ghostscript on text from the CIF.
boundedmemory "$dvipng" -q -T tight -D "$resolution" -bg Transparent --nogs -o "$job.png" "$job.dvi" </dev/null >/dev/null 2>&1
status=$?
if [ $status -ne 0 ] || [ ! -f "$job.png" ]; then
    cd .. && rm -rf -- "$private"
    status=5 fail "$convname could not convert $job.dvi within $((memorylimit / 1024)) MiB of memory"
fi
# The depth of the display's box, which the equation's lowest ink reaches
# (the image is cut to the ink), as "\end" wrote it after the display: the
# last such line, in points; none, or a negative one, counts as none.
depth=$(sed -n 's/^texpng depth \([0-9.]*\)pt$/\1/p' "$job.log" 2>/dev/null | tail -n 1)
mv -f -- "$job.png" ../ || fail "cannot move $job.png to $folder"
cd .. && rm -rf -- "$private"
if [ -n "$depth" ]; then
    awk -v points="$depth" -v dpi="$resolution" 'BEGIN { printf "depth=%d\n", points * dpi / 72.27 + 0.5 }'
fi
exit 0
