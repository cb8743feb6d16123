#!/usr/bin/env bash
# new_fileechos.sh -- times one tessera TOSS that creates 1,000 new fileechos on the generated
# node of 10,000 fileechos (bench/gen_large_node.py), next to a run that tosses 1,000 TICs
# into those fileechos once they exist and a run with an empty inbound (start-up and the
# configuration alone). The difference of the first two is what creating the fileechos costs.
#
# Run by scripts/bench, which sets TESSERA_BUILD to its Release build. TESSERA_BENCH_WORK
# keeps the node in that folder instead of a temporary one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${TESSERA_BUILD:?TESSERA_BUILD names the benchmark build}" && pwd)  # the runs change folder
[ -x "$build/bin/tessera" ] || { echo "new_fileechos.sh: $build/bin/tessera not built" >&2; exit 1; }
work=${TESSERA_BENCH_WORK:-}
if [ -z "$work" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
node=$work/new_fileechos
rm -rf "$node"
python3 "$root/bench/gen_large_node.py" "$node" --scale 1 >/dev/null
cp "$build/bin/CORE.DLL" "$root/examples/node/TESSERA.LNG" "$node/"
export TESSERA_LOCK=$node/tessera.lock

# 1,000 TICs from the uplink 2:5000/1 (password PW00000) for NEW.AREA.0000 .. NEW.AREA.0999,
# each with a small file named after its run ($1).
tics() {
  python3 - "$node/inbound" "$1" <<'PY'
import sys, zlib
inbound, run = sys.argv[1], sys.argv[2]
for i in range(1000):
    name = "%s%04d" % (run, i)
    data = ("file %d of run %s\r\n" % (i, run)).encode()
    open("%s/%s.TXT" % (inbound, name), "wb").write(data)
    lines = ["Area NEW.AREA.%04d" % i, "Areadesc New area %d" % i, "Origin 2:5000/1",
             "From 2:5000/1", "File %s.TXT" % name, "Size %d" % len(data),
             "Crc %08X" % zlib.crc32(data), "Desc A file", "Pw PW00000"]
    open("%s/%s.TIC" % (inbound, name), "w", newline="\r\n").write("\n".join(lines) + "\n")
PY
}
# Wall time of one tessera TOSS on the node, and the processor time it used: "12.34 s (CPU 1.23 s)".
toss() {
  (cd "$node" && /usr/bin/time -f "%e %U %S" -o "$work/time" "$build/bin/tessera" "-CONFIG $node" TOSS \
    >/dev/null)
  awk '{ printf "%.2f s (CPU %.2f s)", $1, $2 + $3 }' "$work/time"
}
# The wall seconds of such a text.
seconds() { echo "${1%% *}"; }

tics A
created=$(toss)
count=$(grep -c "Create new fecho: NEW.AREA" "$node/log/tessera.log" || true)
tics B
into=$(toss)
empty=$(toss)
echo "1,000 TICs creating 1,000 fileechos ($count created): $created"
echo "1,000 TICs into those fileechos (the configuration read from the text once more): $into"
echo "an empty inbound (start-up, configuration from the index): $empty"
echo "creation alone, the difference: $(awk -v a="$(seconds "$created")" -v b="$(seconds "$into")" \
  'BEGIN { printf "%.2f", a - b }') s of wall time for 1,000 fileechos"
