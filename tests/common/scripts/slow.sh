#!/bin/sh
# Output, a pause of $1 seconds, more output.
echo "first"
sleep "$1"
echo "second"
