#!/usr/bin/env bash
# windows_e2e.sh -- the Windows build under Wine on a fresh copy of examples/node: TOSS
# through BINKLEY.DLL, ANNOUNCE into the JAM base and netmail through VELLUM.DLL, SCAN of a
# netmail request written by vellum_host.exe, and hatch.exe when the build has it.
# Usage: windows_e2e.sh; the .exe files and DLLs come from $TESSERA_BIN_DIR, Wine is
# $TESSERA_WINE (else wine on the PATH). Without WINEPREFIX the test makes its own prefix in
# its temporary folder and stops that prefix's wineserver at the end; a given prefix (other
# tests may be running in it) is left as it is.
# Wine writes the programs' CR LF to pipes as it stands: console text is compared without CR.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/e2e_lib.sh"
bin=${TESSERA_BIN_DIR:?TESSERA_BIN_DIR names the bin folder of the Windows build}
wine=${TESSERA_WINE:-$(command -v wine || true)}
if [ -z "$wine" ] || ! command -v winepath >/dev/null; then
  echo "SKIPPED: wine is not installed (Debian packages wine, wine32:i386)"
  exit 77
fi
export WINEDEBUG=-all
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX=$work/prefix
  stop_wine() {
    local status=$?
    wineserver -k 2>/dev/null || true
    [ "$status" = 0 ] && rm -rf "$work"
  }
  trap stop_wine EXIT
fi

node=$work/node
cp -r "$root/examples/node" "$node"
cp "$bin/CORE.DLL" "$node/"
mkdir -p "$node/plugins/win32"
cp "$bin"/plugins/*.DLL "$node/plugins/win32/"
# The archivers of the sample node are Linux programs, which a Windows program cannot start.
: >"$node/COMPRESS.CFG"
log=$node/log/tessera.log
windows_node=$(winepath -w "$node" 2>/dev/null)

# run <name> <program> <arguments...>: the program run in the node folder (its directories
# are relative), its console without CR in $work/<name>.txt, its exit code in $status.
run() {
  local name=$1 program=$2
  shift 2
  (cd "$node" && TESSERA_LOCK="$node/tessera.lock" timeout 120 "$wine" "$bin/$program" "$@" \
    </dev/null 2>&1) | tr -d '\r' >"$work/$name.txt"
  status=${PIPESTATUS[0]}
}
host() { # host <output> <vellum_host arguments...>
  local out=$1
  shift
  (cd "$node" && timeout 60 "$wine" "$bin/vellum_host.exe" "$@" </dev/null 2>&1) | tr -d '\r' >"$out" ||
    fail "vellum_host.exe $*: $(cat "$out")"
}
# stored <path below the node>: a file there, letter case ignored (Windows and Wine ignore it).
stored() { [ -n "$(find "$node" -ipath "$node/$1" -type f)" ]; }
logged() { grep -qF -- "$1" "$log" || fail "the log lacks \"$1\": $(cat "$log")"; }

# TOSS: the good TICs stored and sent on, the damaged file refused.
run toss tessera.exe "-CONFIG $windows_node" TOSS
[ "$status" = 0 ] || fail "tessera TOSS ended with $status: $(cat "$work/toss.txt")"
grep -q $'\e' "$work/toss.txt" && fail "escape sequences on a pipe: $(cat -v "$work/toss.txt")"
grep -q 'Starting toss of files' "$work/toss.txt" || fail "the console lacks the toss: $(cat "$work/toss.txt")"
logged "Tossing "
stored files/sample.files/welcome.txt ||
  fail "WELCOME.TXT is not stored: $(find "$node/files")"
ls "$node"/bad/*.[Tt][Ii][Cc] >/dev/null 2>&1 || fail "the damaged TIC is not in bad/"
flows=$(find "$node"/outbound* -type f -name '*.?lo' | wc -l)
[ "$flows" -gt 0 ] || fail "BINKLEY.DLL queued nothing: $(find "$node"/outbound*)"
# The mailer gets Windows paths: the drive Wine maps the node to, backslashes.
grep -qE '^\^?[A-Z]:\\' "$(find "$node"/outbound* -type f -name '*.?lo' | head -n1)" ||
  fail "flow file without Windows paths: $(cat "$node"/outbound*/*.?lo)"
[ "$(find "$node/outtics" -type f | wc -l)" -gt 0 ] || fail "no TICs written into outtics/"

# ANNOUNCE: the kept TICs into the JAM base (group A) and as netmail to the sysop.
run announce tessera.exe "-CONFIG $windows_node" ANNOUNCE
[ "$status" = 0 ] || fail "tessera ANNOUNCE ended with $status: $(cat "$work/announce.txt")"
ls "$node"/jam/*.[jJ][hH][rR] >/dev/null 2>&1 || fail "no JAM base: $(ls "$node/jam")"
host "$work/jam.txt" read "$(winepath -w "$node/jam/sample.files")" EJ
grep -q '^body: .*WELCOME.TXT' "$work/jam.txt" || fail "the JAM announcement lacks WELCOME.TXT: $(cat "$work/jam.txt")"
host "$work/announced.txt" read "$windows_node\\netmail" NF 2
grep -q '^to_address: 2:5020/1' "$work/announced.txt" ||
  fail "no netmail announcement to 2:5020/1: $(cat "$work/announced.txt")"
rm -f "$node"/netmail/*.[mM][sS][gG]

# SCAN: Maria's request by netmail, answered by the robot.
printf '%s\r\n' "+SAMPLE.SOFT" >"$work/request.txt"
host "$work/post.txt" post "$windows_node\\netmail" NF "Maria Ivanova" 2:5020/2 Tessera 2:5020/1000 \
  secret2 PVT "$(winepath -w "$work/request.txt")"
run scan tessera.exe "-CONFIG $windows_node" SCAN
[ "$status" = 0 ] || fail "tessera SCAN ended with $status: $(cat "$work/scan.txt")"
logged "Request from 2:5020/2.0"
host "$work/replies.txt" read "$windows_node\\netmail" NF 2
grep -Eq '^body:    SAMPLE.SOFT +linked$' "$work/replies.txt" ||
  fail "the reply lacks \"SAMPLE.SOFT linked\": $(cat "$work/replies.txt")"
tr -d '\r' <"$node/FILEECHO.CFG" | grep -Eq '^Links +2:5020/1.0 -1000.5 2.0$' ||
  fail "FILEECHO.CFG not rewritten: $(cat "$node/FILEECHO.CFG")"

# hatch: a local file into a fileecho, tossed on by the next TOSS.
if [ -f "$bin/hatch.exe" ]; then
  echo "Hatched on Windows" >"$work/HATCHED.TXT"
  run hatch hatch.exe "-CONFIG $windows_node" "-F $(winepath -w "$work/HATCHED.TXT")" "-A SAMPLE.FILES" \
    "-D Hatched under Wine"
  [ "$status" = 0 ] || fail "hatch ended with $status: $(cat "$work/hatch.txt")"
  run toss2 tessera.exe "-CONFIG $windows_node" TOSS
  [ "$status" = 0 ] || fail "tessera TOSS after hatch ended with $status: $(cat "$work/toss2.txt")"
  stored files/sample.files/hatched.txt || fail "the hatched file is not stored: $(ls "$node/files/sample.files")"
else
  echo "note: no hatch.exe in this build; hatch not tested"
fi

# The one refusal expected: the file damaged in transit.
errors=$(grep '^! ' "$log" | grep -v -e "Incorrect crc in 'FILE'" -e 'Copying to BadDir.')
[ -z "$errors" ] || fail "errors logged: $errors"
echo "PASS: the Windows build under Wine on the sample node"
