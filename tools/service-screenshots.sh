#!/usr/bin/env bash
# Takes the README's screenshots of the start-up and the outside services'
# screens with the game itself: each one is a fresh game in a 1280x720
# window on a virtual display, played with the mouse and keys (xdotool),
# which writes the frame with --screenshot after the given seconds. The
# ride's banner, interstitial and leaderboard shots are taken by hand.
#   tools/service-screenshots.sh [binary] [out dir]
# Needs xvfb-run and xdotool (Debian packages xvfb, xdotool).
set -euo pipefail
bin=$(realpath "${1:-build/release/nitroway}")
out=${2:-docs}
mkdir -p "$out"
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "service-screenshots: $tool is missing (apt-get install ${tool/xvfb-run/xvfb})" >&2; exit 1; }
done

# shot FILE SECONDS "OPTIONS" STEP...: SECONDS counted from the launch; STEP is "DELAY click X Y" (window pixels
# from the top left), "DELAY key NAME" or "DELAY move X Y". Quick ads that can be closed at once (the
# settings file below), or after CLOSE_AFTER seconds.
shot() {
  local file=$1 after=$2 options=$3
  shift 3
  local data
  data=$(mktemp -d)
  printf '[sandbox.ads]\nlatency = 0.2\ncloseAfter = %s\nrewardAfter = 10\n' "${CLOSE_AFTER:-0}" >"$data/settings.toml"
  xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
    bin=$1 file=$2 after=$3 data=$4 options=$5; shift 5
    # shellcheck disable=SC2086  # the options are words
    "$bin" --window 1280x720 --fresh --data-dir "$data" $options --screenshot "$file" --after "$after" 2>/dev/null &
    pid=$!
    win=$(xdotool search --sync --name Nitroway | head -1)
    for step in "$@"; do
      set -- $step
      sleep "$1"
      case $2 in
        click) xdotool mousemove --window "$win" "$3" "$4" click 1 ;;
        move) xdotool mousemove --window "$win" "$3" "$4" ;;
        key) xdotool key --window "$win" "$3" ;;
      esac
    done
    wait $pid' _ "$bin" "$out/$file" "$after" "$data" "$options" "$@"
  rm -rf "$data"
  echo "wrote $out/$file"
}

close_ad="click 1160 52"  # the full-screen ad's close control, top right
away="0.1 move 1279 719"  # the pointer off the controls
shot consent-form.png 3 "--consent required" "2 key Right" "0.3 key Right"
shot loading-splash.png 4.45 "--no-ads-fill"
CLOSE_AFTER=5 shot app-open-ad.png 3.5 ""
shot update.png 3 "--update-available"
# To the garage: the app-open ad closed, the splashes, Play and its interstitial closed.
garage=("3 $close_ad" "8.5 click 256 320" "1.2 $close_ad")
shot rewarded-video.png 20 "" "${garage[@]}" "1.5 click 954 52" "0.6 click 500 497" "$away"
shot free-coins.png 28 "" "${garage[@]}" "1.5 click 954 52" "0.6 click 500 497" "11 $close_ad" "$away"
shot free-coins-promotion.png 17 "" "${garage[@]}" "1.5 click 286 52" "$away"
