#!/usr/bin/env bash
# robot_e2e.sh -- `tessera SCAN` answering netmail requests that crashwrite wrote and
# `crashmail TOSSDIR` stored as *.MSG files; the replies, refusals and the forward request
# read back through VELLUM.DLL and exported by `crashmail SCAN`, the configuration files
# and FORWARD.DAT compared before and after.
# Usage: robot_e2e.sh; tessera, CORE.DLL, plugins/VELLUM.DLL and vellum_host come from
# $TESSERA_BIN_DIR.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
source "$root/plugins/vellum/e2e_lib.sh"
crashmail=$(require crashmail crashmail) || exit $?
crashwrite=$(require crashwrite crashmail) || exit $?
bin=${TESSERA_BIN_DIR:?TESSERA_BIN_DIR names the bin folder of the build}
host=$bin/vellum_host

# Our node 2:5020/1: Maria (2:5020/2) may have two forwards pending, 2:5020/3 keeps its
# requests (+P), 2:5020/7 is the uplink that offers FIDO.*.
node=$work/node
mkdir -p "$node"/{netmail,log,temp,plugins/win32,template}
cp "$bin/CORE.DLL" "$node/"
cp "$bin/plugins/VELLUM.DLL" "$node/plugins/win32/"
cp "$root"/examples/node/template/{AREAFIX,AVAIL,HELP,LIST}.TPL "$node/template/"
cat >"$node/TESSERA.CFG" <<CFG
ADDRESS 2:5020/1
NETMAIL $node/netmail
LOG $node/log
LOGCHARS ~
TEMP $node/temp
PLUGINSDIR $node/plugins
TEMPLATEDIR $node/template
NODE 2:5020/2 SECRET %A +O2 "Maria Ivanova"
NODE 2:5020/3 KEEPER %A +P "Kept Link"
NODE 2:5020/7 UPPASS %A "Uplink Sysop"
UPLINK 2:5020/7 ALLFIX FIDO.* @$node/uplink.lst
INCLUDE $node/areas.cfg
CFG
printf '%s\r\n' "FECHOAREA ALPHA" 'DESC "First area"' "GROUP A" "LINKS 2:5020/7" \
  "FECHOAREA BETA" 'DESC "Second area"' "GROUP A" "LINKS 2:5020/7 2:5020/2 3" \
  "FECHOAREA GAMMA" "GROUP A" "FLAGS -S5 -R5" \
  "FECHOAREA HIDDEN" "GROUP A" "FLAGS -V" \
  "FECHOAREA RONLY" "GROUP A" "FLAGS -S5" >"$node/areas.cfg"
printf '%s\r\n' "FIDO.NEWS News of the network" >"$node/uplink.lst"
cp "$node/areas.cfg" "$work/areas.before"
cp "$node/TESSERA.CFG" "$work/config.before"

crashmail_prefs "$node/netmail"
cat >>"$work/crashmail.prefs" <<PREFS
NODE 2:5020/3.0 "" ""
NODE 2:5020/7.0 "" ""
ROUTE "2:5020/3.0" "2:5020/3.0" 2:5020/1.0
ROUTE "2:5020/7.0" "2:5020/7.0" 2:5020/1.0
ROUTE "2:*" "2:5020/2.0" 2:5020/1.0
PREFS

# request <n> <from address> <from name> <to name> <to address> <subject> <lines...>:
# netmail written into a packet of its own and tossed into the netmail area.
request() {
  local n=$1 from=$2 name=$3 to_name=$4 to=$5 subject=$6
  shift 6
  printf '%s\n' "$@" >"$work/request$n.txt"
  mkdir -p "$work/pkt$n"
  timeout 30 "$crashwrite" DIR "$work/pkt$n" FROMNAME "$name" FROMADDR "$from" TONAME "$to_name" \
    TOADDR "$to" SUBJECT "$subject" TEXT "$work/request$n.txt" >/dev/null || fail "crashwrite failed"
  run_crashmail "$crashmail" TOSSDIR "$work/pkt$n" NOSECURITY
}
request 1 2:5020/2 "Maria Ivanova" Tessera 2:5020/1 secret \
  "+ALPHA" "-BETA" "+FIDO.NEWS" "+GAMMA" "+HIDDEN" "RONLY" "%LIST" "-NOWHERE" "--- GoldED" \
  "+AFTER.TEAR"
request 2 2:5020/9 "Stranger" allfix 2:5020/1 "" "+ALPHA" "%LIST"
request 3 2:5020/3 "Kept Link" Tessera 2:5020/1 guess "+ALPHA" "%LIST"
request 4 2:5020/3 "Kept Link" Tessera 2:5020/1 KEEPER "%PAUSE"
request 5 2:5020/2 "Maria Ivanova" SysOp 2:5020/1 "hello" "Not for the robot"
request 6 2:5020/2 "Maria Ivanova" Tessera 2:5020/1 SECRET "%AVAIL" "%ALL" "-*" "%HELP" "%UNPAUSE"
[ "$(ls "$node"/netmail/*.msg | wc -l)" = 6 ] || fail "crashmail stored $(ls "$node/netmail")"

scan() {
  TESSERA_LOCK=$node/tessera.lock timeout 60 "$bin/tessera" "-CONFIG $node" SCAN \
    >"$work/scan-run.txt" 2>&1 </dev/null || fail "tessera SCAN failed: $(cat "$work/scan-run.txt")"
}
scan
log=$node/log/tessera.log
for line in "Request from 2:5020/2.0" "Request from 2:5020/9.0 [unknown link]" \
            "Unknown link request audit. Ignored!" "Link send incorrect password. Ignored!" \
            "Fileecho: FIDO.NEWS - new status: request forwarded to 2:5020/7.0" \
            "Link try access to invisible fileecho: HIDDEN - access denied!" \
            "2:5020/2.0 request %LIST operation, run it." "Ctrl-Break disabled."; do
  grep -qF -- "$line" "$log" || fail "the log lacks \"$line\""
done
[ "$(grep -c 'Request from' "$log")" = 5 ] || fail "not five requests: $(grep 'Request from' "$log")"

# The configuration: only areas.cfg changed, once, its backup the file before the request.
cmp -s "$node/TESSERA.CFG" "$work/config.before" || fail "TESSERA.CFG changed"
# Maria's %ALL linked ALPHA, BETA and RONLY again, her -* unlinked them: no Links of hers.
printf '%s\r\n' "FECHOAREA ALPHA" 'DESC "First area"' "GROUP A" "Links     2:5020/7.0" \
  "FECHOAREA BETA" 'DESC "Second area"' "GROUP A" "Links     2:5020/7.0 -3" \
  "FECHOAREA GAMMA" "GROUP A" "FLAGS -S5 -R5" \
  "FECHOAREA HIDDEN" "GROUP A" "FLAGS -V" \
  "FECHOAREA RONLY" "GROUP A" "FLAGS -S5" >"$work/areas.expected"
diff -u "$work/areas.expected" "$node/areas.cfg" || fail "areas.cfg is not as expected"
bak=$(find "$node" -maxdepth 1 -iname 'areas.bak')
[ -n "$bak" ] || fail "no backup of areas.cfg: $(ls "$node")"
# Three requests changed areas.cfg, each once: the backup is the file before the last one.
grep -q "^Links     2:5020/7.0 -3$(printf '\r')\$" "$bak" && grep -q "^Links     2:5020/7.0 2$(printf '\r')\$" "$bak" ||
  fail "the backup is not the state before Maria's second request: $(cat "$bak")"
grep -Eq "^[0-9]+ FIDO.NEWS 2:5020/2.0 $(printf '\r')?\$" "$node/FORWARD.DAT" ||
  fail "FORWARD.DAT: $(cat -A "$node/FORWARD.DAT")"
[ "$(wc -l <"$node/FORWARD.DAT")" = 1 ] || fail "FORWARD.DAT: $(cat "$node/FORWARD.DAT")"
ls "$node"/temp/*.TMP >/dev/null 2>&1 && fail "reply files left: $(ls "$node/temp")"

# Everything in the netmail area through VELLUM.DLL, one block per message.
run_host "$work/read.txt" read "$node/netmail" NF 2
# messages <field>=<value>: the blocks (message .. end) holding that line.
messages() {
  awk -v want="$1" '/^message /{block=""; keep=0} {block=block $0 "\n"} $0==want{keep=1}
                    /^end$/{if (keep) printf "%s", block}' "$work/read.txt"
}
messages "subject: Answer on your request ..." >"$work/replies.txt"
[ "$(grep -c '^message ' "$work/replies.txt")" = 8 ] || fail "eight replies expected: $(cat "$work/replies.txt")"
awk -v dir="$work" '/^message /{n++} {print > (dir "/reply" n ".txt")}' "$work/replies.txt"
for n in $(seq 1 8); do sed -n '/^body: /p' "$work/reply$n.txt" >"$work/reply$n.body"; done
expect_line "$work/reply1.txt" "to_name: Maria Ivanova"
expect_line "$work/reply1.txt" "from_name: Tessera"
expect_line "$work/reply1.txt" "to_address: 2:5020/2.0"
expect_line "$work/reply1.txt" "body: ^AFLAGS: DIR "
expect_line "$work/reply1.body" "body:    ALPHA                                linked"
expect_line "$work/reply1.body" "body:    BETA                                 unlinked"
expect_line "$work/reply1.body" "body:    FIDO.NEWS                            request forwarded to 2:5020/7.0"
expect_line "$work/reply1.body" "body:    GAMMA                                not linked, access denied"
expect_line "$work/reply1.body" "body:    RONLY                                linked in receive-only mode"
grep -q "HIDDEN" "$work/reply1.body" && fail "the invisible fileecho was reported"
expect_line "$work/reply2.body" "body:    [&] ALPHA                          First area"
expect_line "$work/reply2.body" "body:    [ ] BETA                           Second area"
grep -q "HIDDEN" "$work/reply2.body" && fail "the invisible fileecho was listed"
expect_line "$work/reply3.body" "body:    NOWHERE                              unknown fechoarea"
grep -q "AFTER.TEAR" "$work/reply3.body" && fail "a line after the tear line ran"
expect_line "$work/reply4.txt" "to_name: Kept Link"
expect_line "$work/reply4.body" "body:    BETA                                 paused"
# Maria's second request: %AVAIL, %ALL, -*, %HELP; %UNPAUSE found nothing to resume.
expect_line "$work/reply5.body" "body:    FIDO.NEWS                      2:5020/7.0       News of the network"
expect_line "$work/reply6.body" "body:    ALPHA                                already linked"
expect_line "$work/reply6.body" "body:    BETA                                 linked"
expect_line "$work/reply6.body" "body:    RONLY                                already linked"
grep -q "GAMMA\|HIDDEN" "$work/reply6.body" && fail "%ALL took a fileecho the link may not have"
for area in ALPHA BETA RONLY; do
  grep -Eq "^body:    $area +unlinked\$" "$work/reply7.body" || fail "-* left $area: $(cat "$work/reply7.body")"
done
expect_line "$work/reply8.body" "body:  How to use the file-echo robot of this node"

# The forward request to the uplink's robot.
messages "from_name: Tessera+" >"$work/forward.txt"
expect_line "$work/forward.txt" "to_address: 2:5020/7.0"
expect_line "$work/forward.txt" "subject: UPPASS"
expect_line "$work/forward.txt" "body: ^AFLAGS: DIR"
expect_line "$work/forward.txt" "body: +FIDO.NEWS"

# Refusals: a notice to the sysop and a reply each; no area list went out with them.
for subject in "Unknown link requested audit." "You not listed on my system!" \
               "Get request to audit with incorrect password." "Incorrect password!"; do
  [ "$(messages "subject: $subject" | grep -c '^message ')" = 1 ] || fail "no single \"$subject\""
done
messages "subject: You not listed on my system!" | grep -q "to_address: 2:5020/9.0" || fail "refusal to 2:5020/9"
messages "subject: Incorrect password!" | grep -q "to_address: 2:5020/3.0" || fail "refusal to 2:5020/3"
messages "subject: Unknown link requested audit." | grep -q "attributes: .*RCV" || fail "the notice lacks RCV"

# Requests: the answered ones killed, +P's kept with RCV, the others left alone.
messages "subject: secret" | grep -q "^message " && fail "Maria's request was not killed"
messages "subject: hello" | grep -q "^message " || fail "the netmail to the sysop is gone"
messages "subject: guess" | grep -q "^message " && fail "the request with the wrong password was kept"
messages "subject: KEEPER" | grep -q "attributes: .*RCV" || fail "the +P request was not kept as received"

# A second scan finds nothing to do.
count=$(grep -c '^message ' "$work/read.txt")
cp "$node/areas.cfg" "$work/areas.after"
scan
run_host "$work/read2.txt" read "$node/netmail" NF 2
[ "$(grep -c '^message ' "$work/read2.txt")" = "$count" ] || fail "the second scan posted or killed"
[ "$(grep -c 'Request from' "$log")" = 5 ] || fail "the second scan took a request"
cmp -s "$node/areas.cfg" "$work/areas.after" || fail "the second scan changed areas.cfg"

# What crashmail exports: the replies, the refusals to the senders and the forward request.
run_crashmail "$crashmail" SCAN
packets=$(find "$work/outbound" -name '*.?ut' -type f)  # .out, and .hut for held mail
[ -n "$packets" ] || fail "crashmail SCAN exported nothing: $(cat "$work/crashmail-run.txt")"
for text in "Answer on your request ..." "request forwarded to 2:5020/7.0" "+FIDO.NEWS" \
            "You not listed on my system!" "Incorrect password!"; do
  grep -qaF -- "$text" $packets || fail "no exported packet holds \"$text\""
done
grep -qaF -- "Unknown link requested audit." $packets && fail "a notice to the sysop was exported"
echo "PASS: robot"
