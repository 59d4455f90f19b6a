#!/usr/bin/env bash
# Fails when the sanitizer build left any report in DIR (one file per process
# that had one), printing the first lines of each.
set -euo pipefail
dir=${1:?usage: sanitizer-reports.sh DIR}
shopt -s nullglob
reports=("$dir"/*)
if ((${#reports[@]} == 0)); then
  echo "sanitizers: no reports"
  exit 0
fi
for r in "${reports[@]}"; do
  echo "== $r"
  head -40 "$r"
done
echo "sanitizers: ${#reports[@]} report(s) in $dir" >&2
exit 1
