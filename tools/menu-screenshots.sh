#!/usr/bin/env bash
# Takes the README's menu screenshots with the game itself: each one is a
# fresh game in a 1280x720 window on a virtual display, walked to its
# screen with the mouse and keys (xdotool), which writes the frame with
# --screenshot after the given seconds.
#   tools/menu-screenshots.sh [binary] [out dir]
# Needs xvfb-run and xdotool (Debian packages xvfb, xdotool).
set -euo pipefail
bin=$(realpath "${1:-build/release/nitroway}")
out=${2:-docs}
mkdir -p "$out"
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "menu-screenshots: $tool is missing (apt-get install ${tool/xvfb-run/xvfb})" >&2; exit 1; }
done

# Seconds from launch to the main menu (no ads: --no-ads-fill).
export START=11

# shot FILE SECONDS STEP...: SECONDS counted from the main menu; STEP is "DELAY click X Y" (window pixels from the
# top left) or "DELAY key NAME".
shot() {
  local file=$1 after=$2
  shift 2
  local data
  data=$(mktemp -d)
  xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
    bin=$1 file=$2 after=$3 data=$4; shift 4
    "$bin" --window 1280x720 --fresh --dev-keys --no-ads-fill --data-dir "$data" --screenshot "$file" \
      --after "$(awk -v a="$after" -v s="$START" "BEGIN { print a + s }")" 2>/dev/null &
    pid=$!
    win=$(xdotool search --sync --name Nitroway | head -1)
    sleep "$START"  # the start-up: consent, the 8 s loading splash, the logo splash
    for step in "$@"; do
      set -- $step
      sleep "$1"
      case $2 in
        click) xdotool mousemove --window "$win" "$3" "$4" click 1 ;;
        key) xdotool key --window "$win" "$3" ;;
      esac
    done
    wait $pid' _ "$bin" "$out/$file" "$after" "$data" "$@"
  rm -rf "$data"
  echo "wrote $out/$file"
}

g="0.15 key g"  # --dev-keys: 1000 coins more, where a wallet shows
play="0.8 click 256 320"
shot menu-main.png 14.6
shot menu-garage.png 8 "$play" "$g" "$g" "$g" "$g" "$g" "0.6 click 1214 320" "0.5 click 1214 320"
shot menu-upgrades.png 8 "$play" "$g" "$g" "$g" "0.6 click 1126 566" "0.6 click 1161 229"
shot menu-shop.png 6 "0.8 click 256 436" "$g" "$g" "$g" "0.5 click 874 584"
shot menu-selection.png 7 "$play" "0.8 click 1126 654" "0.8 click 840 400" "0.6 key Down" "0.3 key Right"
