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
"$bench" --benchmark_min_time=2 --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_out="$work/config.json" --benchmark_out_format=json "$@"

# Growth of text mode with the node, and what the index saves (medians).
python3 - "$work/config.json" <<'PY'
import json, sys
runs = {b["run_name"]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("aggregate_name") == "median"}
t = lambda mode, size: runs.get("%s/fileechos_%s" % (mode, size))
if t("TextMode", "05000") and t("TextMode", "10000"):
    print("text mode, 5,000 -> 10,000 fileechos: x%.2f (linear: x2)" % (t("TextMode", "10000") / t("TextMode", "05000")))
for size in ("05000", "10000"):
    text, index, write = t("TextMode", size), t("IndexMode", size), t("IndexWrite", size)
    if text and index:
        print("%s fileechos: text %.0f ms (of which index writing %.0f ms), index %.0f ms: index mode x%.1f faster"
              " (x%.1f against the text parse without the writing)"
              % (size.lstrip("0"), text, write, index, text / index, (text - write) / index))
PY

# Peak resident memory of a process that does one warm-up cycle and one measured cycle.
peak() {
  /usr/bin/time -f %M -o "$work/rss" "$bench" --benchmark_filter="^$1/fileechos_10000\$" \
    --benchmark_min_time=0 >/dev/null
  echo "peak memory, $1, 10,000 fileechos: $(( $(tail -1 "$work/rss") / 1024 )) MB"
}
peak TextMode
peak IndexMode
