#!/usr/bin/env bash
# binkd_e2e.sh -- BINKLEY.DLL against the real binkd: a file and its TIC queued for node 2
# through the plug-in, sent by node 1's one-shot poll to node 2's server on 127.0.0.1.
# Usage: binkd_e2e.sh <binkley_host>; BINKLEY.DLL is $TESSERA_BIN_DIR/plugins/BINKLEY.DLL.
# The work folder of a failed run is kept for inspection (of every run with BINKLEY_E2E_KEEP=1).
set -uo pipefail
host=$1
plugin=${TESSERA_BIN_DIR:?}/plugins/BINKLEY.DLL
binkd=$(command -v binkd || ls /usr/sbin/binkd 2>/dev/null || true)
if [ -z "$binkd" ]; then
  echo "SKIPPED: binkd is not installed (Debian package binkd)"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/binkley-e2e-XXXXXX")
server_pid=""
poll_pid=""
stop() {
  # Only the binkd processes this test started, by their PIDs; 5 s to go, then SIGKILL.
  for pid in $poll_pid $server_pid; do
    kill "$pid" 2>/dev/null || continue
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  poll_pid=""
  server_pid=""
}
fail() {
  echo "FAIL: $*"
  for log in "$work"/node1/binkd.log "$work"/node2/binkd.log; do
    [ -f "$log" ] && { echo "--- $log"; cat "$log"; }
  done
  echo "work folder kept: $work"
  stop
  exit 1
}
trap stop EXIT

# A port nobody listens on now, picked at run time.
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
port=$(free_port) || fail "no free port"

for node in node1 node2; do mkdir -p "$work/$node/outbound" "$work/$node/inbound" "$work/$node/home"; done
mkdir -p "$work/node1/files"

# node 1 (2:5020/1) calls node 2 (2:5020/2), which listens on $port. Node 2 also presents
# an address in another zone and a point address, so that binkd reads those outbounds too.
cat >"$work/node1/binkd.cfg" <<CFG
domain fidonet $work/node1/outbound 2
address 2:5020/1@fidonet
sysname "node one"
sysop "Sysop One"
location "Test"
nodeinfo TCP,BINKP
log $work/node1/binkd.log
loglevel 6
inbound $work/node1/inbound
inbound-nonsecure $work/node1/inbound
temp-inbound $work/node1/inbound
node 2:5020/2@fidonet 127.0.0.1:$port secret
node 1:123/45@fidonet 127.0.0.1:$port secret
node 2:5020/2.1@fidonet 127.0.0.1:$port secret
CFG
cat >"$work/node2/binkd.cfg" <<CFG
domain fidonet $work/node2/outbound 2
address 2:5020/2@fidonet 1:123/45@fidonet 2:5020/2.1@fidonet
sysname "node two"
sysop "Sysop Two"
location "Test"
nodeinfo TCP,BINKP
log $work/node2/binkd.log
loglevel 6
iport $port
listen 127.0.0.1
inbound $work/node2/inbound
inbound-nonsecure $work/node2/inbound
temp-inbound $work/node2/inbound
node 2:5020/1@fidonet - secret
CFG

# The data file stays in its fileecho; the TIC is ours and goes after sending.
printf 'data of the file\n' >"$work/node1/files/Report.Zip"
printf 'Area TEST\r\nFile REPORT.ZIP\r\n' >"$work/node1/outbound/qa000001.tic"
node1=(home="$work/node1/home" outbound="$work/node1/outbound" main_zone=2)
common=("${node1[@]}" link=2:5020/2)
"$host" "$plugin" queue "${common[@]}" action=N file="$work/node1/files/REPORT.ZIP" || fail "queue data"
# A session with node 2 seems to run (its busy flag exists): the TIC is held, not written.
flow="$work/node1/outbound/139c0002.hlo"
busy="$work/node1/outbound/139c0002.bsy"
: >"$busy"
"$host" "$plugin" queue "${common[@]}" action=K file="$work/node1/outbound/QA000001.TIC" >"$work/held.log" ||
  fail "queue tic"
grep -q "^log: \*BINKLEY.DLL: link busy, holding" "$work/held.log" || fail "holding not logged: $(cat "$work/held.log")"
[ "$(grep -c . "$flow")" = 1 ] || fail "flow file changed while busy: $(cat -A "$flow")"
# The session is over; the next run writes the held line.
rm "$busy"
"$host" "$plugin" flush "${common[@]}" >/dev/null || fail "flush"
[ ! -e "$work/node1/home/BINKLEY.SPL" ] || fail "spool not emptied: $(cat "$work/node1/home/BINKLEY.SPL")"
[ -f "$flow" ] || fail "no flow file $flow"
expected=$(printf '%s\r\n^%s\r\n' "$work/node1/files/Report.Zip" "$work/node1/outbound/qa000001.tic")
[ "$(cat "$flow")" = "$expected" ] || fail "flow file reads: $(cat -A "$flow")"
[ "$("$host" "$plugin" purge "${common[@]}" file="$work/node1/files/REPORT.ZIP" | tail -1)" = queued ] ||
  fail "purge before the session does not see the queued file"

# Another zone (the link's own flavour, hold as well: a crash flavour would make binkd
# call that address at the same time and race for the busy flags) and a point.
printf 'zone one\n' >"$work/node1/files/zone.zip"
printf 'point one\n' >"$work/node1/files/point.zip"
"$host" "$plugin" queue "${node1[@]}" link=1:123/45 flavour=H action=N file="$work/node1/files/zone.zip" ||
  fail "queue for another zone"
# The point gets its file and a TIC in one run, under one hold of its busy flag.
printf 'Area TEST\r\nFile POINT.ZIP\r\n' >"$work/node1/outbound/qa000002.tic"
"$host" "$plugin" queue "${node1[@]}" link=2:5020/2.1 action=N file="$work/node1/files/point.zip" \
  tic="$work/node1/outbound/qa000002.tic" || fail "queue for a point"
zone_flow="$work/node1/outbound.001/007b002d.hlo"
point_flow="$work/node1/outbound/139c0002.pnt/00000001.hlo"
[ -f "$zone_flow" ] || fail "no flow file $zone_flow"
[ -f "$point_flow" ] || fail "no flow file $point_flow"
[ "$(grep -c . "$point_flow")" = 2 ] || fail "point flow file reads: $(cat -A "$point_flow")"
[ ! -e "${point_flow%.hlo}.bsy" ] || fail "point busy flag left behind"

"$binkd" -s "$work/node2/binkd.cfg" >"$work/node2/stdout" 2>&1 &
server_pid=$!
for _ in $(seq 300); do
  grep -q "$port" "$work/node2/binkd.log" 2>/dev/null && ss -ltn 2>/dev/null | grep -q ":$port " && break
  kill -0 "$server_pid" 2>/dev/null || fail "binkd server ended early"
  sleep 0.1
done
ss -ltn | grep -q ":$port " || fail "binkd server does not listen on $port"

# The flow file is hold flavour: -P makes binkd call the node, the session sends it all.
"$binkd" -p -P 2:5020/2@fidonet "$work/node1/binkd.cfg" >"$work/node1/stdout" 2>&1 &
poll_pid=$!
for _ in $(seq 300); do
  kill -0 "$poll_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$poll_pid" 2>/dev/null && fail "binkd poll still running after 30 s"
wait "$poll_pid"
poll_pid=""

# The server writes the files before the session ends; give it a moment to finish.
received() {
  for name in Report.Zip qa000001.tic zone.zip point.zip qa000002.tic; do
    [ -f "$work/node2/inbound/$name" ] || return 1
  done
}
for _ in $(seq 100); do
  received && break
  sleep 0.1
done
for name in zone.zip point.zip; do
  [ -f "$work/node2/inbound/$name" ] || fail "$name not in node 2's inbound"
  [ -f "$work/node1/files/$name" ] || fail "$name was not kept on node 1"
done
[ ! -e "$zone_flow" ] && [ ! -e "$point_flow" ] || fail "zone or point flow file still there"
[ -f "$work/node2/inbound/qa000002.tic" ] || fail "the point's TIC not in node 2's inbound"
[ ! -e "$work/node1/outbound/qa000002.tic" ] || fail "the point's TIC was not deleted on node 1"
[ -f "$work/node2/inbound/Report.Zip" ] || fail "data file not in node 2's inbound"
[ -f "$work/node2/inbound/qa000001.tic" ] || fail "TIC not in node 2's inbound"
cmp -s "$work/node1/files/Report.Zip" "$work/node2/inbound/Report.Zip" || fail "data file differs"
[ -f "$work/node1/files/Report.Zip" ] || fail "data file was not kept on node 1"
[ ! -e "$work/node1/outbound/qa000001.tic" ] || fail "TIC was not deleted on node 1"
[ ! -e "$flow" ] || fail "flow file still there: $(cat -A "$flow")"
for name in Report.Zip qa000001.tic; do
  grep -q "sent: .*/$name " "$work/node1/binkd.log" || fail "node 1's log does not show $name sent"
  grep -q "rcvd: $name " "$work/node2/binkd.log" || fail "node 2's log does not show $name received"
done
grep -q "done (to 2:5020/2@fidonet, OK" "$work/node1/binkd.log" || fail "node 1's log shows no good session"
[ "$("$host" "$plugin" purge "${common[@]}" file="$work/node1/files/REPORT.ZIP" | tail -1)" = "not queued" ] ||
  fail "purge still sees the sent file"

stop
trap - EXIT
[ -n "${BINKLEY_E2E_KEEP:-}" ] && echo "work folder kept: $work" || rm -rf "$work"
echo "PASS: data file, TIC, another zone and a point sent by binkd"
