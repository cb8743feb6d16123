#!/usr/bin/env bash
# config.sh -- times readconfig + parseconfig + disposeconfig of CORE.DLL on two generated
# large nodes (half and full size) in text and index mode, and measures the peak memory of
# one text-mode and one index-mode run on the full node.
#
# Run by scripts/bench, which sets TESSERA_BUILD to its Release build. TESSERA_BENCH_WORK
# keeps the generated nodes in that folder instead of a temporary one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSERA_BUILD:?TESSERA_BUILD names the benchmark build}
bench=$build/bench/config_bench
[ -x "$bench" ] || { echo "config.sh: $bench not built" >&2; exit 1; }

work=${TESSERA_BENCH_WORK:-}
if [ -z "$work" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
half=$work/fileechos_05000
full=$work/fileechos_10000
[ -f "$half/TESSERA.CFG" ] || python3 "$root/bench/gen_large_node.py" "$half" --scale 0.5
[ -f "$full/TESSERA.CFG" ] || python3 "$root/bench/gen_large_node.py" "$full" --scale 1

export TESSERA_BIN_DIR=$build/bin
export TESSERA_BENCH_NODES=$half:$full
"$bench" --benchmark_min_time=2 "$@"

# Peak resident memory of a process that does one warm-up cycle and one measured cycle.
peak() {
  /usr/bin/time -f %M -o "$work/rss" "$bench" --benchmark_filter="^$1/fileechos_10000\$" \
    --benchmark_min_time=0 >/dev/null
  echo "peak memory, $1, 10,000 fileechos: $(( $(tail -1 "$work/rss") / 1024 )) MB"
}
peak TextMode
peak IndexMode
