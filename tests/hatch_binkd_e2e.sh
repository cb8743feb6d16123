#!/usr/bin/env bash
# hatch_binkd_e2e.sh -- two nodes on one wire: node A (2:5020/1) hatches a file into
# TEST.FILES, which links it to node B (2:5020/2), and tosses it; A's binkd calls B's binkd
# on 127.0.0.1 (a free port); B tosses what arrived: the file is in B's fileecho with its
# FILES.BBS entry and in B's dupe base, and B sends it on to its own downlink 2:5020/3. A
# second hatch of the same file is caught as a duplicate by A's toss and never reaches B.
# Usage: hatch_binkd_e2e.sh; the programs, CORE.DLL and plugins/BINKLEY.DLL come from
# $TESSERA_BIN_DIR. The work folder of a failed run is kept (of every run with E2E_KEEP=1).
set -uo pipefail
source "$(dirname "$0")/binkd_lib.sh"

port=$(free_port)
a=$work/nodeA
b=$work/nodeB
tessera_node "$a" 2:5020/1 "NODE 2:5020/2 PASSB %A \"Node B\"" "2:5020/2"
tessera_node "$b" 2:5020/2 "NODE 2:5020/1 PASSB %A \"Node A\"
NODE 2:5020/3 PASS3 %A \"Downlink of B\"" "2:5020/1 2:5020/3" "FILESBBS FILES.BBS"
binkd_config "$a" 2:5020/1 "node 2:5020/2@fidonet 127.0.0.1:$port secret"
binkd_config "$b" 2:5020/2 "node 2:5020/1@fidonet - secret" "iport $port" "listen 127.0.0.1"

mkdir -p "$work/files"
python3 -c 'import random; random.seed(14); open("'"$work"'/files/nodediff.a14", "wb").write(bytes(random.randrange(256) for _ in range(150000)))'
crc=$(python3 -c 'import sys, zlib; print("%08X" % zlib.crc32(open(sys.argv[1], "rb").read()))' "$work/files/nodediff.a14")

# A hatches and tosses: the file is stored in A's fileecho and queued for B.
tessera_in "$a" hatch "-F $work/files/nodediff.a14" "-A test.files" "-D Nodelist difference"
grep -q "Hatching: $work/files/NODEDIFF.A14 *\[ OK \]" "$a/hatch.txt" || fail "no hatch: $(cat "$a/hatch.txt")"
tessera_in "$a" tessera TOSS
stored_a=$(find "$a/files" -ipath '*/test/nodediff.a14')
cmp -s "$stored_a" "$work/files/nodediff.a14" || fail "A did not store NODEDIFF.A14: $(cat "$a/tessera.txt")"
flow=$a/outbound/139c0002.hlo
[ "$(grep -c . "$flow" 2>/dev/null)" = 2 ] || fail "A queued nothing for B: $(find "$a/outbound")"
[ ! -e "$a/HATCH.DAT" ] || fail "A's toss left HATCH.DAT"

# A's binkd delivers the file and its TIC to B.
start_binkd_server "$b" "$port"
binkd_poll "$a" 2:5020/2
for _ in $(seq 100); do
  [ -f "$b/inbound/NODEDIFF.A14" ] && [ -n "$(find "$b/inbound" -iname '*.tic')" ] && break
  sleep 0.1
done
[ ! -e "$flow" ] || fail "A still holds its flow file for B"
arrived=$(find "$b/inbound" -iname '*.tic')
[ -f "$arrived" ] || fail "no TIC arrived at B: $(ls "$b/inbound")"
for line in "Area TEST.FILES" "Origin 2:5020/1.0" "From 2:5020/1.0" "Destination 2:5020/2.0, Node B" \
  "File NODEDIFF.A14" "Size 150000" "Desc Nodelist difference" "Crc $crc" "Seenby 2:5020/1" \
  "Seenby 2:5020/2" "Pw PASSB"; do
  expect_line "$arrived" "$line"
done

# B tosses: stored with its FILES.BBS entry, in B's dupe base, sent on to 2:5020/3 only.
tessera_in "$b" tessera TOSS
stored_b=$(find "$b/files" -ipath '*/test/nodediff.a14')
cmp -s "$stored_b" "$work/files/nodediff.a14" || fail "B did not store NODEDIFF.A14: $(cat "$b/tessera.txt")"
grep -q "^NODEDIFF.A14 *Nodelist difference"$'\r'"\$" "$(dirname "$stored_b")/FILES.BBS" ||
  fail "B's FILES.BBS lacks the file: $(cat -A "$(dirname "$stored_b")/FILES.BBS")"
head -c 13 "$b/dupe/TESSERA.DUP" | cmp -s - <(printf 'NODEDIFF.A14\0') ||
  fail "B's dupe base does not hold the file: $(od -c "$b/dupe/TESSERA.DUP" | head)"
[ -z "$(ls "$b/inbound")" ] || fail "B's inbound still holds $(ls "$b/inbound")"
downlink=$b/outbound/139c0003.hlo
[ "$(sed -n 1p "$downlink" 2>/dev/null)" = "$stored_b"$'\r' ] ||
  fail "B did not send the file on to 2:5020/3: $(find "$b/outbound")"
onward=$(sed -n '2s/^\^\(.*\)\r$/\1/p' "$downlink")
expect_line "$onward" "From 2:5020/2.0"
expect_line "$onward" "Pw PASS3"
[ ! -e "$b/outbound/139c0001.hlo" ] || fail "B sent the file back to A"

# A second hatch of the same file: A's toss takes it for a duplicate, nothing goes to B.
tessera_in "$a" hatch "-F $work/files/nodediff.a14" "-A TEST.FILES"
tessera_in "$a" tessera TOSS
grep -q "Duplicate file NODEDIFF.A14. Tic moved to DupeDir." "$a/log/tessera.log" ||
  fail "A's toss did not catch the duplicate: $(cat "$a/tessera.txt")"
[ -f "$a/dupe/NODEDIFF.A14" ] || fail "the duplicate is not in A's dupe directory: $(ls "$a/dupe")"
[ ! -e "$flow" ] || fail "A queued the duplicate for B: $(cat -A "$flow")"
binkd_poll "$a" 2:5020/2
stop_binkd
[ -z "$(ls "$b/inbound")" ] || fail "the duplicate reached B: $(ls "$b/inbound")"

for node in "$a" "$b"; do
  errors=$(grep -- '^! ' "$node"/log/*.{log,LOG} 2>/dev/null | grep -v 'Dupe Found\|Duplicate file')
  [ -z "$errors" ] || fail "errors in the logs of $node: $errors"
done
echo "PASS: hatched on A, tossed, delivered by binkd, tossed on B and sent on; the second hatch stayed a duplicate on A"
