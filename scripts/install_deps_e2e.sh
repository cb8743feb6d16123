#!/usr/bin/env bash
# install_deps_e2e.sh -- scripts/install-deps against fake dpkg-query, dpkg, apt-get, sudo
# and id: nothing is done when all is installed, only the missing packages of the chosen
# set are installed (as root, or through sudo), i386 is added for a missing :i386 package,
# and without root or sudo it stops with a message.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
script="$here/install-deps"
list="$here/packages"

# The packages of the list in the given sets, in the list's order.
packages_of() {
  local sets=" $* "
  sed 's/#.*//' "$list" | while read -r package set; do
    [ -n "$package" ] && [[ $sets == *" $set "* ]] && echo "$package"
  done | tr '\n' ' ' | sed 's/ $//'
}

fake=$work/fake
mkdir -p "$fake"
cat >"$fake/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
package=${!#}
[[ " $FAKE_INSTALLED " == *" $package "* ]] && { printf 'ii '; exit 0; }
echo "dpkg-query: no packages found matching $package" >&2
exit 1
FAKE
cat >"$fake/dpkg" <<'FAKE'
#!/usr/bin/env bash
[ "$1" = --print-foreign-architectures ] && { [ -n "$FAKE_FOREIGN" ] && echo "$FAKE_FOREIGN"; exit 0; }
echo "${FAKE_VIA_SUDO:+sudo }dpkg $*" >>"$FAKE_CALLS"
FAKE
cat >"$fake/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "${FAKE_VIA_SUDO:+sudo }${DEBIAN_FRONTEND:+$DEBIAN_FRONTEND }apt-get $*" >>"$FAKE_CALLS"
FAKE
cat >"$fake/sudo" <<'FAKE'
#!/usr/bin/env bash
FAKE_VIA_SUDO=1 exec "$@"
FAKE
cat >"$fake/id" <<'FAKE'
#!/usr/bin/env bash
echo "$FAKE_UID"
FAKE
chmod +x "$fake"/*
# A PATH of the fakes and the few real tools the script needs, without sudo.
bare=$work/bare
mkdir -p "$bare"
for tool in bash env dirname grep cat; do ln -s "$(command -v "$tool")" "$bare/$tool"; done
for tool in dpkg-query dpkg apt-get id; do ln -s "$fake/$tool" "$bare/$tool"; done

# run_case <name> <set> <uid> <foreign architectures> <installed...>: runs the script,
# leaving its output in $work/<name>.out and the fakes' calls in $work/<name>.calls.
run_case() {
  local name=$1 set=$2 uid=$3 foreign=$4
  shift 4
  : >"$work/$name.calls"
  DEBIAN_FRONTEND='' FAKE_INSTALLED="$*" FAKE_UID=$uid FAKE_FOREIGN=$foreign FAKE_CALLS="$work/$name.calls" \
    PATH="${CASE_PATH:-$fake:$PATH}" bash "$script" "$set" >"$work/$name.out" 2>&1
  echo $? >"$work/$name.status"
}

expect_case() { # expect_case <name> <status> <calls, one a line>
  local name=$1 status=$2 calls=$3
  [ "$(cat "$work/$name.status")" = "$status" ] ||
    fail "$name: exit code $(cat "$work/$name.status"), not $status: $(cat "$work/$name.out")"
  [ "$(cat "$work/$name.calls")" = "$calls" ] ||
    fail "$name: the calls were
$(cat "$work/$name.calls")
not
$calls"
}

build=$(packages_of build)
test=$(packages_of build test windows)
all=$(packages_of build test windows dev)
[[ " $build " == *" cmake "* && " $test " == *" jamnntpd:i386 "* && " $all " == *" clang "* ]] ||
  fail "the list reads wrong: build '$build', test '$test', all '$all'"

# shellcheck disable=SC2086 # the package lists are word lists
{
  run_case all-there test 1000 "" $test
  expect_case all-there 0 ""
  [ -s "$work/all-there.out" ] && fail "all-there said: $(cat "$work/all-there.out")"

  run_case cmake-missing build 0 "" ${build/cmake/}
  expect_case cmake-missing 0 "apt-get update -qq
noninteractive apt-get install -y -qq --no-install-recommends cmake"
  grep -q "Installing the missing Debian packages: cmake" "$work/cmake-missing.out" ||
    fail "cmake-missing said: $(cat "$work/cmake-missing.out")"

  # The test set only (the Windows toolchain with it): the dev packages are not asked for,
  # and i386 comes first.
  installed=${test/crashmail/}
  run_case peers-missing test 1000 "" ${installed/jamnntpd:i386/}
  expect_case peers-missing 0 "sudo dpkg --add-architecture i386
sudo apt-get update -qq
sudo noninteractive apt-get install -y -qq --no-install-recommends crashmail jamnntpd:i386"

  run_case i386-known test 0 i386 ${test/jamnntpd:i386/}
  expect_case i386-known 0 "apt-get update -qq
noninteractive apt-get install -y -qq --no-install-recommends jamnntpd:i386"

  run_case nothing-there all 0 ""
  expect_case nothing-there 0 "dpkg --add-architecture i386
apt-get update -qq
noninteractive apt-get install -y -qq --no-install-recommends $all"

  CASE_PATH=$bare run_case no-sudo build 1000 "" ${build/g++ /}
  expect_case no-sudo 1 ""
  for said in "missing: g++" "run this as root, or install sudo"; do
    grep -qF "$said" "$work/no-sudo.out" || fail "no-sudo said: $(cat "$work/no-sudo.out")"
  done

  run_case unknown-set everything 0 ""
  expect_case unknown-set 2 ""
}
echo "PASS: install-deps"
