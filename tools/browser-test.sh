#!/usr/bin/env bash
# The browser test (tests/web/browser_test.mjs): builds the web bundle, serves
# it on 127.0.0.1 and plays it in Debian's Chromium, headless, through
# playwright-core from npm (never a browser download: the chromium on PATH).
# Skipped, saying so, only when emscripten or Chromium is not installed;
# CI installs both (NW_WITH_EMSCRIPTEN=1 in .ci/run).
set -euo pipefail
cd "$(dirname "$0")/.."
missing=()
command -v em++ >/dev/null 2>&1 || missing+=("emscripten")
browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$browser" ] || missing+=("Chromium")
if [ ${#missing[@]} -gt 0 ]; then
  echo "browser test skipped: ${missing[*]} not installed (NW_WITH_EMSCRIPTEN=1 bash tools/install-deps.sh installs them)"
  exit 0
fi
for tool in node npm python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "browser test: $tool not found (tools/install-deps.sh)" >&2; exit 1; }
done
make --no-print-directory web
# playwright-core as the lock file pins it; reinstalled when the lock changes.
if [ ! -f tests/web/node_modules/.package-lock.json ] ||
   [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
exec node tests/web/browser_test.mjs --dist build/web/dist --out build/web/browser-test --chromium "$browser"
