#!/bin/sh
# Writes its process id into the file $1, then sleeps as that same process
# for $2 seconds, so that killing the id ends it.
echo "$$" > "$1"
exec sleep "$2"
