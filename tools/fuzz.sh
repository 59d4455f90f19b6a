#!/usr/bin/env bash
# Runs every libFuzzer target for a bounded time (FUZZ_SECONDS each, default
# 60) from its seed corpus (fuzz/corpus/NAME) plus what earlier runs found
# (build/fuzz/corpus/NAME). A crash leaves its input in build/fuzz/crashes/
# and fails the run: copy it to fuzz/regressions/NAME/ once fixed, so the
# test suite runs it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
jobs=${JOBS:-$(nproc)}
cmake --preset fuzz >/dev/null
cmake --build build/fuzz --target fuzzers -j "$jobs" >/dev/null
mkdir -p build/fuzz/crashes
status=0
for bin in build/fuzz/fuzzers/*_fuzz; do
  name=$(basename "$bin")
  work=build/fuzz/corpus/$name
  mkdir -p "$work"
  seeds=(fuzz/corpus/"$name")
  [ -d fuzz/regressions/"$name" ] && seeds+=(fuzz/regressions/"$name")
  log=build/fuzz/$name.log
  if "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix=build/fuzz/crashes/"$name"- "$work" "${seeds[@]}" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz: $name: $runs inputs in ${seconds} s, no crash (corpus $(ls "$work" | wc -l))"
  else
    echo "fuzz: $name FAILED; see $log and build/fuzz/crashes/" >&2
    grep -E "ERROR|SUMMARY|deadly" "$log" | head -5 >&2
    status=1
  fi
done
exit $status
