#!/usr/bin/env bash
# Opens the game. Without a display it says so in one line and plays the
# autopilot demo headless instead.
set -euo pipefail
bin=${1:-build/release/nitroway}
shift || true
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "no display found: playing the autopilot demo headless"
  exec "$bin" --demo --headless "$@"
fi
exec "$bin" "$@"
