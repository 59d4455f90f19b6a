#!/usr/bin/env bash
# Work per drawn frame of the demo ride, in instructions: the software
# rasteriser runs on one thread under callgrind, so the count is the same on a
# quiet host and a busy one (wall time on this kind of VM drifts by 15-25 %).
# Two runs of different lengths draw the same first frames (the ride steps a
# fixed 1/60 s a frame); their difference over the difference in frames is
# the cost of a steady frame, start-up left out.
#   tools/frame-work.sh [binary] [short frames] [long frames] [vr]
# With vr = 1 the ride is a headset ride ("VR" stored as 1), else a flat one.
# Needs valgrind (apt-get install valgrind) and Xvfb. A few minutes.
set -euo pipefail
bin=${1:-build/release/nitroway}
short=${2:-20}
long=${3:-40}
vr=${4:-0}
[ "$vr" = 1 ] || vr=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Every shader program is compiled before the first frame (--bench-warm), and
# Mesa's shader cache is off: with it, whichever of the two runs compiled a
# shader first saved the other the work, and the count swung by 14 %.
run() {
  mkdir -p "$tmp/$1.data"
  printf 'pref set int VR %s\nquit\n' "$vr" | "$bin" --automation --data-dir "$tmp/$1.data" >/dev/null 2>&1
  LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true xvfb-run -a -s "-screen 0 1280x720x24" \
    valgrind --tool=callgrind --callgrind-out-file="$tmp/$1.cg" --smc-check=all-non-file \
    "$bin" --demo --data-dir "$tmp/$1.data" --bench-render 86400 --bench-frames "$2" --bench-warm \
    >"$tmp/$1.json" 2>"$tmp/$1.log"
}
run short "$short" &
run long "$long" &
wait
frames() { grep -o '"frames":[0-9]*' "$tmp/$1.json" | cut -d: -f2; }
instr() { grep -o 'Collected : [0-9]*' "$tmp/$1.log" | awk '{print $3}'; }
fs=$(frames short) fl=$(frames long) is=$(instr short) il=$(instr long)
if [ -z "$fs" ] || [ -z "$fl" ] || [ -z "$is" ] || [ -z "$il" ] || [ "$fl" -le "$fs" ]; then
  echo "frame-work: a run did not finish (see the logs)" >&2
  exit 1
fi
awk -v fs="$fs" -v fl="$fl" -v is="$is" -v il="$il" \
  'BEGIN { printf "{\"frames\":%d,\"instructions_per_frame_millions\":%.1f}\n", fl - fs, (il - is) / (fl - fs) / 1e6 }'
