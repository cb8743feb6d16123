#!/usr/bin/env bash
# toss_binkd_e2e.sh -- `tessera TOSS` with the real binkd: a TIC and its file from the uplink
# 2:5020/3 are tossed on node 2:5020/1, which queues the file and a new TIC for 2:5020/2
# through BINKLEY.DLL; node 1's binkd calls node 2's binkd on 127.0.0.1 (a free port) and
# delivers both, and node 2's own `tessera TOSS` accepts that TIC and stores the file.
# Usage: toss_binkd_e2e.sh; tessera, CORE.DLL and plugins/BINKLEY.DLL come from
# $TESSERA_BIN_DIR. The work folder of a failed run is kept (of every run with E2E_KEEP=1).
set -uo pipefail
# The test's name holds TOSS, a command word of tessera: the work folder is named otherwise.
e2e_name=binkd-e2e
source "$(dirname "$0")/binkd_lib.sh"

port=$(free_port)
toss() { tessera_in "$1" tessera TOSS; }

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

start_binkd_server "$node2" "$port"
binkd_poll "$node1" 2:5020/2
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
cmp -s "$stored" "$(find "$node2/files" -ipath '*/test/report.zip')" || fail "node 2 did not store REPORT.ZIP: $(cat "$node2/tessera.txt")"
[ -z "$(ls "$node2/inbound")" ] || fail "node 2's inbound still holds $(ls "$node2/inbound")"
for node in "$node1" "$node2"; do
  ! grep -- '^! ' "$node/log/tessera.log" || fail "errors in $node/log/tessera.log"
done
echo "PASS: tossed, queued for 2:5020/2, delivered by binkd with its TIC and tossed there"
