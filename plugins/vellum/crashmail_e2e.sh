#!/usr/bin/env bash
# crashmail_e2e.sh -- VELLUM.DLL against the real crashmail on a *.MSG netmail directory.
#   read: netmail written by crashwrite and tossed by `crashmail TOSSDIR` is read back
#         through the plug-in: names, addresses (zone and point from the kludges),
#         subject, attributes and body lines.
#   scan: netmail posted through the plug-in with LOC set and SNT clear is exported by
#         `crashmail SCAN` into a packet in its outbound.
# Usage: crashmail_e2e.sh <vellum_host> read|scan; the host loads $TESSERA_BIN_DIR/plugins/VELLUM.DLL.
set -uo pipefail
host=$1
mode=$2
source "$(dirname "$0")/e2e_lib.sh"
crashmail=$(require crashmail crashmail) || exit $?
crashwrite=$(require crashwrite crashmail) || exit $?

mkdir -p "$work"/{pkt,netmail}
crashmail_prefs "$work/netmail"

case $mode in
read)
  printf 'Hello robot\n%%LIST\n\n+FILES\n---\nafter the tear line\n' >"$work/request.txt"
  printf 'Second message\n' >"$work/second.txt"
  timeout 30 "$crashwrite" DIR "$work/pkt" FROMNAME "John Doe" FROMADDR 2:5020/99.3 \
    TONAME "Tessera" TOADDR 2:5020/1 SUBJECT "secret" TEXT "$work/request.txt" >/dev/null ||
    fail "crashwrite failed"
  sleep 1  # crashwrite names packets after the clock
  timeout 30 "$crashwrite" DIR "$work/pkt" FROMNAME "Jane Roe" FROMADDR 1:451/30 \
    TONAME "SysOp" TOADDR 2:5020/1 SUBJECT "hello" TEXT "$work/second.txt" >/dev/null ||
    fail "crashwrite failed"
  run_crashmail "$crashmail" TOSSDIR "$work/pkt" NOSECURITY
  ls "$work"/netmail/*.msg >/dev/null 2>&1 || fail "crashmail imported nothing"

  run_host "$work/read.txt" read "$work/netmail" NF 2
  [ "$(grep -c '^message ' "$work/read.txt")" = 2 ] || fail "two messages expected: $(cat "$work/read.txt")"
  # The first message as crashmail stored it.
  sed -n '1,/^end$/p' "$work/read.txt" >"$work/first.txt"
  expect_line "$work/first.txt" "from_name: John Doe"
  expect_line "$work/first.txt" "from_address: 2:5020/99.3"
  expect_line "$work/first.txt" "to_name: Tessera"
  expect_line "$work/first.txt" "to_address: 2:5020/1.0"
  expect_line "$work/first.txt" "subject: secret"
  # crashmail marks tossed netmail private and sent (attribute word 0x0009).
  expect_line "$work/first.txt" "attributes: PVT SNT"
  expect_line "$work/first.txt" "body: ^AFMPT 3"
  expect_line "$work/first.txt" "body: ^AINTL 2:5020/1 2:5020/99"
  grep -q '^body: ^AMSGID: 2:5020/99.3 ' "$work/first.txt" || fail "no MSGID line in $(cat "$work/first.txt")"
  # The text lines in order, the empty one included.
  printf 'body: Hello robot\nbody: %%LIST\nbody: \nbody: +FILES\nbody: ---\nbody: after the tear line\n' \
    >"$work/expected-text.txt"
  grep '^body: ' "$work/first.txt" | grep -v '^body: ^A' | diff -u "$work/expected-text.txt" - ||
    fail "body lines differ"
  sed -n '/^end$/,$p' "$work/read.txt" >"$work/second-read.txt"
  expect_line "$work/second-read.txt" "from_name: Jane Roe"
  expect_line "$work/second-read.txt" "from_address: 1:451/30.0"
  expect_line "$work/second-read.txt" "to_name: SysOp"
  expect_line "$work/second-read.txt" "subject: hello"
  expect_line "$work/second-read.txt" "body: Second message"
  ;;
scan)
  printf 'Answer line\n\nSecond line\n' >"$work/reply.txt"
  run_host "$work/post.txt" post "$work/netmail" NF Tessera 2:5020/1 "John Doe" 2:5020/2.0 \
    "Answer on your request ..." "PVT LOC" "$work/reply.txt"
  expect_line "$work/post.txt" "posted 0"
  [ -f "$work/netmail/2.msg" ] || fail "the post is not 2.msg: $(ls "$work/netmail")"
  run_crashmail "$crashmail" SCAN
  packets=$(find "$work/outbound" -name '*.out' -type f)
  [ -n "$packets" ] || fail "crashmail SCAN left no netmail packet in the outbound: $(find "$work/outbound") $(cat "$work/crashmail-run.txt")"
  for text in "Answer on your request ..." "Answer line" "Second line" $'\x01INTL 2:5020/2 2:5020/1' $'\x01MSGID: 2:5020/1 '; do
    grep -qaF -- "$text" $packets || fail "the packet lacks \"$text\""
  done
  # crashmail marked our message sent, so it was the one exported.
  run_host "$work/after.txt" read "$work/netmail" NF 2
  expect_line "$work/after.txt" "attributes: PVT SNT LOC"
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac
echo "PASS: crashmail $mode"
