# e2e_lib.sh -- shared parts of the VELLUM.DLL end-to-end tests (sourced, not run).
# Sets $work (a fresh folder, removed after a passed run unless VELLUM_E2E_KEEP=1) and
# offers require, fail, run_host and expect_line.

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
