#!/bin/sh
# Stand-in for the production workflow's post-processing of a new article
# markup: records the base path and journal letter it was given beside the
# CIF, and says so.
printf '%s\n' "$@" >"$1.sgmldone"
echo "post-processed $1 for $2"
