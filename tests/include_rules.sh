#!/usr/bin/env bash
# Dependencies between the source folders point one way, down: text needs nothing but the
# standard library; platform needs text alone, for the code page 437 table through which
# the Windows platform names files and speaks to the console; the console needs platform
# and text; the group file writer and the list line's layout need text and platform;
# conversion and grpview sit on top, side by side: what both need of a list line is below
# them, so neither includes the other. Prints the include graph between folders and fails
# on any include against it.
set -euo pipefail
cd "$1/src"

allowed() {
  case $1 in
    text) echo "text" ;;
    platform) echo "platform text" ;;
    console) echo "console platform text" ;;
    groupfile) echo "groupfile platform text" ;;
    conversion) echo "conversion console groupfile platform text" ;;
    grpview) echo "grpview console groupfile platform text" ;;
    *) echo "*" ;;
  esac
}

status=0
edges=$(for file in $(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort); do
  from=$(dirname "$file")
  [ "$from" = . ] && from=main
  grep -oE '^#include "[a-z_0-9]+/' "$file" | sed -E 's/^#include "//; s|/$||' |
    while read -r to; do echo "$from $to $file"; done
done)
while read -r from to file; do
  [ -z "$from" ] && continue
  permitted=$(allowed "$from")
  if [ "$permitted" != "*" ] && ! [[ " $permitted " == *" $to "* ]]; then
    echo "include rule broken: $file ($from) includes a header of $to"
    status=1
  fi
done <<<"$edges"
echo "includes between folders (count, from -> to):"
awk '$1 != $2 { print "  " $1 " -> " $2 }' <<<"$edges" | sort | uniq -c
exit $status
