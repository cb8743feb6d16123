#!/usr/bin/env bash
# sample_node_e2e.sh -- the robot on a fresh copy of examples/node: Maria Ivanova (2:5020/2)
# subscribes, pauses, resumes and unsubscribes by netmail, one `tessera SCAN` per request,
# and asks for SAMPLE.NEWS, which the node lacks and its uplink offers; the uplink's TIC
# for it, tossed by `tessera TOSS`, creates the fileecho with her subscribed. Requests are
# written by crashwrite and tossed by `crashmail TOSSDIR`; the replies are read back
# through VELLUM.DLL.
# Usage: sample_node_e2e.sh; tessera, CORE.DLL, the plug-ins and vellum_host come from
# $TESSERA_BIN_DIR.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
source "$root/plugins/vellum/e2e_lib.sh"
crashmail=$(require crashmail crashmail) || exit $?
crashwrite=$(require crashwrite crashmail) || exit $?
bin=${TESSERA_BIN_DIR:?TESSERA_BIN_DIR names the bin folder of the build}
host=$bin/vellum_host

node=$work/node
cp -r "$root/examples/node" "$node"
cp "$bin/CORE.DLL" "$node/"
mkdir -p "$node/plugins/win32"
cp "$bin"/plugins/*.DLL "$node/plugins/win32/"
crashmail_prefs "$node/netmail" 2:5020/1000
log=$node/log/tessera.log

# ask <n> <lines...>: Maria's request n tossed into the netmail area, SCAN run in the node
# folder (its directories are relative), and the replies to her (body lines after the
# kludges) in $work/replies<n>.txt.
ask() {
  local n=$1
  shift
  printf '%s\n' "$@" >"$work/request$n.txt"
  mkdir -p "$work/pkt$n"
  timeout 30 "$crashwrite" DIR "$work/pkt$n" FROMNAME "Maria Ivanova" FROMADDR 2:5020/2 \
    TONAME Tessera TOADDR 2:5020/1000 SUBJECT secret2 TEXT "$work/request$n.txt" >/dev/null ||
    fail "crashwrite failed"
  run_crashmail "$crashmail" TOSSDIR "$work/pkt$n" NOSECURITY
  (cd "$node" && TESSERA_LOCK=$node/tessera.lock timeout 60 "$bin/tessera" "-CONFIG $node" SCAN \
    >"$work/scan$n.txt" 2>&1 </dev/null) || fail "tessera SCAN failed: $(cat "$work/scan$n.txt")"
  run_host "$work/read$n.txt" read "$node/netmail" NF 2
  awk '/^message /{block=""; keep=0} {block=block $0 "\n"}
       $0=="subject: Answer on your request ..."{keep=1} /^end$/{if (keep) printf "%s", block}' \
    "$work/read$n.txt" | grep '^body: ' | grep -v '^body: ^A' >"$work/replies$n.txt"
  # Each reply is read once: the next request starts from an area without them.
  rm -f "$node"/netmail/*.msg
}
# status <n> <fileecho> <status>: reply n reports that status for the fileecho.
status() {
  grep -Eq "^body:    $2 +$3\$" "$work/replies$1.txt" ||
    fail "reply $1 lacks \"$2 $3\": $(cat "$work/replies$1.txt")"
}
links_of() { # links_of <fileecho>: the Links lines of its block in FILEECHO.CFG
  awk -v area="$1" '$1=="FECHOAREA"{inside=($2==area)} inside && tolower($1)=="links"' \
    "$node/FILEECHO.CFG" | tr -d '\r'
}

ask 1 "+SAMPLE.SOFT"
status 1 SAMPLE.SOFT linked
[ "$(links_of SAMPLE.SOFT)" = "Links     2:5020/1.0 -1000.5 2.0" ] || fail "SAMPLE.SOFT: $(links_of SAMPLE.SOFT)"

ask 2 "%PAUSE"
for area in SAMPLE.FILES SAMPLE.NODELIST SAMPLE.PASS SAMPLE.SOFT; do status 2 "$area" paused; done
[ "$(links_of SAMPLE.FILES)" = "Links     2:5020/1.0 1000.5 -2.0" ] || fail "SAMPLE.FILES: $(links_of SAMPLE.FILES)"

ask 3 "%RESUME"
for area in SAMPLE.FILES SAMPLE.NODELIST SAMPLE.SOFT; do status 3 "$area" linked; done
# SAMPLE.PASS is of group B, which Maria lacks: the rules do not give it back.
status 3 SAMPLE.PASS "not linked, access denied"

ask 4 "-SAMPLE.SOFT" "%LIST"
status 4 SAMPLE.SOFT unlinked
grep -qF "body:    [&] SAMPLE.FILES                   Files of the sample node" "$work/replies4.txt" ||
  fail "the list: $(cat "$work/replies4.txt")"
[ "$(links_of SAMPLE.SOFT)" = "Links     2:5020/1.0 -1000.5" ] || fail "SAMPLE.SOFT: $(links_of SAMPLE.SOFT)"

ask 5 "+SAMPLE.NEWS"
status 5 SAMPLE.NEWS "request forwarded to 2:5020/1.0"
grep -Eq "^[0-9]+ SAMPLE.NEWS 2:5020/2.0 $(printf '\r')?\$" "$node/FORWARD.DAT" ||
  fail "FORWARD.DAT: $(cat "$node/FORWARD.DAT")"
awk '/^message /{block=""; keep=0} {block=block $0 "\n"} $0=="from_name: Tessera+"{keep=1}
     /^end$/{if (keep) printf "%s", block}' "$work/read5.txt" >"$work/forward.txt"
expect_line "$work/forward.txt" "to_address: 2:5020/1.0"
expect_line "$work/forward.txt" "subject: UPSTREAM"
# The uplink's mail is held; the attribute words come back in the order of their bits.
grep -Eq "^attributes: .*K/S.*HLD" "$work/forward.txt" || fail "attributes: $(cat "$work/forward.txt")"
expect_line "$work/forward.txt" "body: SAMPLE.NEWS"  # the uplink asks for no "+" (-+)

# The uplink answers with a TIC for SAMPLE.NEWS. `tessera TOSS` (the outbound through
# BINKLEY.DLL) appends the fileecho to TESSERA.CFG with the uplink and Maria as its links,
# takes her line out of FORWARD.DAT, stores the file and queues it with a TIC for her.
rm -f "$node"/inbound/*  # the shipped TICs are run-sample's
news="Sample network news, issue 1"
printf '%s\r\n' "$news" >"$node/inbound/news0001.txt"
size=$(stat -c %s "$node/inbound/news0001.txt")
crc=$(python3 -c 'import sys, zlib; print("%08X" % zlib.crc32(open(sys.argv[1], "rb").read()))' \
  "$node/inbound/news0001.txt")
printf '%s\r\n' "Area SAMPLE.NEWS" "Areadesc News of the sample network" "Origin 2:5020/1" \
  "From 2:5020/1" "File NEWS0001.TXT" "Size $size" "Crc $crc" "Desc First issue" \
  "Path 2:5020/1 1766275200 Sun Dec 21 00:00:00 2025 UTC+0300" "Seenby 2:5020/1" \
  "Pw UPSTREAM" >"$node/inbound/news0001.tic"
cp "$node/TESSERA.CFG" "$work/config.before"
(cd "$node" && TESSERA_LOCK=$node/tessera.lock timeout 60 "$bin/tessera" "-CONFIG $node" TOSS \
  >"$work/toss.txt" 2>&1 </dev/null) || fail "tessera TOSS failed: $(cat "$work/toss.txt")"
grep -qF "Create new fecho: SAMPLE.NEWS" "$log" || fail "no fileecho created: $(cat "$work/toss.txt")"
{ cat "$work/config.before"; printf '%s\r\n' "" "FechoArea SAMPLE.NEWS" \
  'Desc      "News of the sample network"' "Group     A" "Path      FILES/SAMPLENE.WS" \
  "Flags     " "Links     2:5020/1.0 2"; } >"$work/config.expected"
diff -u "$work/config.expected" "$node/TESSERA.CFG" || fail "TESSERA.CFG is not as expected"
[ -s "$node/FORWARD.DAT" ] && fail "FORWARD.DAT kept: $(cat "$node/FORWARD.DAT")"
stored=$(find "$node/files" -ipath '*/samplene.ws/news0001.txt')
[ -n "$stored" ] && [ "$(tr -d '\r' <"$stored")" = "$news" ] || fail "not stored: $(ls -R "$node/files")"
flow=$(find "$node/outbound" -maxdepth 1 -name '139c0002.?lo')
[ -n "$flow" ] || fail "nothing queued for Maria: $(ls "$node/outbound")"
grep -qixF "$(cd "$(dirname "$stored")" && pwd -P)/NEWS0001.TXT" <(tr -d '\r' <"$flow") ||
  fail "Maria's flow file: $(cat "$flow")"
tic=$(tr -d '\r' <"$flow" | grep -i '\.tic$' | sed 's/^[#^~]//')
grep -q "^Area SAMPLE.NEWS" "$tic" || fail "the TIC for Maria: $(cat "$tic")"
find "$node/outbound" -maxdepth 1 -name '139c0001.?lo' | grep -q . && fail "the file went back to the uplink"

# The robot reads the new fileecho back: Maria's list shows her subscribed.
ask 6 "%LIST"
grep -qF "body:    [&] SAMPLE.NEWS                    News of the sample network" "$work/replies6.txt" ||
  fail "the list: $(cat "$work/replies6.txt")"

[ "$(grep -c 'Request from 2:5020/2.0' "$log")" = 6 ] || fail "not six requests in the log"
# The one error: the check's verdict on the uplink's TIC before the fileecho is created.
errors=$(tr -d '\r' <"$log" | grep '^! ' |
  grep -vx '! [0-9]* [A-Z][a-z]* [0-9:]*  Error: Unknown fileecho')
[ -z "$errors" ] || fail "errors logged: $errors"
echo "PASS: robot on the sample node"
