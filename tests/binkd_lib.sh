# binkd_lib.sh -- tessera nodes on one machine that the real binkd connects over 127.0.0.1
# (sourced by the binkd tests, not run). It sources scripts/e2e_lib.sh ($work, fail) and
# gives: $bin (tessera, hatch, CORE.DLL and plugins/BINKLEY.DLL from $TESSERA_BIN_DIR),
# $root, $binkd, free_port, tessera_node, binkd_config, start_binkd_server, binkd_poll,
# tessera_in, expect_line. A test without binkd is skipped (exit 77). The binkd processes a
# test started are stopped at its end; a failure shows every node's binkd and program logs.
# The work folder must never hold a command word of tessera: set e2e_name before sourcing
# when the test's own name has one.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=${TESSERA_BIN_DIR:?TESSERA_BIN_DIR names the bin folder of the build}
binkd=$(command -v binkd || ls /usr/sbin/binkd 2>/dev/null || true)
if [ -z "$binkd" ]; then
  echo "SKIPPED: binkd is not installed (Debian package binkd)"
  exit 77
fi
source "$root/scripts/e2e_lib.sh"

binkd_pids=()
# Only the binkd processes this test started, by their PIDs; 5 s to go, then SIGKILL.
stop_binkd() {
  local pid
  for pid in "${binkd_pids[@]}"; do
    kill "$pid" 2>/dev/null || continue
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  binkd_pids=()
}
e2e_at_exit+=(stop_binkd)
e2e_logs+=("$work/node*/binkd.log" "$work/node*/log/*")

expect_line() { # expect_line <file> <line without its CR LF>
  grep -qxF -- "$2"$'\r' "$1" || fail "$1 lacks the line \"$2\"; it holds:
$(cat -A "$1")"
}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])' ||
    fail "no free port"
}

# tessera_node <dir> <address> <NODE lines> <LINKS of TEST.FILES> [more configuration lines]:
# a node with absolute directories, CORE.DLL, BINKLEY.DLL and no archivers; the outbound is
# binkd's. The fileecho TEST.FILES is in files/test.
tessera_node() {
  local node=$1 address=$2 nodes=$3 links=$4
  shift 4
  mkdir -p "$node"/{inbound,outbound,files,bad,dupe,log,temp,announce,plugins/win32,template}
  cp "$bin/CORE.DLL" "$root/examples/node/TESSERA.LNG" "$node/"
  cp "$bin/plugins/BINKLEY.DLL" "$node/plugins/win32/"
  : >"$node/COMPRESS.CFG"
  printf '%s\r\n' "ADDRESS $address" "INBOUND $node/inbound" "OUTBOUND $node/outbound" \
    "BADDIR $node/bad" "DUPEDIR $node/dupe" "LOG $node/log" "LOGCHARS ~" "TEMP $node/temp" \
    "FILEECHO $node/files" "ANNOUNCEDIR $node/announce" "PLUGINSDIR $node/plugins" \
    "TEMPLATEDIR $node/template" "MAILER_MODE binkley" "DUPECHECK NAME AREA CRC" "$nodes" "$@" \
    "FECHOAREA TEST.FILES" "PATH $node/files/test" "LINKS $links" >"$node/TESSERA.CFG"
}
# binkd_config <dir> <address> <node line> [server lines...]
binkd_config() {
  local node=$1 address=$2 peer=$3
  shift 3
  printf '%s\n' "domain fidonet $node/outbound 2" "address $address@fidonet" "sysname \"$address\"" \
    "sysop \"Sysop\"" "location \"Test\"" "nodeinfo TCP,BINKP" "log $node/binkd.log" "loglevel 6" \
    "inbound $node/inbound" "inbound-nonsecure $node/inbound" "temp-inbound $node/temp" \
    "$peer" "$@" >"$node/binkd.cfg"
}
# tessera_in <node dir> <program> <arguments...>: runs tessera or hatch in the node folder
# with its home as -CONFIG; its console goes to <program>.txt there. Fails on a non-zero exit.
tessera_in() {
  local node=$1 program=$2
  shift 2
  (cd "$node" && TESSERA_LOCK="$work/tessera.lock" timeout 60 "$bin/$program" "-CONFIG $node" \
    "$@" >"$node/$program.txt" 2>&1 </dev/null) ||
    fail "$program $* in $node failed: $(cat "$node/$program.txt")"
}
# start_binkd_server <dir> <port>: the node's binkd answers calls on 127.0.0.1:<port>.
start_binkd_server() {
  "$binkd" -s "$1/binkd.cfg" >"$1/stdout" 2>&1 &
  binkd_pids+=($!)
  timeout 30 bash -c "until ss -ltn | grep -q ':$2 '; do sleep 0.1; done" ||
    fail "binkd server does not listen on $2: $(cat "$1/stdout")"
}
# binkd_poll <dir> <address>: the node's binkd calls <address> once and ends (the flow files
# are hold flavour: -P makes it call, -p ends it after).
binkd_poll() {
  timeout 60 "$binkd" -p -P "$2@fidonet" "$1/binkd.cfg" >"$1/stdout" 2>&1 ||
    fail "binkd poll of $2 failed: $(cat "$1/stdout")"
}
