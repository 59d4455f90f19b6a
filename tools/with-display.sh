#!/usr/bin/env bash
# Runs a command with a display for the window and renderer tests: a virtual
# one when xvfb-run is installed. Decided when the tests run, so a first
# `make test` that has just installed Xvfb uses it.
#   NW_REQUIRE_DISPLAY=1 (CI): no display to be had is an error, and the GL
#   tests fail instead of skipping (tests/display_check.h).
set -euo pipefail
if command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$@"
fi
if [ "${NW_REQUIRE_DISPLAY:-0}" = 1 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "with-display: no xvfb-run and no display, and NW_REQUIRE_DISPLAY=1" >&2
  exit 1
fi
exec "$@"
