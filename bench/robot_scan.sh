#!/usr/bin/env bash
# robot_scan.sh -- times `tessera SCAN` with VELLUM.DLL on *.MSG netmail:
# - netmail areas of 1,000 and 10,000 messages, one in a hundred a request for the robot
#   (a subscription from one of 100 links), so that the cost per message can be compared;
# - %ALL and then %PAUSE from one link on the 10,000-fileecho node of gen_large_node.py.
# Every run starts from the same files; each time is the median of three runs, and a SCAN
# of an empty area on the same configuration is the baseline (start-up and reading the
# configuration) that the robot's own time is given over.
#
# Run by scripts/bench, which sets TESSERA_BUILD to its Release build. TESSERA_BENCH_WORK
# keeps the generated nodes in that folder instead of a temporary one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${TESSERA_BUILD:?TESSERA_BUILD names the benchmark build}" && pwd)  # the runs change folder
bin=$build/bin
for program in tessera CORE.DLL plugins/VELLUM.DLL vellum_host; do
  [ -e "$bin/$program" ] || { echo "robot_scan.sh: $bin/$program not built" >&2; exit 1; }
done
export TESSERA_BIN_DIR=$bin
work=${TESSERA_BENCH_WORK:-}
if [ -z "$work" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
work=$(cd "$work" && pwd)

# plugins_and_templates <node>: VELLUM.DLL and the sample node's robot templates.
plugins_and_templates() {
  mkdir -p "$1/plugins/win32" "$1/template"
  cp "$bin/plugins/VELLUM.DLL" "$1/plugins/win32/"
  cp "$root"/examples/node/template/{AREAFIX,AVAIL,HELP,LIST}.TPL "$1/template/"
  cp "$bin/CORE.DLL" "$1/"
}

# median_ms <command...>: runs the command three times, prints the median wall time in ms.
median_ms() {
  local times=() start
  for _ in 1 2 3; do
    "$@" >/dev/null
    times+=("$last")
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 2p
}

# scan <node>: one `tessera SCAN`, its wall time in ms in $last.
scan() {
  local start end
  start=$(date +%s%N)
  TESSERA_LOCK=$1/tessera.lock "$bin/tessera" "-CONFIG $1" SCAN >"$work/scan.txt" 2>&1 </dev/null ||
    { echo "tessera SCAN failed: $(cat "$work/scan.txt")" >&2; exit 1; }
  end=$(date +%s%N)
  last=$(( (end - start) / 1000000 ))
}

# --- A netmail area of <count> messages, none or <count>/100 of them requests.
# area_node <dir> <count>: the node and pristine copies of its two netmail areas,
# netmail.plain (no request) and netmail.requests (one message in a hundred a request).
area_node() {
  local node=$1 count=$2
  [ -d "$node/netmail.requests" ] && return
  mkdir -p "$node"/{log,temp}
  plugins_and_templates "$node"
  {
    echo "ADDRESS 2:5020/1"
    echo "NETMAIL $node/netmail"
    echo "LOG $node/log"
    echo "LOGCHARS ~"
    echo "TEMP $node/temp"
    echo "TEMPLATEDIR $node/template"
    echo "PLUGINSDIR $node/plugins"
    for i in $(seq 1 100); do echo "NODE 2:5021/$i PW$i \"Link $i\""; done
    for k in $(seq 0 9); do printf 'FECHOAREA AREA%s\nDESC "Area %s"\n' "$k" "$k"; done
  } >"$node/TESSERA.CFG"
  echo "Not for the robot" >"$work/text.txt"
  local kind link
  for kind in plain requests; do
    rm -rf "$node/netmail"
    for r in $(seq 1 $((count / 100))); do
      "$bin/vellum_host" post "$node/netmail" NF "Some One" 2:5022/1 SysOp 2:5020/1 hello PVT \
        "$work/text.txt" 99 >/dev/null
      link=$(( (r - 1) % 100 + 1 ))
      echo "+AREA$((r % 10))" >"$work/request.txt"
      [ "$kind" = plain ] || "$bin/vellum_host" post "$node/netmail" NF "Link $link" \
        "2:5021/$link" Tessera 2:5020/1 "PW$link" PVT "$work/request.txt" >/dev/null
      [ "$kind" = requests ] || "$bin/vellum_host" post "$node/netmail" NF "Some One" 2:5022/1 \
        SysOp 2:5020/1 hello PVT "$work/text.txt" >/dev/null
    done
    mv "$node/netmail" "$node/netmail.$kind"
  done
}
# area_scan <node> <plain|requests|empty>: SCAN of a pristine area; the configuration as
# it was (the requests change it).
area_scan() {
  rm -rf "$1/netmail" "$1/log"/* "$1/FORWARD.DAT" "$1"/*.CIX
  if [ "$2" = empty ]; then mkdir "$1/netmail"; else cp -r "$1/netmail.$2" "$1/netmail"; fi
  sed -i '/^Links /d' "$1/TESSERA.CFG"
  scan "$1"
}

per() { awk -v t="$1" -v b="$2" -v n="$3" 'BEGIN{printf "%.0f", (t-b)*1000/n}'; }
for count in 1000 10000; do
  node=$work/area_$count
  area_node "$node" "$count"
  base=$(median_ms area_scan "$node" empty)
  plain=$(median_ms area_scan "$node" plain)
  requests=$(median_ms area_scan "$node" requests)
  answered=$(grep -c 'Request from' "$node/log/tessera.log" || true)
  echo "SCAN of $count messages: none for the robot $plain ms ($(per "$plain" "$base" "$count") µs" \
    "per message over the $base ms of an empty area); $answered requests among them" \
    "$requests ms ($(per "$requests" "$plain" "$answered") µs more per request)"
done

# --- %ALL and %PAUSE from 2:5000/20 (levels 19, groups ABC: every fileecho is open to it).
large=$work/fileechos_10000
[ -f "$large/TESSERA.CFG" ] || python3 "$root/bench/gen_large_node.py" "$large" --scale 1 >/dev/null
plugins_and_templates "$large"
grep -q '^PLUGINSDIR' "$large/TESSERA.CFG" || echo "PLUGINSDIR $large/plugins" >>"$large/TESSERA.CFG"
[ -f "$large/areas.orig" ] || cp "$large/areas.cfg" "$large/areas.orig"

# large_scan <areas.cfg to start from> [request line]: SCAN with that one request (none
# without a line), the configuration read from the text as after every robot rewrite.
large_scan() {
  cp "$1" "$large/areas.cfg"
  rm -f "$large/log"/*
  rm -rf "$large/netmail" "$large/FORWARD.DAT" "$large"/*.CIX
  mkdir -p "$large/netmail"
  if [ $# -gt 1 ]; then
    echo "$2" >"$work/request.txt"
    "$bin/vellum_host" post "$large/netmail" NF "Sysop Number 19" 2:5000/20 Tessera 2:5020/1 \
      PW00019 PVT "$work/request.txt" >/dev/null
  fi
  scan "$large"
}
base=$(median_ms large_scan "$large/areas.orig")
all=$(median_ms large_scan "$large/areas.orig" "%ALL")
linked=$(grep -c 'Fileecho: .* - new status: linked' "$large/log/tessera.log" || true)
cp "$large/areas.cfg" "$work/areas.all"
pause=$(median_ms large_scan "$work/areas.all" "%PAUSE")
echo "10,000 fileechos: SCAN without a request $base ms; %ALL $all ms (+$((all - base)) ms," \
  "$linked fileechos linked in the last run); %PAUSE of 10,000 subscriptions $pause ms" \
  "(+$((pause - base)) ms)"
