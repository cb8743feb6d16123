# e2e_lib.sh -- shared parts of the end-to-end tests against jamnntpd and crashmail (sourced,
# not run). Sets $work (a fresh folder, removed after a passed run unless VELLUM_E2E_KEEP=1)
# and offers require, fail, run_host, expect_line, nntp_session, crashmail_prefs and
# run_crashmail.
e2e_lib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# require <program> <package>: skips the test (exit 77) when the program is missing.
require() {
  local found
  found=$(command -v "$1" || ls "/usr/sbin/$1" 2>/dev/null || true)
  if [ -z "$found" ]; then
    echo "SKIPPED: $1 is not installed (Debian package $2)"
    exit 77
  fi
  echo "$found"
}

work=$(mktemp -d "${TMPDIR:-/tmp}/vellum-e2e-XXXXXX")
cleanup() {
  local status=$?
  if [ "$status" = 0 ] && [ "${VELLUM_E2E_KEEP:-0}" != 1 ]; then rm -rf "$work"; fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for log in "$work"/*.log "$work"/*/*.log; do
    [ -f "$log" ] && { echo "--- $log"; cat "$log"; }
  done
  echo "work folder kept: $work"
  exit 1
}

# run_host <output file> <vellum_host arguments...>: the host's output goes to the file.
run_host() {
  local out=$1
  shift
  timeout 30 "$host" "$@" >"$out" 2>&1 || fail "vellum_host $* failed: $(cat "$out")"
}

# expect_line <file> <line>: the file has exactly this line.
expect_line() {
  grep -qxF -- "$2" "$1" || fail "$1 lacks the line \"$2\"; it holds:
$(cat "$1")"
}

# nntp_session <jamnntpd> <group> <JAM base> [<article file>]: jamnntpd serves the base as
# the group, and the NNTP client (which first posts the article, when given) writes every
# article of the group to $work/articles.txt. jamnntpd listens on every address and cannot
# be bound to loopback, so it and the client run in a private network namespace, and
# jamnntpd is stopped by its PID (5 s to go, then SIGKILL).
nntp_session() {
  local jamnntpd=$1 group=$2 base=$3 article=""
  [ -n "${4:-}" ] && article="\"$4\""
  command -v unshare >/dev/null || fail "unshare (util-linux) is missing"
  command -v ip >/dev/null || fail "ip (iproute2) is missing"
  mkdir -p "$work/nntp"
  echo "$group A 2:5020/1 $base" >"$work/nntp/groups"
  echo "127.0.0.1 * *" >"$work/nntp/allow"
  : >"$work/nntp/users"
  printf 'read * unknown-8bit\npost * ""\n' >"$work/nntp/xlat"
  cat >"$work/nntp/run.sh" <<RUN
set -u
ip link set lo up || exit 3
"$jamnntpd" -port 5000 -groups "$work/nntp/groups" -allow "$work/nntp/allow" \\
  -users "$work/nntp/users" -xlat "$work/nntp/xlat" -logfile "$work/nntp/jamnntpd.log" \\
  -noecholog -def_flowed off >"$work/nntp/server.txt" 2>&1 &
server=\$!
timeout 30 python3 "$e2e_lib_dir/nntp_client.py" 127.0.0.1 5000 "$group" $article \\
  >"$work/articles.txt" 2>&1
status=\$?
kill \$server 2>/dev/null
for _ in \$(seq 50); do kill -0 \$server 2>/dev/null || break; sleep 0.1; done
kill -9 \$server 2>/dev/null
wait \$server 2>/dev/null
exit \$status
RUN
  local namespace=(unshare -n)
  [ "$(id -u)" = 0 ] || namespace=(unshare -rn)
  timeout 60 "${namespace[@]}" bash "$work/nntp/run.sh" ||
    fail "the NNTP session failed: $(cat "$work/articles.txt" "$work/nntp/server.txt" 2>/dev/null)"
}

# crashmail_prefs <netmail directory> [our address]: $work/crashmail.prefs for our node
# (2:5020/1 unless given), with 2:5020/2 a link that netmail is routed to directly, and the
# folders crashmail works in.
crashmail_prefs() {
  local aka=${2:-2:5020/1}.0
  mkdir -p "$work"/{inbound,outbound,tmp,packets,bad}
  cat >"$work/crashmail.prefs" <<PREFS
SYSOP "Test Sysop"
LOGFILE "$work/crashmail.log"
LOGLEVEL 6
DUPEFILE "$work/dupes" 200
DUPEMODE IGNORE
DEFAULTZONE 2
INBOUND "$work/inbound"
OUTBOUND "$work/outbound"
TEMPDIR "$work/tmp"
CREATEPKTDIR "$work/tmp"
PACKETDIR "$work/packets"
STATSFILE "$work/stats"
FORCEINTL
AKA $aka
DOMAIN "fidonet"
NODE 2:5020/2.0 "" ""
ROUTE "2:5020/2.0" "2:5020/2.0" $aka
NETMAIL "NETMAIL" $aka MSG "$1"
AREA "BAD" $aka MSG "$work/bad"
PREFS
}

# run_crashmail <crashmail> <arguments...>: crashmail with $work/crashmail.prefs.
run_crashmail() {
  local crashmail=$1
  shift
  timeout 60 "$crashmail" SETTINGS "$work/crashmail.prefs" "$@" >"$work/crashmail-run.txt" 2>&1 ||
    fail "crashmail $* failed: $(cat "$work/crashmail-run.txt")"
}
