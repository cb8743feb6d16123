#!/usr/bin/env bash
# install_e2e.sh -- `cmake --install` of the build in $TESSERA_BUILD_DIR into a fresh prefix:
# the programs, CORE.DLL, the plug-ins and the three manual pages, each page rendered by
# man(1) without a warning.
set -uo pipefail
build=${TESSERA_BUILD_DIR:?TESSERA_BUILD_DIR names the build folder}
source "$(dirname "$0")/e2e_lib.sh"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.txt" 2>&1 ||
  fail "cmake --install failed: $(cat "$work/install.txt")"
for file in bin/tessera bin/hatch lib/tessera/CORE.DLL lib/tessera/plugins/BINKLEY.DLL \
  lib/tessera/plugins/VELLUM.DLL share/man/man1/tessera.1 share/man/man1/hatch.1 \
  share/man/man5/tessera.cfg.5; do
  [ -f "$prefix/$file" ] || fail "$file not installed: $(cd "$prefix" && find . -type f)"
done
command -v man >/dev/null || { echo "PASS: installed (man(1) missing: pages not rendered)"; exit 0; }
for page in man1/tessera.1 man1/hatch.1 man5/tessera.cfg.5; do
  warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/$page" 2>&1 >"$work/page.txt")
  [ -z "$warnings" ] || fail "$page renders with warnings: $warnings"
  grep -q "SEE ALSO" "$work/page.txt" || fail "$page does not render: $(cat "$work/page.txt")"
done
echo "PASS: installed with the manual pages"
