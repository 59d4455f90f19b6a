#!/usr/bin/env bash
# The web bundle's size, raw and gzip-compressed (what a server that
# compresses sends). The goal: at most 3 MB raw, 1 MB compressed.
set -euo pipefail
dist=${1:-build/web/dist}
raw=0 gz=0
for f in "$dist"/*; do
  [ -f "$f" ] || continue
  raw=$((raw + $(stat -c %s "$f")))
  gz=$((gz + $(gzip -9 -c "$f" | wc -c)))
done
kb() { awk -v b="$1" 'BEGIN { printf "%.0f KB", b / 1024 }'; }
note=""
if [ "$raw" -gt $((3 * 1024 * 1024)) ] || [ "$gz" -gt $((1024 * 1024)) ]; then note=" (over the 3 MB / 1 MB goal)"; fi
echo "web bundle: $dist, $(kb "$raw") raw, $(kb "$gz") gzip$note"
