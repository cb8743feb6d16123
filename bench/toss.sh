#!/usr/bin/env bash
# toss.sh -- a whole `tessera TOSS` of generated inbounds against its floor: the bare file
# work the same toss needs, done by bench/toss_floor without and with one sync per TIC.
#
#   W1  1,000 TICs with 256 KiB files     W2  10,000 TICs with 4 KiB files
#
# both for 100 fileechos with 20 links each (bench/gen_toss_inbound.py), BSO outbound through
# BINKLEY.DLL. Each run starts from a fresh copy of the generated node (the inbound's files
# hard-linked, in the page cache, everything synced before the clock starts) and is measured
# for wall time, user+system CPU and peak resident memory (GNU time); the medians of
# TOSS_BENCH_REPS runs (3, but 1 for W2, whose runs take minutes on a disk) are printed with
# the ratios. Then the cost per TIC as DUPELIMIT goes 0, 1024, 16384 with a full base (1,000
# TICs of 4 KiB), and the peak memory of a toss of 1,000 TICs of 4 KiB beside W2's 10,000.
#
# Run by scripts/bench, which sets TESSERA_BUILD to its Release build. TESSERA_BENCH_WORK
# keeps the generated nodes in that folder instead of a temporary one; TOSS_BENCH_ONLY picks
# parts ("W1 W2 dupelimit memory" by default); TOSS_BENCH_SCALE (1) multiplies every count
# of TICs, so that 0.1 gives a quick run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSERA_BUILD:?TESSERA_BUILD names the benchmark build}
floor=$build/bench/toss_floor
for needed in "$floor" "$build/bin/tessera" "$build/bin/CORE.DLL" "$build/bin/plugins/BINKLEY.DLL"; do
  [ -e "$needed" ] || { echo "toss.sh: $needed not built" >&2; exit 1; }
done
reps=${TOSS_BENCH_REPS:-3}
w2_reps=${TOSS_BENCH_REPS:-1}
parts=" ${TOSS_BENCH_ONLY:-W1 W2 dupelimit memory} "
scale=${TOSS_BENCH_SCALE:-1}

work=${TESSERA_BENCH_WORK:-}
if [ -z "$work" ]; then
  work=$(mktemp -d "${TMPDIR:-/tmp}/tbench-XXXXXX")
  trap 'rm -rf "$work"' EXIT
fi
# tessera takes its command words from anywhere in its command line, paths included.
for path in "$work" "$build"; do
  if grep -qiE 'toss|scan|purge|announce|debug' <<<"$path"; then
    echo "toss.sh: $path holds a command word of tessera; choose another folder" >&2
    exit 1
  fi
done
results=$work/bench-results.txt
: >"$results"

# generated <name> <generator arguments...>: the node $work/<name>, made once for these
# arguments.
generated() {
  local name=$1
  shift
  if [ ! -f "$work/$name/FLOOR.LST" ] || [ "$(cat "$work/$name/ARGUMENTS")" != "$*" ]; then
    rm -rf "${work:?}/$name"
    python3 "$root/bench/gen_toss_inbound.py" "$work/$name" "$@" >/dev/null
    echo "$*" >"$work/$name/ARGUMENTS"
  fi
  cp "$build/bin/CORE.DLL" "$work/$name/"
  cp "$build/bin/plugins/BINKLEY.DLL" "$work/$name/plugins/win32/"
}

# fresh <name>: $work/run, a copy of the node whose inbound files are hard links (a run only
# renames and deletes them), with the paths in its configuration and list pointing at it.
fresh() {
  local source=$work/$1 item
  rm -rf "${work:?}/run"
  mkdir "$work/run"
  for item in "$source"/*; do
    if [ "$(basename "$item")" = inbound ]; then cp -al "$item" "$work/run/"; else cp -a "$item" "$work/run/"; fi
  done
  sed -i "s|$source|$work/run|g" "$work/run"/*.cfg "$work/run"/TESSERA.CFG "$work/run/FLOOR.LST"
  sync
}

# measure <workload> <what> <TICs> <command...>: one run in $work/run; a line of $results.
# GNU time, whose own few pages are all a child brings into its peak besides its own.
measure() {
  local workload=$1 what=$2 tics=$3
  shift 3
  (cd "$work/run" && /usr/bin/time -o "$work/time" -f "%e %U %S %M" "$@" >"$work/run/bench-output.txt" 2>&1) ||
    { echo "toss.sh: $workload $what failed: $(tail -5 "$work/run/bench-output.txt")" >&2; exit 1; }
  read -r wall user system rss <"$work/time"
  echo "$workload $what $tics $wall $user $system $rss" >>"$results"
}

toss() { # toss <workload> <TICs>
  TESSERA_LOCK=$work/run/tessera.lock measure "$1" toss "$2" "$build/bin/tessera" "-CONFIG $work/run" TOSS
  grep -q "Total Statistic for" "$work/run/log/tessera.log" || { echo "toss.sh: $1: no toss" >&2; exit 1; }
  [ -z "$(ls "$work/run/inbound")" ] || { echo "toss.sh: $1: the inbound was not emptied" >&2; exit 1; }
  [ "$(ls "$work/run/outtics" | wc -l)" = $(($2 * 19)) ] || { echo "toss.sh: $1: TICs missing" >&2; exit 1; }
  # DUPELIMIT 0 keeps no base file, which every stored file logs.
  local errors
  errors=$(tr -d '\r' <"$work/run/log/tessera.log" | grep '^! ' | grep -v ' Unable write dupebase$' || true)
  [ -z "$errors" ] || { echo "toss.sh: $1: errors logged: $(echo "$errors" | head -5)" >&2; exit 1; }
}

# scaled <TICs>: the count times TOSS_BENCH_SCALE, at least 1.
scaled() { python3 -c "import sys; print(max(1, round($1 * float(sys.argv[1]))))" "$scale"; }

# workload <name> <TICs> <bytes> <runs>: the toss, the floor and the floor with its barrier,
# in turn.
workload() {
  generated "$1" --tics "$2" --size "$3"
  for _ in $(seq "$4"); do
    fresh "$1" && toss "$1" "$2"
    fresh "$1" && measure "$1" floor "$2" "$floor" "$work/run/FLOOR.LST"
    fresh "$1" && measure "$1" floor+sync "$2" "$floor" "$work/run/FLOOR.LST" --sync
  done
}
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg), $(date -u +%F)"
w1=$(scaled 1000) w2=$(scaled 10000)
[[ $parts != *" W1 "* ]] || workload W1 "$w1" 262144 "$reps"
[[ $parts != *" W2 "* ]] || workload W2 "$w2" 4096 "$w2_reps"
if [[ $parts == *" dupelimit "* ]]; then
  tics=$(scaled 1000)
  for limit in 0 1024 16384; do
    generated "D$limit" --tics "$tics" --size 4096 --dupelimit "$limit" --full-base
    for _ in $(seq "$reps"); do fresh "D$limit" && toss "DUPELIMIT=$limit" "$tics"; done
  done
fi
if [[ $parts == *" memory "* ]]; then
  # The inbound of W1's count with W2's files; W2's own runs give the larger one.
  generated M --tics "$w1" --size 4096
  fresh M && toss M "$w1"
  if [[ $parts != *" W2 "* ]]; then
    generated W2 --tics "$w2" --size 4096
    fresh W2 && toss W2 "$w2"
  fi
fi
rm -rf "${work:?}/run"

python3 - "$results" <<'PY'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    workload, what, tics, wall, user, system, rss = line.split()
    runs.setdefault((workload, what), []).append(
        (float(wall), float(user) + float(system), int(rss), int(tics)))
def median(key, i):
    return statistics.median(r[i] for r in runs[key])
print("%-15s %-11s %6s %8s %8s %8s %10s %10s" % ("workload", "run", "TICs", "wall s", "CPU s",
                                                 "peak MB", "wall/TIC", "CPU/TIC"))
for (workload, what), rows in runs.items():
    tics = rows[0][3]
    wall, cpu, rss = (median((workload, what), i) for i in range(3))
    print("%-15s %-11s %6d %8.2f %8.2f %8.1f %7.0f us %7.0f us" % (
        workload, what, tics, wall, cpu, rss / 1024, wall / tics * 1e6, cpu / tics * 1e6))
for workload in ("W1", "W2"):
    if (workload, "toss") not in runs:
        continue
    for floor in ("floor", "floor+sync"):
        if (workload, floor) not in runs:
            continue
        print("%s: toss / %s: wall x%.2f, CPU x%.2f" % (
            workload, floor, median((workload, "toss"), 0) / median((workload, floor), 0),
            median((workload, "toss"), 1) / median((workload, floor), 1)))
if ("M", "toss") in runs and ("W2", "toss") in runs:
    print("peak memory with 4 KiB files: %d TICs %.1f MB, %d TICs %.1f MB" % (
        runs[("M", "toss")][0][3], median(("M", "toss"), 2) / 1024,
        runs[("W2", "toss")][0][3], median(("W2", "toss"), 2) / 1024))
PY
