#!/usr/bin/env bash
# config.sh -- times readconfig + parseconfig + disposeconfig of CORE.DLL on two kinds of
# generated large node, each at 5,000 and 10,000 fileechos: gen_large_node.py (full
# addresses, one include file) and gen_partial_node.py (abbreviated and paused LINKS
# addresses over ten include files). Text mode, index mode and the raw reading of the index
# files run side by side in one run; then the peak memory of one text-mode and one
# index-mode run on each full node.
#
# Run by scripts/bench, which sets TESSERA_BUILD to its Release build. TESSERA_BENCH_WORK
# keeps the generated nodes in that folder instead of a temporary one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${TESSERA_BUILD:?TESSERA_BUILD names the benchmark build}" && pwd)  # the runs change folder
bench=$build/bench/config_bench
[ -x "$bench" ] || { echo "config.sh: $bench not built" >&2; exit 1; }

work=${TESSERA_BENCH_WORK:-}
if [ -z "$work" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
nodes=()
for kind in large partial; do
  for size in 05000 10000; do
    node=$work/${kind}_$size
    scale=$([ "$size" = 05000 ] && echo 0.5 || echo 1)
    [ -f "$node/TESSERA.CFG" ] || python3 "$root/bench/gen_${kind}_node.py" "$node" --scale "$scale"
    nodes+=("$node")
  done
done

export TESSERA_BIN_DIR=$build/bin
export TESSERA_BENCH_NODES=$(IFS=:; echo "${nodes[*]}")
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg), $(date -u +%F)"
"$bench" --benchmark_min_time=2 --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_out="$work/config.json" --benchmark_out_format=json "$@"

# Peak resident memory of a process that does one warm-up cycle and one measured cycle.
peaks=()
for node in "$work/large_10000" "$work/partial_10000"; do
  for mode in TextMode IndexMode; do
    TESSERA_BENCH_NODES=$node /usr/bin/time -f %M -o "$work/rss" "$bench" \
      --benchmark_filter="^$mode/" --benchmark_min_time=0 >/dev/null
    peaks+=("$mode/$(basename "$node")=$(tail -1 "$work/rss")")
  done
done

# Every target beside its raw figure (medians of the same run).
python3 - "$work/config.json" "${peaks[@]}" <<'PY'
import json, sys
runs = {b["run_name"]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("aggregate_name") == "median"}
peaks = dict(p.split("=") for p in sys.argv[2:])
print("\n| node | text mode (index writing) | index mode | index x faster (target 10) "
      "| raw read of the six files | FILEECHO.CIX as the load reads it | peak text / index (target < 150 MB) |")
print("|---|---|---|---|---|---|---|")
failed = []
for kind in ("large", "partial"):
    for size in ("05000", "10000"):
        node = "%s_%s" % (kind, size)
        t = lambda name: runs.get("%s/%s" % (name, node))
        text, index = t("TextMode"), t("IndexMode")
        if not (text and index):
            continue
        ratio = text / index
        peak = ""
        if "TextMode/" + node in peaks:
            mb = [int(peaks[m + "/" + node]) / 1024 for m in ("TextMode", "IndexMode")]
            peak = "%.0f / %.0f MB" % tuple(mb)
            failed += ["peak memory of %s" % node] if max(mb) >= 150 else []
        failed += ["index mode on %s" % node] if ratio < 10 else []
        print("| %s, %d fileechos | %.0f ms (%.0f ms) | %.1f ms | x%.1f | %.1f ms | %.1f ms | %s |"
              % (kind, int(size), text, t("IndexWrite"), index, ratio, t("RawIndexRead"),
                 t("FileechoIndexRead"), peak))
print("\ntargets missed: " + ", ".join(failed) if failed else "\nall targets met")
PY
