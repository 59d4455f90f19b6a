#!/usr/bin/env bash
# Compiles engine/ and game/ with emscripten's clang 14 + libc++ (links nothing),
# so nothing the browser build cannot take creeps in. Files of the other
# platforms (tools/platform_files.txt, which CMake reads too) are left out.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v em++ >/dev/null 2>&1; then
  echo "web-check: em++ not found (install the emscripten package)" >&2
  exit 1
fi
export NODE_PATH=/usr/share/nodejs
inc=build/web-include
mkdir -p "$inc"
# Header-only libraries from an include directory that holds only them.
[ -e "$inc/glm" ] || ln -s /usr/include/glm "$inc/glm"
[ -e "$inc/stb" ] || ln -s /usr/include/stb "$inc/stb"
others=()
while read -r platform ending _; do
  [ "$platform" = web ] || others+=(! -name "*$ending")
done < <(grep -E '^[a-z]' tools/platform_files.txt)
mapfile -t files < <(find engine game -name '*.cpp' "${others[@]}" | sort)
jobs=$(nproc)
fail=0
printf '%s\n' "${files[@]}" | xargs -P "$jobs" -I{} sh -c \
  'em++ -std=c++20 -fsyntax-only -Wno-deprecated-experimental-coroutine -fexceptions -I. -I'"$inc"' -I'"$inc"'/stb "{}" 2>&1 || echo "web-check: FAILED {}"' \
  > build/web-check.log || true
if grep -q "web-check: FAILED" build/web-check.log; then
  grep -E "error|FAILED" build/web-check.log | head -50
  echo "web-check: $(grep -c 'web-check: FAILED' build/web-check.log) file(s) do not compile for the web"
  exit 1
fi
echo "web-check: ${#files[@]} files of engine/ and game/ compile with emscripten"
