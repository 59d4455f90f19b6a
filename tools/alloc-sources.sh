#!/usr/bin/env bash
# Where the frames of RideAllocationsPerFrame allocate: runs the benchmark
# with NW_ALLOC_TRACE (every allocation's call stack), keeps the frames the
# figure counts, and sorts their allocations by source: cloning an object
# tree, destroying one or anything else, and then every call site by its first
# four game or engine functions. It is the table docs/performance.md quotes.
#   tools/alloc-sources.sh [BENCH_BINARY]      (needs addr2line and python3)
set -euo pipefail
cd "$(dirname "$0")/.."
bench=$(realpath "${1:-build/release/nitroway_bench}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
NW_ALLOC_TRACE=100000000 "$bench" --benchmark_filter='^RideAllocationsPerFrame' 2>"$work/trace" >/dev/null
grep -o "$(basename "$bench")(+0x[0-9a-f]*)" "$work/trace" | sed 's/.*(+\(0x[0-9a-f]*\))/\1/' | sort -u >"$work/addrs"
xargs addr2line -f -C -e "$bench" <"$work/addrs" | paste - - | paste "$work/addrs" - >"$work/symbols"
python3 - "$work/trace" "$work/symbols" "$(basename "$bench")" <<'EOF'
import collections, re, sys

trace, symbols, binary = sys.argv[1:4]
names = {}
for line in open(symbols):
    addr, name = line.rstrip("\n").split("\t")[:2]
    names[addr] = re.sub(r"\(.*$", "", name)
frame_re = re.compile(re.escape(binary) + r"\(\+(0x[0-9a-f]+)\)")
counted, frame, stack = [], [], None
for line in open(trace):
    if line.startswith("-- counted allocation"):
        stack = []
        frame.append(stack)
    elif line.startswith("-- frame "):
        if line.startswith("-- frame counted"):
            counted.append(frame)
        frame, stack = [], None
    elif stack is not None:
        m = frame_re.search(line)
        if m:
            stack.append(names.get(m.group(1), "?"))

total = sum(len(f) for f in counted)
print(f"{len(counted)} frames counted, {total} allocations ({total / max(1, len(counted)):.3f} a frame)")
noise = ("operator new", "std::", "__gnu", "void std", "nw::Object::", "nw::ObjectTable", "nw::Handle")
kinds, sites = collections.Counter(), collections.Counter()
for f in counted:
    for s in f:
        joined = " ".join(s)
        if "World::clone" in joined:
            kinds["cloning an object tree (World::clone)"] += 1
        elif "World::destroy_now" in joined or "World::flush_destroys" in joined:
            kinds["destroying one (World::destroy_now, flush_destroys)"] += 1
        else:
            kinds["elsewhere"] += 1
        sites[" < ".join([x for x in s if not x.startswith(noise)][:4])] += 1
for k, n in kinds.most_common():
    print(f"{n:8d}  {100 * n / max(1, total):5.1f} %  {k}")
print("by call site:")
for k, n in sites.most_common(20):
    print(f"{n:8d}  {k}")
EOF
