#!/usr/bin/env bash
# The web build's frame time next to the desktop build's, for the same ride
# (autopilot, seed 1, 1280x720, a fixed 1/60 s a frame, the same number of
# frames), measured one after the other in one run: the web build in headless
# Chromium drawing with SwiftShader, the desktop build in a window under
# Xvfb drawing with Mesa's llvmpipe. Both are software
# rasterisers on the CPU, so the ratio is what a browser costs over the
# native build on the same machine; it is a figure, not a test.
#
#   tools/bench-web.sh [FRAMES]      (default 600; `taskset -c 0,1` in front for two cores)
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-600}
browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$browser" ] || { echo "bench-web: Chromium not installed (NW_WITH_EMSCRIPTEN=1 tools/install-deps.sh)" >&2; exit 1; }
make --no-print-directory build >/dev/null
make --no-print-directory web >/dev/null
if [ ! -f tests/web/node_modules/.package-lock.json ]; then
  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/nitroway-bench.XXXXXX")
python3 -u -m http.server 0 --bind 127.0.0.1 --directory build/web/dist >"$scratch/http.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$scratch"' EXIT
for _ in $(seq 50); do
  port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$scratch/http.log" | head -1)
  [ -n "$port" ] && break
  sleep 0.1
done
web=$(node tests/web/bench_web.mjs --url "http://127.0.0.1:$port/" --frames "$frames" --chromium "$browser")
desktop=$(xvfb-run -a -s "-screen 0 1280x720x24" build/release/nitroway --demo --fresh --data-dir "$scratch/data" \
  --window 1280x720 --bench-render 600 --bench-frames "$frames" 2>/dev/null | tail -1)
median() { sed -n 's/.*"median_ms":\([0-9.]*\).*/\1/p' <<<"$1"; }
ratio=$(awk -v w="$(median "$web")" -v d="$(median "$desktop")" 'BEGIN { printf "%.2f", (d > 0 ? w / d : 0) }')
echo "{\"web\":$web,\"desktop\":$desktop,\"web_over_desktop_median\":$ratio}"
