# e2e_lib.sh -- shared parts of the script tests (sourced, not run): $here (this folder),
# $work (a fresh folder named after the test, removed after a passed run) and fail.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/$(basename "$0" .sh)-XXXXXX")
cleanup() {
  local status=$?
  [ "$status" = 0 ] && rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "work folder kept: $work"
  exit 1
}
