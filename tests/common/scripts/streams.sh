#!/bin/sh
# One line on the error output, then one on the standard output.
echo "error line" >&2
echo "output line"
