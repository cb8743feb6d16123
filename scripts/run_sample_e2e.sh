#!/usr/bin/env bash
# run_sample_e2e.sh -- scripts/run-sample as a newcomer runs it, with a fake cmake that
# talks a lot and "builds" by linking $TESSERA_BIN_DIR into the build folder, and a fake
# dpkg-query that finds every package installed (or, for one run, misses the build tools,
# which a fake root apt-get then installs before the build). Checked: the build's output
# stays in its log (shown when the build fails), the sample node lives in
# <build>/sample-node and is made anew on every run, no temporary folder is left behind, and
# without arguments hatch, then PURGE and TOSS run and the summary says what they did (the
# hatched file, the stored files, the flow files and outgoing TICs, the bad directory; the
# statistics come from tessera), where the log is and the exit code.
set -uo pipefail
[ -x "${TESSERA_BIN_DIR:-}/tessera" ] || { echo "SKIPPED: no tessera in TESSERA_BIN_DIR"; exit 77; }
source "$(dirname "$0")/e2e_lib.sh"
script="$here/run-sample"

fake=$work/fake
mkdir -p "$fake" "$work/tmp"
cat >"$fake/cmake" <<'FAKE'
#!/usr/bin/env bash
[ -n "${FAKE_CALLS:-}" ] && echo "cmake $1" >>"$FAKE_CALLS"
for i in $(seq 100); do echo "[ $i%] Building CXX object noise$i.o"; done
[ "$1" = --build ] || exit 0
[ -n "${FAKE_BUILD_ERROR:-}" ] && { echo "noise.cc:1:1: error: $FAKE_BUILD_ERROR"; exit 2; }
ln -sfn "$TESSERA_BIN_DIR" "$2/bin"
FAKE
cat >"$fake/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
[[ " ${FAKE_MISSING:-} " == *" ${!#} "* ]] && exit 1
printf 'ii '
FAKE
# Only asked when a package is missing: a root shell that installs it.
cat >"$fake/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "apt-get $*" >>"$FAKE_CALLS"
FAKE
cat >"$fake/id" <<'FAKE'
#!/usr/bin/env bash
echo 0
FAKE
chmod +x "$fake"/*

build=$work/build
# run <output file> [arguments]: run-sample with the fakes; its exit code goes to <file>.status.
run() {
  local out=$1
  shift
  TESSERA_BUILD=$build TMPDIR=$work/tmp PATH="$fake:$PATH" bash "$script" "$@" >"$out" 2>&1
  echo $? >"$out.status"
}
expect_in() { # expect_in <file> <text>
  grep -qF -- "$2" "$1" || fail "$1 lacks \"$2\"; it holds:
$(cat "$1")"
}
node=$build/sample-node

run "$work/first.txt"
[ "$(cat "$work/first.txt.status")" = 0 ] || fail "run-sample failed: $(cat "$work/first.txt")"
grep -q noise "$work/first.txt" && fail "the build's output was shown: $(cat "$work/first.txt")"
grep -q "noise100.o" "$build/run-sample-build.log" || fail "the build log lacks the build's output"
[ "$(wc -l <"$work/first.txt")" -le 70 ] || fail "too long for a first look: $(cat "$work/first.txt")"
expect_in "$work/first.txt" 'Running: hatch "-F local/release.txt" "-A SAMPLE.FILES" "-D Release notes of the sample node"'
expect_in "$work/first.txt" "Hatching: local/RELEASE.TXT"
expect_in "$work/first.txt" "HATCH: local/release.txt put into inbound/ as RELEASE.TXT with its TIC QZ"
expect_in "$work/first.txt" "(hatch exit code 0); log: log/HATCH.LOG."
expect_in "$work/first.txt" "Running: tessera PURGE TOSS"
expect_in "$work/first.txt" "tessera ended normally (exit code 0)."
expect_in "$work/first.txt" "3 links, 4 fileechos"
expect_in "$work/first.txt" "passtrou.dat listed 2 passthrough files: 1 still queued"
expect_in "$work/first.txt" "1 sent and erased."
expect_in "$work/first.txt" "Log of the run: $node/log/tessera.log"
expect_in "$work/first.txt" "Build log:      $build/run-sample-build.log"
grep -q "Purging started." "$node/log/tessera.log" || fail "no PURGE in the log"
[ -f "$node/files/sample.pass/nodelist.z45" ] || fail "the queued passthrough file was erased"
[ -f "$node/files/sample.pass/readme.txt" ] && fail "the sent passthrough file was kept"
[ -z "$(ls -A "$work/tmp")" ] || fail "temporary files left behind: $(ls -A "$work/tmp")"

# The toss of the sample inbound: the good files stored and queued for the two other links of
# SAMPLE.FILES (the ZIP described by its FILE_ID.DIZ), the passthrough file stored, recorded for PURGE and queued for 2:5020/2, the
# damaged file refused with its reason; the summary names each of them.
grep -q "Toss library started." "$node/log/tessera.log" || fail "no TOSS in the log"
for said in "Total Statistic for 0005 tic file(s)" "0001 bad file(s);" "0001 passtrough file(s);" \
  "0008 total export to link(s);" "TOSS: 5 TICs tossed from inbound/ (1 refused)" \
  "(passthrough: passtrou.dat lists it for PURGE)" "Outgoing TICs written into outtics/: 8" \
  "Refused into bad/: DAMAGED.TXT SAMPLE03.TIC; listed in log/BADTICS.LOG" \
  "Reason: Bad crc code from 2:5020/2.0" "Kept for ANNOUNCE in announce/: 4 TICs" \
  "RELEASE.TXT (hatched: a local hatch, sent to every link)"; do
  expect_in "$work/first.txt" "$said"
done
# The second run announces what the toss kept: into the JAM base and by netmail.
expect_in "$work/first.txt" "Running: tessera ANNOUNCE"
expect_in "$work/first.txt" "as 1 netmail message(s) in netmail/"
ls "$node"/jam/*.jhr >/dev/null 2>&1 || fail "no JAM base was written: $(ls -R "$node/jam")"
grep -q "WELCOME.TXT" "$node/netmail/2.msg" || fail "the netmail announcement lacks WELCOME.TXT"
[ -z "$(find "$node/announce" -maxdepth 1 -iname '*.tic')" ] || fail "ANNOUNCE left its TICs"
grep -qix "  Stored: files/sample.files/WELCOME.TXT" "$work/first.txt" ||
  fail "the stored file is not shown: $(cat "$work/first.txt")"
stored=$(find "$node/files" -iname welcome.txt)
cmp -s "$stored" "$here/../examples/node/inbound/welcome.txt" || fail "welcome.txt not stored: $stored"
[ -z "$(ls "$node/inbound")" ] || fail "the inbound was not emptied: $(ls "$node/inbound")"
# Flow lines name the files by their full paths; a flow file line is shown by its name.
flow=$node/outbound/139c0002.hlo
point_flow=$node/outbound/139c03e8.pnt/00000005.hlo
grep -qx "$(printf '%s\r' "$stored")" "$flow" || fail "2:5020/2 does not get welcome.txt: $(cat -A "$flow")"
grep -qx "$(printf '%s\r' "$stored")" "$point_flow" || fail "the point does not get welcome.txt"
[ "$(grep -c "^^$node/outtics/QZ.*\.TIC"$'\r'"\$" "$flow")" = 4 ] ||
  fail "2:5020/2 does not get four TICs: $(cat -A "$flow")"
[ "$(grep -c . "$flow")" = 9 ] || fail "2:5020/2's flow file reads: $(cat -A "$flow")"
# The hatched file goes to every link of SAMPLE.FILES, the uplink 2:5020/1 too.
for each in "$flow" "$point_flow" "$node/outbound/139c0001.hlo"; do
  grep -q "/RELEASE.TXT"$'\r'"\$" "$each" || fail "$each does not queue the hatched file: $(cat -A "$each")"
done
[ ! -e "$node/HATCH.DAT" ] || fail "TOSS left HATCH.DAT"
grep -q "Hatching: local/RELEASE.TXT" "$node/log/HATCH.LOG" || fail "no hatch in log/HATCH.LOG"
for tic in $(sed -n 's/\r$//; s/^\^//p' "$flow" "$point_flow"); do
  [ -f "$tic" ] || fail "queued TIC $tic is missing"
  grep -q "^File WELCOME.TXT"$'\r' "$tic" && expect_in "$tic" "Crc 903452F0"
  grep -q "^File TOOLS.ZIP"$'\r' "$tic" && expect_in "$tic" "LDesc A FILE_ID.DIZ becomes the long"
done
# FORCEDESC: the ZIP's FILE_ID.DIZ is its long description in FILES.BBS.
list=$(find "$node/files" -ipath '*/sample.files/files.bbs')
expect_in "$list" "TOOLS.ZIP Tessera sample tools, version 1.0"$'\r'
expect_in "$list" "              description in FILES.BBS and TICs"$'\r'
expect_in "$work/first.txt" "  Described in files/SAMPLE.FILES/FILES.BBS, files/sample.pass/FILES.BBS"
# The inbound is tossed in directory order, so the hatched file may come before or after.
grep -q "2:5020/1000.5  outbound/139c03e8.pnt/00000005.hlo: .*WELCOME.TXT ^QZ" "$work/first.txt" ||
  fail "the point's flow file does not queue WELCOME.TXT with its TIC: $(cat "$work/first.txt")"
expect_in "$work/first.txt" "2:5020/2       outbound/139c0002.hlo: nodelist.z45 "
grep -q "^SAMPLE.PASS POINTLST.TXT"$'\r'"\$" "$node/passtrou.dat" || fail "no passthrough line"
[ -f "$node/bad/DAMAGED.TXT" ] && [ -f "$node/bad/SAMPLE03.TIC" ] || fail "damaged.txt not refused"
expect_in "$node/log/BADTICS.LOG" "SAMPLE03.TIC  #S05: Security Violation (2:5020/2.0)"

# The next run starts from a fresh copy, and passes its command words on.
touch "$node/left-over"
run "$work/toss.txt" TOSS
[ "$(cat "$work/toss.txt.status")" = 0 ] || fail "run-sample TOSS failed: $(cat "$work/toss.txt")"
[ -e "$node/left-over" ] && fail "the sample node was not made anew"
expect_in "$work/toss.txt" "Running: tessera TOSS"
grep -q "Running: hatch" "$work/toss.txt" && fail "command words given, and hatch ran"
grep -q "Purging started." "$node/log/tessera.log" && fail "TOSS alone ran PURGE"
[ "$(find "$build" -maxdepth 1 -type d | wc -l)" = 2 ] || fail "more than one node: $(ls "$build")"

# A machine without the build tools: they are installed first, then the build runs.
: >"$work/calls"
FAKE_MISSING="cmake g++" FAKE_CALLS=$work/calls run "$work/fresh.txt"
[ "$(cat "$work/fresh.txt.status")" = 0 ] || fail "run-sample on a fresh machine failed: $(cat "$work/fresh.txt")"
expect_in "$work/fresh.txt" "Installing the missing Debian packages: cmake g++"
[ "$(head -n 3 "$work/calls")" = "apt-get update -qq
apt-get install -y -qq --no-install-recommends cmake g++
cmake -S" ] || fail "not installed before the build: $(cat "$work/calls")"
expect_in "$work/fresh.txt" "TOSS: 5 TICs tossed from inbound/ (1 refused)"

# A failed build shows its log and runs nothing.
FAKE_BUILD_ERROR="expected ';'" run "$work/broken.txt"
[ "$(cat "$work/broken.txt.status")" != 0 ] || fail "a failed build ended run-sample with 0"
expect_in "$work/broken.txt" "noise.cc:1:1: error: expected ';'"
expect_in "$work/broken.txt" "its whole output is in $build/run-sample-build.log"
grep -q "Running:" "$work/broken.txt" && fail "tessera ran after a failed build"
echo "PASS: run-sample"
