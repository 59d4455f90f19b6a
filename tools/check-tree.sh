#!/usr/bin/env bash
# Checks of the tracked tree itself, run first by `make test`:
#  - no two tracked paths that differ only in case (a case-insensitive file
#    system, the default on macOS and Windows, would check out only one);
#  - every tracked .cpp and .h file as clang-format 14 (Debian's) formats it
#    with the repository's .clang-format. Fix with: clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "check-tree: not a git checkout; skipped"
  exit 0
fi
fail=0

clashes=$(git ls-files | tr '[:upper:]' '[:lower:]' | sort | uniq -d)
if [ -n "$clashes" ]; then
  echo "check-tree: tracked paths that differ only in case:"
  while IFS= read -r lower; do
    git ls-files | awk -v l="$lower" 'tolower($0) == l { print "  " $0 }'
  done <<<"$clashes"
  fail=1
fi

format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "check-tree: clang-format not found (tools/install-deps.sh installs it)"
  exit 1
fi
if ! "$format" --version | grep -q " version 14\."; then
  echo "check-tree: $("$format" --version) is not version 14, which the tree is formatted with"
  exit 1
fi
# clang-format exits non-zero on the files it would change: they are the answer here.
unformatted=$( (git ls-files -z '*.cpp' '*.h' | xargs -0 -r -P "$(nproc)" -n 25 "$format" --dry-run --Werror 2>&1 || true) |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$unformatted" ]; then
  echo "check-tree: files clang-format would change (clang-format -i them):"
  printf '  %s\n' $unformatted
  fail=1
fi

[ "$fail" = 0 ] && echo "check-tree: no case clashes; $(git ls-files '*.cpp' '*.h' | wc -l) C++ files formatted"
exit "$fail"
