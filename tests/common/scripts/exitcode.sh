#!/bin/sh
# Some output, then the exit code $1.
echo "out"
exit "$1"
