#!/usr/bin/env bash
# jamnntpd_e2e.sh -- a JAM echomail base written through VELLUM.DLL is read back article by
# article through the real jamnntpd by a small NNTP client; an article the client posts
# through jamnntpd is then read through the plug-in (jamnntpd runs in a private network
# namespace, see nntp_session).
# Usage: jamnntpd_e2e.sh <vellum_host>; the host loads $TESSERA_BIN_DIR/plugins/VELLUM.DLL.
set -uo pipefail
host=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/e2e_lib.sh"
jamnntpd=$(require jamnntpd "jamnntpd:i386") || exit $?

# Three articles, the second one killed again: the base keeps numbers 1 to 3 with a gap.
base="$work/jam/test.echo"
printf 'First article\nwith two lines\n\n\x01CHRS: CP866 2\nCyrillic \xa0\xa1\xa2\n' >"$work/one.txt"
printf 'Second\n' >"$work/two.txt"
printf 'Third one\n--- other tear line\n * Origin: Elsewhere (2:5020/1)\n' >"$work/three.txt"
for n in one two three; do
  run_host "$work/post-$n.txt" post "$base" EJ Tessera 2:5020/1 All "" "Subject $n" "PVT LOC" "$work/$n.txt"
  expect_line "$work/post-$n.txt" "posted 0"
done
run_host "$work/kill.txt" kill "$base" EJ 2

mkdir -p "$work/nntp"
# An article that jamnntpd itself writes into the base, for our reader.
printf 'From: Test User <test@example.org>\nNewsgroups: TEST.ECHO\nSubject: Posted through NNTP\n\nWritten by jamnntpd\n\nEnd\n' \
  >"$work/nntp/article.txt"
nntp_session "$jamnntpd" TEST.ECHO "$base" "$work/nntp/article.txt"

articles="$work/articles.txt"
expect_line "$articles" "posted 240"
expect_line "$articles" "group 4 1 4"
expect_line "$articles" "article 1 220"
expect_line "$articles" "article 3 220"
expect_line "$articles" "article 4 220"
grep -qx 'article 2 220' "$articles" && fail "the killed article 2 is still served"
grep -q '^article 2 ' "$articles" || fail "article 2 was not asked for"
sed -n '/^article 1 /,/^article 2 /p' "$articles" >"$work/one-read.txt"
sed -n '/^article 3 /,/^article 4 /p' "$articles" >"$work/three-read.txt"
expect_line "$work/one-read.txt" "  Subject: Subject one"
expect_line "$work/one-read.txt" "  X-JAM-From: Tessera <2:5020/1>"
expect_line "$work/one-read.txt" "  X-JAM-To: All"
grep -q '^  X-JAM-MSGID: 2:5020/1 ' "$work/one-read.txt" || fail "article 1 has no MSGID"
grep -q '^  X-JAM-Attributes: .*Local' "$work/one-read.txt" || fail "article 1 is not local"
for text in "First article" "with two lines" "" "Cyrillic "$'\xa0\xa1\xa2' "--- Tessera" \
            " * Origin: Tessera (2:5020/1)"; do
  grep -qxF -- "  $text" "$work/one-read.txt" || fail "article 1 lacks the line \"$text\": $(cat "$work/one-read.txt")"
done
expect_line "$work/three-read.txt" "  Subject: Subject three"
expect_line "$work/three-read.txt" "  Third one"
expect_line "$work/three-read.txt" "  --- other tear line"
expect_line "$work/three-read.txt" "   * Origin: Elsewhere (2:5020/1)"
grep -qF -- "--- Tessera" "$work/three-read.txt" && fail "article 3 got a second tear line"

# The article jamnntpd wrote, read through the plug-in: the scan finds 1, 3 and 4.
run_host "$work/read.txt" read "$base" EJ 2
[ "$(grep '^message ' "$work/read.txt" | tr '\n' ' ')" = "message 1 message 3 message 4 " ] ||
  fail "the scan should find messages 1, 3 and 4: $(cat "$work/read.txt")"
sed -n '/^message 4$/,$p' "$work/read.txt" >"$work/four.txt"
expect_line "$work/four.txt" "from_name: Test User"
expect_line "$work/four.txt" "from_address: 2:5020/1.0"
expect_line "$work/four.txt" "to_name: All"
expect_line "$work/four.txt" "subject: Posted through NNTP"
expect_line "$work/four.txt" "attributes: LOC"
grep -q '^body: ^AMSGID: 2:5020/1 ' "$work/four.txt" || fail "no MSGID line: $(cat "$work/four.txt")"
grep -q '^body: ^APID: JamNNTPd' "$work/four.txt" || fail "no PID line: $(cat "$work/four.txt")"
grep '^body: ' "$work/four.txt" | grep -v '^body: ^A' | head -3 >"$work/four-text.txt"
printf 'body: Written by jamnntpd\nbody: \nbody: End\n' | diff -u - "$work/four-text.txt" ||
  fail "the text of message 4 differs"
echo "PASS: jamnntpd read every article"
