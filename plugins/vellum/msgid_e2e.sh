#!/usr/bin/env bash
# msgid_e2e.sh -- MSGIDs stay unique across runs of VELLUM.DLL that follow each other at
# once, as an event script's `tessera TOSS ANNOUNCE; tessera SCAN` does: three host
# processes of 20 posts each (the second into a JAM echo base), then a run killed while it
# posts and one more run straight after it. Every MSGID read back is distinct, and
# MSGID.DAT in the home directory holds a serial above all of them.
# Usage: msgid_e2e.sh <vellum_host>; the host loads $TESSERA_BIN_DIR/plugins/VELLUM.DLL.
set -uo pipefail
host=$1
source "$(dirname "$0")/e2e_lib.sh"
export TESSERA="$work/home"
mkdir -p "$TESSERA"
printf 'Reply line\n' >"$work/body.txt"

# post_run <output file> <base path> <type> <to address> <count>
post_run() {
  run_host "$1" post "$2" "$3" Tessera 2:5020/1 Sysop "$4" Reply "PVT LOC" "$work/body.txt" "$5"
  [ "$(grep -cx 'posted 0' "$1")" = "$5" ] || fail "$5 posts expected: $(cat "$1")"
}

# msgids <output file> <base path> <type>...: the MSGID lines of the bases, one a line.
msgids() {
  local out=$1 reads=$work/reads.txt
  shift
  : >"$reads"
  while [ $# -ge 2 ]; do
    run_host "$work/read.txt" read "$1" "$2" 2
    cat "$work/read.txt" >>"$reads"
    shift 2
  done
  grep -o '^body: ^AMSGID: 2:5020/1 [0-9A-F]\{8\}$' "$reads" | sed 's/.* //' >"$out"
}

# expect_distinct <file> <count>: the file has <count> lines, all different.
expect_distinct() {
  [ "$(wc -l <"$1")" = "$2" ] || fail "$2 MSGIDs expected, $(wc -l <"$1") found"
  local repeated
  repeated=$(sort "$1" | uniq -d)
  [ -z "$repeated" ] || fail "MSGID serials repeated across runs: $repeated"
}

post_run "$work/run1.txt" "$work/netmail" NF 2:5020/2 20
post_run "$work/run2.txt" "$work/jam/echo" EJ "" 20
post_run "$work/run3.txt" "$work/netmail" NF 2:5020/2 20
msgids "$work/three-runs.txt" "$work/netmail" NF "$work/jam/echo" EJ
expect_distinct "$work/three-runs.txt" 60

# A run killed at some point after its first hundred posts (beyond one reserved block)
# leaves nothing a later run could repeat.
"$host" post "$work/killed" NF Tessera 2:5020/1 Sysop 2:5020/2 Reply "PVT LOC" "$work/body.txt" 100000 \
  >"$work/killed-run.txt" 2>&1 &
killed=$!
for _ in $(seq 200); do
  [ "$(find "$work/killed" -name '*.msg' 2>/dev/null | wc -l)" -ge 100 ] && break
  sleep 0.1
done
kill -KILL "$killed"
wait "$killed" 2>/dev/null
[ "$(find "$work/killed" -name '*.msg' | wc -l)" -ge 100 ] || fail "the run to kill posted too little"
post_run "$work/after-kill.txt" "$work/killed" NF 2:5020/2 20
msgids "$work/all.txt" "$work/netmail" NF "$work/jam/echo" EJ "$work/killed" NF
# A kill between creating a file and writing it leaves it empty; reading skips it.
expect_distinct "$work/all.txt" "$(($(find "$work/killed" -name '*.msg' -size +0c | wc -l) + 60))"

[ -f "$TESSERA/MSGID.DAT" ] || fail "no MSGID.DAT in the home directory: $(ls "$TESSERA")"
kept=$(tr -d '\r\n' <"$TESSERA/MSGID.DAT")
highest=$(sort "$work/all.txt" | tail -n 1)
[ "$((16#$kept))" -gt "$((16#$highest))" ] || fail "MSGID.DAT holds $kept, not above $highest"
echo "PASS: MSGIDs of back-to-back runs"
