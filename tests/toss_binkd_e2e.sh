#!/usr/bin/env bash
# toss_binkd_e2e.sh -- `tessera TOSS` with the real binkd: a TIC and its file from the uplink
# 2:5020/3 are tossed on node 2:5020/1, which queues the file and a new TIC for 2:5020/2
# through BINKLEY.DLL; node 1's binkd calls node 2's binkd on 127.0.0.1 (a free port) and
# delivers both, and node 2's own `tessera TOSS` accepts that TIC and stores the file.
# Usage: toss_binkd_e2e.sh; tessera, CORE.DLL and plugins/BINKLEY.DLL come from
# $TESSERA_BIN_DIR. The work folder of a failed run is kept (of every run with
# TOSS_E2E_KEEP=1).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
bin=${TESSERA_BIN_DIR:?TESSERA_BIN_DIR names the bin folder of the build}
binkd=$(command -v binkd || ls /usr/sbin/binkd 2>/dev/null || true)
if [ -z "$binkd" ]; then
  echo "SKIPPED: binkd is not installed (Debian package binkd)"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/binkd-e2e-XXXXXX")
binkd_pids=()
# Only the binkd processes this test started, by their PIDs; 5 s to go, then SIGKILL.
stop_binkd() {
  for pid in "${binkd_pids[@]}"; do
    kill "$pid" 2>/dev/null || continue
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  binkd_pids=()
}
finish() {
  local status=$?
  stop_binkd
  [ "$status" = 0 ] && [ -z "${TOSS_E2E_KEEP:-}" ] && rm -rf "$work"
}
trap finish EXIT
fail() {
  echo "FAIL: $*"
  for log in "$work"/node*/binkd.log "$work"/node*/log/tessera.log; do
    [ -f "$log" ] && { echo "--- $log"; cat "$log"; }
  done
  echo "work folder kept: $work"
  exit 1
}
expect_line() { # expect_line <file> <line without its CR LF>
  grep -qxF -- "$2"$'\r' "$1" || fail "$1 lacks the line \"$2\"; it holds:
$(cat -A "$1")"
}

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])') ||
  fail "no free port"

# tessera_node <dir> <address> <NODE lines> <LINKS of TEST.FILES>: a
# node with absolute directories, CORE.DLL and BINKLEY.DLL; the outbound is binkd's.
tessera_node() {
  local node=$1
  mkdir -p "$node"/{inbound,outbound,files,bad,dupe,log,temp,announce,plugins/win32,template}
  cp "$bin/CORE.DLL" "$root/examples/node/TESSERA.LNG" "$node/"
  cp "$bin/plugins/BINKLEY.DLL" "$node/plugins/win32/"
  : >"$node/COMPRESS.CFG"
  printf '%s\r\n' "ADDRESS $2" "INBOUND $node/inbound" "OUTBOUND $node/outbound" \
    "BADDIR $node/bad" "DUPEDIR $node/dupe" "LOG $node/log" "LOGCHARS ~" "TEMP $node/temp" \
    "FILEECHO $node/files" "ANNOUNCEDIR $node/announce" "PLUGINSDIR $node/plugins" \
    "TEMPLATEDIR $node/template" "MAILER_MODE binkley" "DUPECHECK NAME CRC" "$3" \
    "FECHOAREA TEST.FILES" "PATH $node/files/test" "LINKS $4" >"$node/TESSERA.CFG"
}
# binkd_config <dir> <address> <node line> [server lines...]
binkd_config() {
  local node=$1 address=$2 peer=$3
  shift 3
  printf '%s\n' "domain fidonet $node/outbound 2" "address $address@fidonet" "sysname \"$address\"" \
    "sysop \"Sysop\"" "location \"Test\"" "nodeinfo TCP,BINKP" "log $node/binkd.log" "loglevel 6" \
    "inbound $node/inbound" "inbound-nonsecure $node/inbound" "temp-inbound $node/temp" \
    "$peer" "$@" >"$node/binkd.cfg"
}
toss() { # toss <node dir>
  (cd "$1" && TESSERA_LOCK="$work/tessera.lock" timeout 60 "$bin/tessera" "-CONFIG $1" TOSS \
    >"$1/toss.txt" 2>&1 </dev/null) || fail "tessera TOSS in $1 failed: $(cat "$1/toss.txt")"
}

node1=$work/node1
node2=$work/node2
tessera_node "$node1" 2:5020/1 "NODE 2:5020/3 UPPASS %A \"Uplink\"
NODE 2:5020/2 DOWNPASS %A \"Maria Ivanova\"" "2:5020/3 2:5020/2"
tessera_node "$node2" 2:5020/2 "NODE 2:5020/1 DOWNPASS %A \"Node One\"" "2:5020/1"
binkd_config "$node1" 2:5020/1 "node 2:5020/2@fidonet 127.0.0.1:$port secret"
binkd_config "$node2" 2:5020/2 "node 2:5020/1@fidonet - secret" "iport $port" "listen 127.0.0.1"

# A file of a few binkp blocks and its TIC from the uplink, as binkd leaves them: lower case.
python3 -c 'import random; random.seed(7); open("'"$node1"'/inbound/report.zip", "wb").write(bytes(random.randrange(256) for _ in range(200000)))'
crc=$(python3 -c 'import sys, zlib; print("%08X" % zlib.crc32(open(sys.argv[1], "rb").read()))' "$node1/inbound/report.zip")
printf '%s\r\n' "Area TEST.FILES" "Origin 2:5020/3" "From 2:5020/3" "File REPORT.ZIP" "Size 200000" \
  "Desc Monthly report" "Crc $crc" "Path 2:5020/3 1766275200 Sun Dec 21 00:00:00 2025 UTC+0300" \
  "Seenby 2:5020/3" "Pw UPPASS" >"$node1/inbound/a1b2c3d4.tic"

toss "$node1"
# The fileecho's directory is found as the configuration names it, in any case.
stored=$(find "$node1/files" -ipath '*/test/report.zip')
[ -f "$stored" ] || fail "REPORT.ZIP not stored: $(find "$node1/files")"
flow=$node1/outbound/139c0002.hlo
[ -f "$flow" ] || fail "nothing queued for 2:5020/2: $(find "$node1/outbound")"
[ "$(sed -n 1p "$flow")" = "$stored"$'\r' ] || fail "the flow file does not queue the file first: $(cat -A "$flow")"
outgoing=$(sed -n '2s/^\^\(.*\)\r$/\1/p' "$flow")
[ -f "$outgoing" ] && [ "$(grep -c . "$flow")" = 2 ] || fail "the TIC is not queued after it: $(cat -A "$flow")"
[ ! -e "$node1/outbound/139c0003.hlo" ] || fail "the file was sent back to the uplink"

"$binkd" -s "$node2/binkd.cfg" >"$node2/stdout" 2>&1 &
binkd_pids+=($!)
timeout 30 bash -c "until ss -ltn | grep -q ':$port '; do sleep 0.1; done" ||
  fail "binkd server does not listen on $port: $(cat "$node2/stdout")"
# The flow file is hold flavour: -P makes node 1's binkd call 2:5020/2 once, -p ends it after.
timeout 60 "$binkd" -p -P 2:5020/2@fidonet "$node1/binkd.cfg" >"$node1/stdout" 2>&1 ||
  fail "binkd poll of 2:5020/2 failed: $(cat "$node1/stdout")"
tic_name=$(basename "$outgoing")
for _ in $(seq 100); do
  [ -f "$node2/inbound/REPORT.ZIP" ] && [ -f "$node2/inbound/$tic_name" ] && break
  sleep 0.1
done
stop_binkd

cmp -s "$stored" "$node2/inbound/REPORT.ZIP" || fail "REPORT.ZIP did not arrive whole: $(ls -l "$node2/inbound")"
arrived=$node2/inbound/$tic_name
[ -f "$arrived" ] || fail "the TIC $tic_name did not arrive: $(ls "$node2/inbound")"
for line in "Area TEST.FILES" "Origin 2:5020/3.0" "From 2:5020/1.0" "Destination 2:5020/2.0, Maria Ivanova" \
  "File REPORT.ZIP" "Size 200000" "Desc Monthly report" "Crc $crc" "Seenby 2:5020/3" "Seenby 2:5020/2" \
  "Pw DOWNPASS"; do
  expect_line "$arrived" "$line"
done
grep -q "^Path 2:5020/1 [0-9]* " "$arrived" || fail "no Path line of node 1: $(cat -A "$arrived")"
[ ! -e "$flow" ] && [ ! -e "$outgoing" ] || fail "node 1 still holds the flow file or the sent TIC"
[ -f "$stored" ] || fail "node 1 lost its stored file"
grep -q "done (to 2:5020/2@fidonet, OK" "$node1/binkd.log" || fail "node 1's binkd shows no good session"

# The TIC as written is good for a toss at the other end: 2:5020/2 stores the file.
toss "$node2"
cmp -s "$stored" "$(find "$node2/files" -ipath '*/test/report.zip')" || fail "node 2 did not store REPORT.ZIP: $(cat "$node2/toss.txt")"
[ -z "$(ls "$node2/inbound")" ] || fail "node 2's inbound still holds $(ls "$node2/inbound")"
for node in "$node1" "$node2"; do
  ! grep -- '^! ' "$node/log/tessera.log" || fail "errors in $node/log/tessera.log"
done
echo "PASS: tossed, queued for 2:5020/2, delivered by binkd with its TIC and tossed there"
