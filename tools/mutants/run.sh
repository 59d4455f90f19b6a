#!/usr/bin/env bash
# Mutation test: applies each line of tools/mutants/table.tsv on its own,
# builds, runs the whole suite (release, under Xvfb when there is one),
# restores the file and says whether a test caught the fault. Exits 1 when
# a mutant survived or a line no longer matches the code.
#   tools/mutants/run.sh [TABLE]      JOBS=N sets the build and test jobs
# It works on a copy of the tracked files (build/mutants/src), so the tree
# you edit is never touched, whatever happens to the run.
set -uo pipefail
cd "$(dirname "$0")/../.."
table=$(realpath "${1:-tools/mutants/table.tsv}")
jobs=${JOBS:-$(nproc)}
work=$PWD/build/mutants
src=$work/src
build=$work/build
xvfb=()
command -v xvfb-run >/dev/null 2>&1 && xvfb=(xvfb-run -a -s "-screen 0 1280x720x24")

# Copies keep their times, so a second run rebuilds only what changed.
rm -rf "$src" && mkdir -p "$src"
git ls-files -z | tar --null -T - --ignore-failed-read -cf - | tar -xf - -C "$src" || exit 2
cd "$src"
# Every file this table or an earlier run mutated is built afresh: a run
# stopped half-way (a killed session), or one of another table, leaves a
# mutant's object file newer than the copied source.
mutated=$work/mutated-files
{ cut -f1 "$table" | grep -v '^#' | grep .; cat "$mutated" 2>/dev/null; } | sort -u | while read -r f; do
  [ -f "$f" ] && touch "$f"
done
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DNW_BUILD_BENCH=OFF >/dev/null || exit 2
cmake --build "$build" -j "$jobs" >/dev/null || { echo "mutants: the unmutated tree does not build" >&2; exit 2; }
if ! "${xvfb[@]}" ctest --test-dir "$build" -j "$jobs" --timeout 120 >/dev/null; then
  echo "mutants: the suite fails without any mutant" >&2
  exit 2
fi

current=""
backup=$(mktemp)
restore() { [ -n "$current" ] && cp "$backup" "$current" && touch "$current"; current=""; }
trap 'rm -f "$backup"; exit 130' INT TERM

caught=0 survived=0 broken=0 n=0
survivors=()
while IFS=$'\t' read -r file from to; do
  [[ -z "$file" || "$file" == \#* ]] && continue
  n=$((n + 1))
  label="$file: ${from:0:60}"
  # Literal text, "\n" as a line break; exactly one occurrence.
  hits=$(FROM="$from" perl -0777 -ne '$f=$ENV{FROM}; $f=~s/\\n/\n/g; $c=()=/\Q$f\E/g; print $c' "$file" 2>/dev/null)
  if [ "$hits" != 1 ]; then
    echo "  BROKEN   $label (the text occurs ${hits:-0} times: update the table)"
    broken=$((broken + 1))
    continue
  fi
  cp "$file" "$backup"
  current=$file
  echo "$file" >>"$mutated"
  FROM="$from" TO="$to" perl -0777 -i -pe '$f=$ENV{FROM}; $t=$ENV{TO}; s/\\n/\n/g for ($f, $t); s/\Q$f\E/$t/' "$file"
  if ! cmake --build "$build" -j "$jobs" >/dev/null 2>&1; then
    echo "  BROKEN   $label (does not compile)"
    broken=$((broken + 1))
  elif "${xvfb[@]}" ctest --test-dir "$build" -j "$jobs" --timeout 120 --stop-on-failure >/dev/null 2>&1; then
    echo "  SURVIVED $label"
    survived=$((survived + 1))
    survivors+=("$label")
  else
    echo "  caught   $label"
    caught=$((caught + 1))
  fi
  restore
done <"$table"
rm -f "$backup"
echo "mutants: $n tried, $caught caught, $survived survived, $broken broken"
[ "$survived" -eq 0 ] && [ "$broken" -eq 0 ]
