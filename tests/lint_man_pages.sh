#!/usr/bin/env bash
# Lints the man pages with mandoc and fails on any warning, printing mandoc's own report.
set -euo pipefail
if ! command -v mandoc >/dev/null; then
  echo "mandoc not found: apt-get install mandoc" >&2
  exit 1
fi
# mandoc's exit status says how bad the worst message was; any message at all fails here.
output=$(mandoc -T lint -W warning "$@" 2>&1) || true
if [ -n "$output" ]; then
  echo "$output" >&2
  echo "man pages lint: mandoc found the problems above" >&2
  exit 1
fi
echo "man pages lint clean: $*"
