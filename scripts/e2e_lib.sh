# e2e_lib.sh -- shared parts of the script tests (sourced, not run): $here (this folder),
# $work (a fresh folder named after the test, or $e2e_name when set before sourcing, removed
# after a passed run unless E2E_KEEP is set) and fail. A test adds the commands to run at
# its end, passed or failed, to e2e_at_exit (stopping the servers it started), and the
# globs of the files fail shows to e2e_logs.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/${e2e_name:-$(basename "$0" .sh)}-XXXXXX")
e2e_at_exit=()
e2e_logs=()
cleanup() {
  local status=$?
  for command in "${e2e_at_exit[@]}"; do "$command"; done
  [ "$status" = 0 ] && [ -z "${E2E_KEEP:-}" ] && rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  local pattern log
  for pattern in "${e2e_logs[@]}"; do
    for log in $pattern; do
      [ -f "$log" ] && { echo "--- $log"; cat "$log"; }
    done
  done
  echo "work folder kept: $work"
  exit 1
}
