#!/usr/bin/env bash
# announce.sh -- times `tessera ANNOUNCE` of 5,000, 10,000 and 20,000 kept TICs into one JAM
# echo area and one *.MSG netmail (two messages of every file), with the processor time and
# the peak memory of each run; the growth of the processor time from one size to the next
# shows that the run stays n log n (wall time moves with the disk and the machine's load).
#
# Run by scripts/bench, which sets TESSERA_BUILD to its Release build. TESSERA_BENCH_WORK
# keeps the generated nodes in that folder instead of a temporary one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${TESSERA_BUILD:?TESSERA_BUILD names the benchmark build}" && pwd)  # the runs change folder
bin=$build/bin
[ -x "$bin/tessera" ] || { echo "announce.sh: $bin/tessera not built" >&2; exit 1; }

work=${TESSERA_BENCH_WORK:-}
if [ -z "$work" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi

previous=
for tics in 5000 10000 20000; do
  source_node=$work/announce_$tics
  [ -f "$source_node/TESSERA.CFG" ] ||
    python3 "$root/bench/gen_announce_node.py" "$source_node" --tics "$tics" \
      --template "$root/examples/node/template/ANNOUNCE.TPL"
  best=
  for run in 1 2 3; do
    # ANNOUNCE deletes what it announced: every run starts from a fresh copy.
    node=$work/run
    rm -rf "$node"
    cp -r "$source_node" "$node"
    sed -i "s|$source_node|$node|g" "$node/TESSERA.CFG"
    cp "$bin/CORE.DLL" "$node/"
    cp "$bin/plugins/VELLUM.DLL" "$node/plugins/win32/"
    (cd "$node" && TESSERA_LOCK=$node/tessera.lock /usr/bin/time -f "%e %U %S %M" -o "$work/time" \
      "$bin/tessera" "-CONFIG $node" ANNOUNCE >/dev/null </dev/null)
    grep -q "Found $tics tic files for announce" "$node/log/tessera.log" ||
      { echo "announce.sh: the run did not read $tics TICs" >&2; exit 1; }
    read -r wall user system kilobytes <"$work/time"
    cpu=$(awk "BEGIN { print $user + $system }")
    if [ -z "$best" ] || awk "BEGIN { exit !($cpu < ${best%% *}) }"; then
      best="$cpu $wall $kilobytes"
    fi
  done
  read -r cpu wall kilobytes <<<"$best"
  growth=
  [ -n "$previous" ] && growth=$(awk "BEGIN { printf \", x%.2f of the half size\", $cpu / $previous }")
  printf 'ANNOUNCE of %d TICs (JAM + *.MSG): %.2f s processor, %.2f s wall (best of 3), peak memory %d MB%s\n' \
    "$tics" "$cpu" "$wall" $((kilobytes / 1024)) "$growth"
  previous=$cpu
done
