#!/bin/sh
# Output, a wait until the file $1 exists, more output: the test makes the
# file once it has seen the program still running, however slow the machine.
echo "first"
while [ ! -e "$1" ]; do
    sleep 0.05
done
echo "second"
