#!/usr/bin/env bash
# The benchmark figures that have goals, measured on the release build, each
# checked against its goal; exits 1 when one misses. Its output is what
# docs/performance.md quotes.
#   tools/bench-check.sh [BENCH_BINARY]     (make bench-check)
#   SOAK_MINUTES=N  shortens the soak (default 60, as the goal is stated)
set -uo pipefail
cd "$(dirname "$0")/.."
bench=${1:-build/release/nitroway_bench}
minutes=${SOAK_MINUTES:-60}
out=$(mktemp)
trap 'rm -f "$out"' EXIT

run() {  # FILTER -> JSON appended to $out
  "$bench" --benchmark_filter="$1" --benchmark_format=json 2>/dev/null >>"$out" || {
    echo "bench-check: $1 did not run" >&2
    exit 2
  }
}
# The value of COUNTER in the benchmark whose name starts with NAME, in
# four significant digits.
counter() {
  awk -v name="\"$1" -v key="\"$2\":" '
    index($0, "\"name\": " name) { inside = 1 }
    inside && index($0, key) { sub(/.*: */, ""); sub(/,$/, ""); printf "%.4g\n", $0; exit }' "$out"
}

run '^BM_PhysicsScaleRatio'
run '^BM_VisibilityScaleRatio'
run "^RideSoak/${minutes}/"
run '^RideAllocationsPerFrame'
run '^MagnetPickupScaleRatio'

status=0
check() {  # LABEL VALUE OP GOAL DETAIL
  local label=$1 value=$2 op=$3 goal=$4 detail=$5 pass
  if [ -z "$value" ]; then
    printf '%-44s %12s  goal %s %-5s  MISSING\n' "$label" "-" "$op" "$goal"
    status=1
    return
  fi
  pass=$(awk -v v="$value" -v g="$goal" -v op="$op" 'BEGIN { print (op == "<=" ? v <= g : v == g) ? 1 : 0 }')
  printf '%-44s %12.4g  goal %s %-5s  %s  (%s)\n' "$label" "$value" "$op" "$goal" \
    "$([ "$pass" = 1 ] && echo pass || echo MISS)" "$detail"
  [ "$pass" = 1 ] || status=1
}
check "physics step, 20,000 / 2,000 colliders" "$(counter BM_PhysicsScaleRatio ratio)" "<=" 1.5 \
  "$(counter BM_PhysicsScaleRatio us_2000) us vs $(counter BM_PhysicsScaleRatio us_20000) us"
check "visibility, 20,000 / 2,000 renderers" "$(counter BM_VisibilityScaleRatio ratio)" "<=" 1.5 \
  "$(counter BM_VisibilityScaleRatio us_2000) us vs $(counter BM_VisibilityScaleRatio us_20000) us"
check "${minutes}-minute ride, last / first minute" "$(counter "RideSoak/${minutes}" last_over_first)" "<=" 1.3 \
  "$(counter "RideSoak/${minutes}" first_minute_us_per_frame) vs $(counter "RideSoak/${minutes}" last_minute_us_per_frame) us a frame, $(counter "RideSoak/${minutes}" coins_in_scene) coins"
check "allocations a frame after a ride's 1st s" "$(counter RideAllocationsPerFrame allocs_per_frame)" "==" 0 \
  "$(counter RideAllocationsPerFrame allocs) in $(counter RideAllocationsPerFrame frames_counted) frames, worst $(counter RideAllocationsPerFrame worst_frame), steady frames $(counter RideAllocationsPerFrame allocs_per_steady_frame)"
check "magnet pickup, 3,600 / 36 coins left" "$(counter MagnetPickupScaleRatio ratio)" "<=" 1.5 \
  "$(counter MagnetPickupScaleRatio us_36) us vs $(counter MagnetPickupScaleRatio us_3600) us"
[ $status = 0 ] && echo "bench-check: every figure meets its goal" || echo "bench-check: a figure misses its goal" >&2
exit $status
