#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need, only
# those that are missing. Uses sudo only when not running as root.
set -euo pipefail
pkgs=(build-essential cmake pkg-config libsqlite3-dev libglfw3-dev libgles-dev libegl-dev
      libopenal-dev libglm-dev libstb-dev fonts-dejavu-core libgtest-dev libbenchmark-dev
      xvfb xauth libgl1-mesa-dri libegl-mesa0 libglx-mesa0 nlohmann-json3-dev libtomlplusplus-dev
      xdotool clang-15 libfuzzer-15-dev clang-14 libclang-rt-14-dev clang-format)
# The browser build and its test: emscripten (its optimiser needs node-acorn),
# Chromium, and Node.js with npm for playwright-core (tests/web/package.json).
if [ "${NW_WITH_EMSCRIPTEN:-0}" = 1 ]; then pkgs+=(emscripten node-acorn chromium); fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node.js and npm may come from elsewhere than Debian: only their commands count.
if [ "${NW_WITH_EMSCRIPTEN:-0}" = 1 ]; then
  command -v node >/dev/null 2>&1 || missing+=(nodejs)
  command -v npm >/dev/null 2>&1 || missing+=(npm)
fi
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
