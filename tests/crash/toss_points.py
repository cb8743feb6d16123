"""toss_points.py -- `tessera TOSS` killed at many points of a run of 200 TICs.

The node 2:5020/999 has the links 2:5020/1 (the uplink, +A, with a new-area group) to
2:5020/6, five fileechos (PASS.THRU passthrough) and a history: eight files tossed by an
earlier run, whose TESSERA.DUP, flow lines and passtrou.dat line are there. The 200 TICs:
mostly good ones, duplicates of the history, wrong passwords and CRCs, an unknown
fileecho from a link without A, and six TICs that make the uplink create NEW.ONE and
NEW.TWO (FORWARD.DAT asks for NEW.ONE).
"""

import collections
import os
import re
import shutil

from node import (Failure, KillPoints, Tessera, choose_kill, crc_text, crlf_lines, names,
                  read_bytes, resolve, write_lines, write_tic)

LINKS = {n: "PW%d" % n for n in range(1, 7)}
AREAS = {
    "SOFT.UTIL": [1, 2, 3, 4],
    "SOFT.GAMES": [2, 3, 5],
    "TEXT.DOCS": [1, 3, 4, 5, 6],
    "PICS.ART": [2, 4, 6],
    "PASS.THRU": [1, 2, 3, 5, 6],
}
NEW_AREAS = ["NEW.ONE", "NEW.TWO"]
HISTORY = 8
# The kinds of TIC among the 200, with their counts.
KINDS = [("good", 168), ("dupe", 8), ("password", 8), ("crc", 6), ("unknown", 4), ("new", 6)]
# Where the kills go: a random delay, or right after the n-th call of a kind (kill_after.so).
KILL_KINDS = ["delay", "delay", ("write", ".hlo"), ("write", ".hlo"), ("write", "toss.jnl"),
              ("rename", ""), ("rename", ""), ("unlink", ""), ("write", ""), ("write", ".tic"),
              ("write", "tessera.dup"), ("write", "passtrou.dat"), ("write", "tessera.cfg"),
              ("rename", "forward.dat"), ("create", ""), ("create", ".bsy"), "hook"]
HOOKS = ["toss_beforetic", "toss_updatescreen", "toss_aftertic"]
# The first points: right after the first flow-file lines (a file's, then its TIC's) and
# right after the first busy flag is created, before it says whose it is.
FIRST_KILLS = ["write 1 .hlo", "write 2 .hlo", "create 1 .bsy"]
FLOW_EXTENSIONS = (".flo", ".hlo", ".clo", ".dlo", ".ilo")


class TossNode:
    """The node's folders and the received TICs it must account for."""

    def __init__(self, home):
        self.home = home
        self.tics = []  # dicts: name, file, area, data, kind

    def path(self, *parts):
        return os.path.join(self.home, *parts)

    def config(self):
        p = self.path
        lines = ["ADDRESS 2:5020/999", "INBOUND " + p("inbound"), "OUTBOUND " + p("outbound"),
                 "NETMAIL " + p("netmail"), "LOG " + p("log"), "LOGCHARS ~", "TEMP " + p("temp"),
                 "FILEECHO " + p("files"), "BADDIR " + p("bad"), "DUPEDIR " + p("dupe"),
                 "ANNOUNCEDIR " + p("announce"), "PLUGINSDIR " + p("plugins"),
                 "TEMPLATEDIR " + p("tpl"), "MAILER_MODE binkley", "DUPECHECK NAME AREA CRC",
                 "NODE 2:5020/1 PW1 +A \"Uplink\""]
        lines += ["NODE 2:5020/%d %s \"Link %d\"" % (n, LINKS[n], n) for n in range(2, 7)]
        lines.append("NEWAREAGROUP 2:5020/1 N $%s 2:5020/999 2:5020/2" % p("files"))
        for area, links in AREAS.items():
            lines += ["FECHOAREA " + area, "PATH " + p("files", area.replace(".", "_").lower()),
                      "DESC \"%s files\"" % area.title()]
            if area == "PASS.THRU":
                lines.append("FLAGS -0")
            lines.append("LINKS " + " ".join("2:5020/%d" % n for n in links))
        write_lines(p("TESSERA.CFG"), lines)

    def tic(self, name, file_name, area, data, sender, seen_by, password=None, crc=None):
        write_tic(self.path("inbound"), name, file_name, area, data, sender, seen_by,
                  password or LINKS[sender].lower(), crc)


def build(bin_dir, home, rng):
    """The node with its history tossed and the 200 TICs in the inbound."""
    node = TossNode(home)
    for folder in ("inbound", "outbound", "netmail", "log", "temp", "files", "bad", "dupe",
                   "announce", "tpl", "plugins/win32"):
        os.makedirs(node.path(folder), exist_ok=True)
    shutil.copy(os.path.join(bin_dir, "CORE.DLL"), home)
    shutil.copy(os.path.join(bin_dir, "plugins", "BINKLEY.DLL"), node.path("plugins", "win32"))
    shutil.copy(os.path.join(bin_dir, "test-plugins", "KILLER.DLL"), node.path("plugins", "win32"))
    node.config()
    write_lines(node.path("COMPRESS.CFG"), [])
    write_lines(node.path("FORWARD.DAT"),
                ["1000 NEW.ONE 2:5020/4.0 ", "1001 OTHER.AREA 2:5020/3.0 "])

    def content():
        return bytes(rng.randrange(256) for _ in range(rng.randint(100, 3000)))

    def subscribed_sender(area):
        return rng.choice(AREAS[area])

    history = []
    for k in range(1, HISTORY + 1):
        area = rng.choice(list(AREAS))
        sender = subscribed_sender(area)
        item = dict(name="H%04d.TIC" % k, file="OLD%04d.ZIP" % k, area=area, data=content())
        node.tic(item["name"], item["file"], area, item["data"], sender, [sender])
        history.append(item)
    run = Tessera(bin_dir, home, os.path.join(home, "..", "tessera.lock")).run("TOSS")
    if run.code != 0 or names(node.path("inbound")):
        raise Failure("the history toss failed (%d): %s" % (run.code, run.console))

    kinds = [kind for kind, count in KINDS for _ in range(count)]
    rng.shuffle(kinds)
    for index, kind in enumerate(kinds, 1):
        name, file_name = "T%04d.TIC" % index, "F%04d.ZIP" % index
        area = rng.choice(list(AREAS))
        data = content()
        sender = subscribed_sender(area)
        password = crc = None
        if kind == "dupe":
            old = history[index % HISTORY]
            area, file_name, data = old["area"], old["file"], old["data"]
            sender = subscribed_sender(area)
        elif kind == "password":
            password = "WRONG"
        elif kind == "crc":
            crc = crc_text(data + b"x")
        elif kind == "unknown":
            area, sender = "NO.SUCH", 3
        elif kind == "new":
            area, sender = NEW_AREAS[index % 2], 1
        others = [n for n in LINKS if n != sender]
        seen_by = [sender] + rng.sample(others, rng.choice([0, 0, 1, 2]))
        if kind == "dupe" and any(t["kind"] == "dupe" and t["file"] == file_name for t in node.tics):
            kind, area, file_name, data = "good", area, "F%04d.ZIP" % index, content()
        node.tic(name, file_name, area, data, sender, seen_by, password, crc)
        node.tics.append(dict(name=name, file=file_name, area=area, data=data, kind=kind))
    return node


# --- What the node holds -------------------------------------------------------------

def flow_files(outbound):
    found = []
    for root, _, files in os.walk(outbound):
        found += [os.path.join(root, f) for f in files if f.lower().endswith(FLOW_EXTENSIONS)]
    return sorted(found)


def complete_tic(data):
    lines = crlf_lines(data, "TIC") if data and data.endswith(b"\r\n") else None
    return bool(lines) and lines[-1].startswith("Pw ")


def check_flows(outbound):
    """Each flow file in `outbound` names each file at most once, and every file it names
    exists (a TIC of ours completely written). Returns {flow file name: its lines}."""
    flows = {}
    for flow in flow_files(outbound):
        lines = crlf_lines(read_bytes(flow), flow)
        seen = set()
        for line in lines:
            if line in seen:
                raise Failure("%s names %s twice:\n%s" % (flow, line, "\n".join(lines)))
            seen.add(line)
            path = line[1:] if line[:1] in "^#-@~!" else line
            data = read_bytes(path)
            if data is None:
                raise Failure("%s names %s, which does not exist" % (flow, path))
            if line.startswith("^") and not complete_tic(data):
                raise Failure("%s names the incomplete TIC %s: %r" % (flow, path, data[-80:]))
        flows[os.path.basename(flow)] = lines
    return flows


def dupe_records(node):
    """(file, area, crc) of every whole record of TESSERA.DUP; a torn last record is
    allowed (the next append overwrites it)."""
    data = read_bytes(node.path("dupe", "TESSERA.DUP")) or b""
    records = []
    for start in range(0, len(data) - 850, 851):
        record = data[start:start + 851]
        name = record[0:255]
        if crc_text(name) != record[843:851].decode("ascii", "replace"):
            raise Failure("TESSERA.DUP record %d has a wrong check value" % (start // 851))
        field = lambda a, b: record[a:b].split(b"\0")[0].decode("cp866")
        records.append((field(0, 255), field(255, 303), record[303:311].decode("cp866")))
    return sorted(records)


def config_blocks(node):
    """The FECHOAREA blocks of TESSERA.CFG by area: each area once, each block whole."""
    lines = crlf_lines(read_bytes(node.path("TESSERA.CFG")), "TESSERA.CFG")
    blocks, current = {}, None
    for line in lines:
        words = line.split()
        if words and words[0].upper() == "FECHOAREA":
            if len(words) < 2 or words[1].upper() in blocks:
                raise Failure("TESSERA.CFG has the block %r twice" % line)
            current = words[1].upper()
            blocks[current] = []
        elif current is not None and words:
            blocks[current].append(line)
    for area, block in blocks.items():
        if not any(l.upper().startswith("PATH") for l in block) or \
                not any(l.upper().startswith("LINKS") for l in block):
            raise Failure("TESSERA.CFG has an incomplete block for %s: %s" % (area, block))
    return blocks


def text_records(node, name, pattern):
    lines = crlf_lines(read_bytes(node.path(name)), name)
    for line in lines:
        if not re.match(pattern, line):
            raise Failure("%s has the line %r" % (name, line))
    if len(set(lines)) != len(lines):
        raise Failure("%s has a line twice: %s" % (name, lines))
    return sorted(lines)


def area_directories(node):
    directories = {}
    for area, block in config_blocks(node).items():
        for line in block:
            if line.upper().startswith("PATH"):
                directories[area] = resolve(line.split(None, 1)[1].strip())
    return directories


def file_places(node, directories):
    """For each file name, the folders that hold it: inbound, bad, dupe or an area."""
    places = {}
    for place, folder in [("inbound", node.path("inbound")), ("bad", node.path("bad")),
                          ("dupe", node.path("dupe"))] + list(directories.items()):
        for name in names(folder):
            places.setdefault(name.upper(), []).append((place, os.path.join(folder, name)))
    return places


def snapshot(node):
    """What a finished toss leaves, as a comparable value; checks the promises that hold
    at every moment on the way."""
    directories = area_directories(node)
    places = file_places(node, directories)
    flows = check_flows(node.path("outbound"))
    for tic in node.tics:
        tic_at = [p for p, _ in places.get(tic["name"], []) if p in ("inbound", "bad", "dupe")]
        file_at = {p: path for p, path in places.get(tic["file"], [])}
        if len(tic_at) > 1:
            raise Failure("%s is in %s at once" % (tic["name"], tic_at))
        if not tic_at:
            if not os.path.exists(node.path("announce", tic["name"])):
                raise Failure("%s is gone, not kept for the announcer" % tic["name"])
            if tic["area"] not in file_at:
                raise Failure("%s is done but %s is not in %s: %s"
                              % (tic["name"], tic["file"], tic["area"], file_at))
        for place, path in file_at.items():
            if place not in ("inbound", "bad", "dupe") and tic["kind"] != "dupe" and \
                    read_bytes(path) != tic["data"]:
                raise Failure("%s in %s is not the file that arrived" % (path, place))
        if tic_at and tic_at[0] in ("bad", "dupe") and tic_at[0] not in file_at:
            raise Failure("%s is in %s without its file %s (%s)"
                          % (tic["name"], tic_at[0], tic["file"], file_at))
        if tic_at == ["inbound"] and not file_at:
            raise Failure("%s waits in the inbound, its file %s is nowhere" % (tic["name"], tic["file"]))
    pass_lines = text_records(node, "passtrou.dat", r"^\S+ \S+$")
    for line in pass_lines:
        area, file_name = line.split()
        if not os.path.exists(os.path.join(directories.get(area, "?"), file_name)):
            raise Failure("passtrou.dat names %s, not in %s" % (file_name, area))
    forward = text_records(node, "FORWARD.DAT", r"^\d+ \S+ \S+ ?.*$")
    blocks = config_blocks(node)
    # The outgoing TICs by what they send, for the comparison with an undisturbed run.
    sent = {}
    for flow, lines in flows.items():
        tics = []
        for line in lines:
            if line.startswith("^"):
                text = read_bytes(line[1:]).decode("cp866")
                tics.append(re.sub(r"\r\nCreated [^\r]*|\r\nPath [^\r]*", "", text))
        sent[flow] = sorted([l for l in lines if not l.startswith("^")]), sorted(tics)
    return {
        "places": {name: sorted(p for p, _ in where) for name, where in places.items()},
        "announce": names(node.path("announce")),
        "sent": sent,
        "passtrou.dat": pass_lines,
        "FORWARD.DAT": forward,
        "blocks": {area: sorted(block) for area, block in blocks.items()},
        "dupes": dupe_records(node),
    }


def outbound_orphans(node, state):
    """Files in the outbound that no flow line names (TICs written and never queued)."""
    named = set()
    for flow in flow_files(node.path("outbound")):
        for line in crlf_lines(read_bytes(flow), flow):
            named.add(line.lstrip("^#-@~!"))
    orphans = []
    for root, _, files in os.walk(node.path("outbound")):
        for f in files:
            path = os.path.join(root, f)
            if not f.lower().endswith(FLOW_EXTENSIONS) and path not in named:
                orphans.append(path)
    return orphans


def check_finished(node, run, expected):
    if run.code != 0:
        raise Failure("the last run ended with %d: %s" % (run.code, run.console[-2000:]))
    for line in run.log_lines("!"):
        if "CORE.DLL" in line or "dupebase" in line or "Unable" in line:
            raise Failure("the last run logged: " + line)
    if not any(l.startswith("Info only: Load ") for l in run.log_lines("I")):
        raise Failure("the last run did not load TESSERA.DUP")
    if names(node.path("inbound")):
        raise Failure("left in the inbound: %s" % names(node.path("inbound")))
    for leftover in ("TOSS.JNL", "BINKLEY.SPL"):
        if os.path.exists(node.path(leftover)):
            raise Failure("%s is left: %r" % (leftover, read_bytes(node.path(leftover))))
    state = snapshot(node)
    orphans = outbound_orphans(node, state)
    if orphans:
        raise Failure("TICs in the outbound that no flow file names: %s" % orphans)
    for key, value in expected.items():
        if state[key] != value:
            raise Failure("%s differs from a run without a kill:\n got  %s\n want %s"
                          % (key, difference(state[key], value), difference(value, state[key])))


def difference(a, b):
    """What `a` has that `b` lacks: the entries of a dict that differ, the items of a list."""
    if isinstance(a, dict) and isinstance(b, dict):
        return {k: difference(v, b.get(k)) for k, v in a.items() if b.get(k) != v}
    if isinstance(a, list) and isinstance(b, list):
        return sorted((collections.Counter(a) - collections.Counter(b)).elements())
    return a


# --- The kill points -------------------------------------------------------------------

def run(bin_dir, work, points, rng):
    kills = KillPoints(bin_dir, work)
    node = build(bin_dir, kills.home, rng)
    kills.keep_as_pristine()

    # The undisturbed run: what every killed one must end with, how long a run takes and
    # which calls it makes.
    baseline = kills.fresh().run("TOSS", trace=kills.trace)
    check_finished(node, baseline, {})
    expected = snapshot(node)
    seconds = baseline.seconds
    stored = sum(1 for t in node.tics if t["kind"] in ("good", "new"))
    print("undisturbed run: %.2f s, %d TICs, %d stored" % (seconds, len(node.tics), stored))

    resumed = killed = 0
    for point in range(points):
        tessera = kills.fresh()
        if point < len(FIRST_KILLS):
            spec = FIRST_KILLS[point]
            kill, what = {"kill_after": spec}, "after " + spec
        else:
            kind = KILL_KINDS[point % len(KILL_KINDS)]
            if kind == "hook":
                hook = rng.choice(HOOKS)
                n = rng.randint(1, stored if hook == "toss_aftertic" else len(node.tics))
                kill, what = {"hook": "%s %d" % (hook, n)}, "at %s %d" % (hook, n)
            else:
                kill, what = choose_kill(rng, [kind], kills.trace, seconds)
        again = rng.uniform(0, seconds) if point % 5 == 4 else None

        def body():
            nonlocal killed, resumed
            killed += tessera.run("TOSS", **kill).killed
            snapshot(node)
            if again is not None:
                tessera.run("TOSS", delay=again)
                snapshot(node)
            last = tessera.run("TOSS")
            resumed += any("Resuming interrupted toss" in l for l in last.log_lines("*"))
            check_finished(node, last, expected)
            return ", the next run too after %.3f s" % again if again is not None else ""

        kills.attempt(point + 1, what, body)
    print("%d kill points, %d runs killed, %d resumed from TOSS.JNL, %d failed"
          % (points, killed, resumed, kills.failed))
    return kills.failed
