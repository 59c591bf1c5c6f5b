#!/usr/bin/env bash
# Lints the man pages and fails on any warning: with mandoc where the machine has it,
# else with man's own warnings.
set -euo pipefail
if command -v mandoc >/dev/null; then
  output=$(mandoc -T lint -W warning "$@" 2>&1) || { echo "$output"; exit 1; }
else
  output=$(for page in "$@"; do LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null; done)
fi
if [ -n "$output" ]; then
  echo "$output"
  exit 1
fi
echo "man pages lint clean: $*"
