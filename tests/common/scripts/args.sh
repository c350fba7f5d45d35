#!/bin/sh
# Each argument on a line of its own, exactly as it arrived.
for argument in "$@"; do
    printf '%s\n' "$argument"
done
