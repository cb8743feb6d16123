#!/usr/bin/env bash
# run_sample_e2e.sh -- scripts/run-sample as a newcomer runs it, with a fake cmake that
# talks a lot and "builds" by linking $TESSERA_BIN_DIR into the build folder, and a fake
# dpkg-query that finds every package installed. Checked: the build's output stays in its
# log (shown when the build fails), the sample node lives in <build>/sample-node and is made
# anew on every run, no temporary folder is left behind, and without arguments PURGE runs
# and the summary says what it found, where the log is and the exit code.
set -uo pipefail
[ -x "${TESSERA_BIN_DIR:-}/tessera" ] || { echo "SKIPPED: no tessera in TESSERA_BIN_DIR"; exit 77; }
source "$(dirname "$0")/e2e_lib.sh"
script="$here/run-sample"

fake=$work/fake
mkdir -p "$fake" "$work/tmp"
cat >"$fake/cmake" <<'FAKE'
#!/usr/bin/env bash
for i in $(seq 100); do echo "[ $i%] Building CXX object noise$i.o"; done
[ "$1" = --build ] || exit 0
[ -n "${FAKE_BUILD_ERROR:-}" ] && { echo "noise.cc:1:1: error: $FAKE_BUILD_ERROR"; exit 2; }
ln -sfn "$TESSERA_BIN_DIR" "$2/bin"
FAKE
cat >"$fake/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
printf 'ii '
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
[ "$(wc -l <"$work/first.txt")" -le 30 ] || fail "too long for a first look: $(cat "$work/first.txt")"
expect_in "$work/first.txt" "Running: tessera PURGE"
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

# The next run starts from a fresh copy, and passes its command words on.
touch "$node/left-over"
run "$work/toss.txt" TOSS
[ "$(cat "$work/toss.txt.status")" = 0 ] || fail "run-sample TOSS failed: $(cat "$work/toss.txt")"
[ -e "$node/left-over" ] && fail "the sample node was not made anew"
expect_in "$work/toss.txt" "Running: tessera TOSS"
grep -q "Purging started." "$node/log/tessera.log" && fail "TOSS alone ran PURGE"
[ "$(find "$build" -maxdepth 1 -type d | wc -l)" = 2 ] || fail "more than one node: $(ls "$build")"

# A failed build shows its log and runs nothing.
FAKE_BUILD_ERROR="expected ';'" run "$work/broken.txt"
[ "$(cat "$work/broken.txt.status")" != 0 ] || fail "a failed build ended run-sample with 0"
expect_in "$work/broken.txt" "noise.cc:1:1: error: expected ';'"
expect_in "$work/broken.txt" "its whole output is in $build/run-sample-build.log"
grep -q "Running:" "$work/broken.txt" && fail "tessera ran after a failed build"
echo "PASS: run-sample"
