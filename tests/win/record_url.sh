#!/bin/sh
# Stands in for the web browser in tests: Wine's winebrowser runs it with the address as the last
# argument; it appends the address to the file named by the first argument.
printf '%s\n' "$2" >> "$1"
