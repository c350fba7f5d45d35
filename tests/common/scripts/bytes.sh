#!/bin/sh
# Writes the bytes that the printf format in $1 gives (octal escapes allowed).
printf "$1"
