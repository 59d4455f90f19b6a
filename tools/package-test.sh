#!/usr/bin/env bash
# Desktop distribution test: `make install` into a scratch prefix lays the
# files out as XDG expects; `make package` builds a .deb whose control file
# declares its Debian dependencies; the package unpacked with `dpkg -x` runs
# headless for one autopilot ride from where it was unpacked.
set -uo pipefail
cd "$(dirname "$0")/.."
preset=${PRESET:-release}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/nitroway-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
passed=0 failed=0
check() {  # check NAME COMMAND...
  local name=$1
  shift
  if "$@" >"$scratch/last.log" 2>&1; then
    passed=$((passed + 1))
    echo "PASS $name"
  else
    failed=$((failed + 1))
    echo "FAIL $name"
    sed 's/^/    /' "$scratch/last.log" | tail -20
  fi
}

# --- make install with a prefix
installed() {
  make --no-print-directory install PREFIX="$scratch/prefix" PRESET="$preset" >/dev/null || return 1
  local f
  for f in bin/nitroway share/applications/nitroway.desktop share/icons/hicolor/scalable/apps/nitroway.svg; do
    [ -e "$scratch/prefix/$f" ] || { echo "missing $f"; return 1; }
  done
  [ -x "$scratch/prefix/bin/nitroway" ] || { echo "bin/nitroway is not executable"; return 1; }
  grep -qx 'Exec=nitroway' "$scratch/prefix/share/applications/nitroway.desktop" &&
    grep -qx 'Icon=nitroway' "$scratch/prefix/share/applications/nitroway.desktop" &&
    "$scratch/prefix/bin/nitroway" --version
}
check "make install PREFIX=... puts the binary, the .desktop entry and the icon in place" installed

# --- make package
deb=""
packaged() {
  rm -f build/"$preset"/nitroway_*.deb
  make --no-print-directory package PRESET="$preset" >/dev/null || return 1
  deb=$(ls build/"$preset"/nitroway_*.deb 2>/dev/null | head -1)
  [ -n "$deb" ] || { echo "no .deb built"; return 1; }
  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  local lib
  for lib in libglfw3 libgles2 libopenal1 libsqlite3-0 libstdc++6 libc6; do
    [[ "$depends" == *"$lib"* ]] || { echo "Depends lacks $lib"; return 1; }
  done
  [ "$(dpkg-deb -f "$deb" Package)" = nitroway ]
}
check "make package builds a .deb that declares its Debian dependencies" packaged

# --- the unpacked package rides
rides() {
  [ -n "$deb" ] || { echo "no package"; return 1; }
  dpkg -x "$deb" "$scratch/unpacked" || return 1
  local bin="$scratch/unpacked/usr/bin/nitroway"
  for f in usr/share/applications/nitroway.desktop usr/share/icons/hicolor/scalable/apps/nitroway.svg; do
    [ -e "$scratch/unpacked/$f" ] || { echo "the package lacks $f"; return 1; }
  done
  # Through the start-up to the menu, then one ride on the autopilot (no ads,
  # so no interstitial waits for a close), stepped as fast as the machine goes.
  local answers
  answers=$(printf 'sdk ads fill 0\nwait scene MainMenu max 30\nload highWayGameplay\nwait scene highWayGameplay max 30\nautopilot on\nwait active gameEndMenu max 1800\nget GamePlayController.distanceTravelled\nquit\n' |
    ALSOFT_DRIVERS=null timeout 600 "$bin" --automation --fresh --data-dir "$scratch/data") || return 1
  echo "$answers"
  [ "$(grep -c '"ok":true' <<<"$answers")" -eq 8 ] || return 1
  local distance
  distance=$(sed -n 7p <<<"$answers" | sed -n 's/.*"value":\([0-9.]*\).*/\1/p')
  awk -v d="$distance" 'BEGIN { exit !(d > 0) }'
}
check "the package unpacked with dpkg -x runs one autopilot ride headless" rides

echo "package test: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
