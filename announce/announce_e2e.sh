#!/usr/bin/env bash
# announce_e2e.sh -- files arrive from a link, `tessera TOSS` stores them and keeps their
# TICs, and `tessera ANNOUNCE` announces them with the sample node's ANNOUNCE.TPL; the
# announcements are read back by real peers: the JAM echo
# area article by article through jamnntpd (in a private network namespace, see
# nntp_session), the *.MSG netmail exported by `crashmail SCAN` into a packet.
# Usage: announce_e2e.sh; tessera, CORE.DLL and plugins/VELLUM.DLL come from $TESSERA_BIN_DIR.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
source "$root/plugins/vellum/e2e_lib.sh"
jamnntpd=$(require jamnntpd "jamnntpd:i386") || exit $?
crashmail=$(require crashmail crashmail) || exit $?
bin=${TESSERA_BIN_DIR:?TESSERA_BIN_DIR names the bin folder of the build}

# The node 2:5020/1; 2:5020/2 is the link the netmail announcement goes to.
node=$work/node
mkdir -p "$node"/{inbound,outbound,netmail,log,announce,jam,dupe,plugins/win32,template} \
  "$node"/files/{files,soft}
cp "$bin/CORE.DLL" "$node/"
cp "$bin/plugins/VELLUM.DLL" "$node/plugins/win32/"
cp "$root/examples/node/template/ANNOUNCE.TPL" "$node/template/"
cat >"$node/TESSERA.CFG" <<CFG
ADDRESS 2:5020/1
INBOUND $node/inbound
OUTBOUND $node/outbound
NETMAIL $node/netmail
LOG $node/log
LOGCHARS ~
PLUGINSDIR $node/plugins
ANNOUNCEDIR $node/announce
TEMPLATEDIR $node/template
DUPEDIR $node/dupe
ANNOUNCESORT AREA
NODE 2:5020/7 SECRET "Uplink Sysop"
FECHOAREA TEST.FILES
DESC "Files for testing"
PATH $node/files/files
GROUP A
LINKS 2:5020/7
FECHOAREA TEST.SOFT
DESC "Software"
PATH $node/files/soft
GROUP A
LINKS 2:5020/7
ANNOUNCE J$node/jam/test.echo 2:5020/1 A
ANNOUNCE F$node/netmail 2:5020/1 * 2:5020/2
CFG

# What the uplink 2:5020/7 sent: each file with its TIC, in the inbound.
# arrived <tic> <area> <file> <size> <tic lines...>
arrived() {
  local tic=$1 area=$2 file=$3 size=$4 crc
  shift 4
  head -c "$size" /dev/zero >"$node/inbound/$file"
  crc=$(python3 -c 'import sys, zlib; print("%08X" % zlib.crc32(open(sys.argv[1], "rb").read()))' \
    "$node/inbound/$file")
  {
    printf 'Area %s\r\nOrigin 2:5020/7\r\nFrom 2:5020/7\r\nFile %s\r\nSize %s\r\n' "$area" "$file" "$size"
    for line in "$@"; do printf '%s\r\n' "$line"; done
    printf 'Crc %s\r\nPath 2:5020/7 1700000000 Tue Nov 14 22:13:20 2023\r\nSeenby 2:5020/7\r\n' "$crc"
    printf 'Pw SECRET\r\n'
  } >"$node/inbound/$tic"
}
arrived A.TIC TEST.FILES README.TXT 1234 "Desc Read this first"
arrived B.TIC TEST.SOFT TOOL.ZIP 123456 "Desc A tool" \
  "LDesc A tool that does everything a sysop may want from a tool, and more, for" \
  "LDesc every node of the network."

# run_tessera <command word>: one run of tessera on the node.
run_tessera() {
  TESSERA_LOCK=$node/tessera.lock timeout 60 "$bin/tessera" "-CONFIG $node" "$1" \
    >"$work/$1-run.txt" 2>&1 </dev/null || fail "tessera $1 failed: $(cat "$work/$1-run.txt")"
}
run_tessera TOSS
[ -f "$node/files/soft/TOOL.ZIP" ] || fail "the toss stored nothing: $(cat "$work/TOSS-run.txt")"
run_tessera ANNOUNCE
grep -q 'Found 2 tic files for announce' "$node/log/tessera.log" || fail "the TICs were not read"
ls "$node"/announce/*.TIC >/dev/null 2>&1 && fail "the TICs were not deleted"

# The JAM area through jamnntpd.
base=$(find "$node/jam" -iname 'test.echo.jhr' | head -1)
[ -n "$base" ] || fail "no JAM base was written: $(ls -R "$node/jam")"
nntp_session "$jamnntpd" TEST.ECHO "${base%.*}"
articles=$work/articles.txt
expect_line "$articles" "group 1 1 1"
expect_line "$articles" "article 1 220"
expect_line "$articles" "  Subject: New file(s) reporting ..."
expect_line "$articles" "  X-JAM-From: Tessera <2:5020/1>"
expect_line "$articles" "  X-JAM-To: All"
rule=$(printf -- '-%.0s' $(seq 78))
for text in " TEST.FILES  Files for testing" " $rule" " README.TXT        1,234  Read this first" \
            " TEST.SOFT  Software" " TOOL.ZIP        123,456  A tool that does everything a sysop may want " \
            "                          from a tool, and more, for every node of the " \
            " Total: 2 file(s), 124,690 bytes"; do
  expect_line "$articles" "  $text"
done

# The netmail through crashmail SCAN, which packs it for 2:5020/2.
crashmail_prefs "$node/netmail"
run_crashmail "$crashmail" SCAN
packets=$(find "$work/outbound" -name '*.out' -type f)
[ -n "$packets" ] || fail "crashmail SCAN packed nothing: $(cat "$work/crashmail-run.txt")"
for text in "New file(s) reporting ..." "SysOp" "Tessera" $'\x01INTL 2:5020/2 2:5020/1' \
            " README.TXT        1,234  Read this first" " TEST.SOFT  Software" \
            " Total: 2 file(s), 124,690 bytes"; do
  grep -qaF -- "$text" $packets || fail "the netmail packet lacks \"$text\""
done
echo "PASS: the announcements read back through jamnntpd and crashmail"
