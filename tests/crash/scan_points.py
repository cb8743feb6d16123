"""scan_points.py -- `tessera SCAN` killed while its requests rewrite the configuration.

The node 2:5020/1 carries 300 fileechos in three include files and has the links 2:5020/2
to 2:5020/6 and the uplink 2:5020/7 (FIDO.*). Its netmail area (*.MSG, VELLUM.DLL) holds
eight requests: %ALL from three links, -* from one of them, single subscriptions and
unsubscriptions, %PAUSE and %RESUME, and a request the uplink gets forwarded (FORWARD.DAT).
Every %ALL and -* rewrites all three include files.

After a kill: TESSERA.CFG and every include file are whole (each line ended, every
fileecho there once with its whole block), FORWARD.DAT parses. After the last run: the
files hold what a run without a kill leaves, every request has left the area, and every
requester has its reply.
"""

import os
import re
import shutil
import subprocess

from node import Failure, KillPoints, crlf_lines, read_bytes, write_lines

LINKS = {n: "PW%d" % n for n in range(2, 7)}
AREA_FILES = 3
AREAS_PER_FILE = 100
KILL_KINDS = ["delay", ("rename", ""), ("rename", ".cfg"), ("write", ""), ("write", ".msg"),
              ("unlink", "")]
# The requests: from, body lines.
REQUESTS = [
    (2, ["%ALL"]),
    (3, ["%ALL"]),
    (4, ["+AREA0005", "+AREA0150", "+AREA0299", "+FIDO.NEWS"]),
    (2, ["-AREA0010", "-AREA0110", "-AREA0210"]),
    (5, ["%ALL", "%PAUSE"]),
    (3, ["-*"]),
    (5, ["%RESUME", "-AREA0001"]),
    (6, ["%ALL"]),
]


def area_name(n):
    return "AREA%04d" % n


def build(bin_dir, root, home):
    for folder in ("netmail", "log", "temp", "template", "plugins/win32"):
        os.makedirs(os.path.join(home, folder), exist_ok=True)
    shutil.copy(os.path.join(bin_dir, "CORE.DLL"), home)
    shutil.copy(os.path.join(bin_dir, "plugins", "VELLUM.DLL"), os.path.join(home, "plugins", "win32"))
    for template in ("AREAFIX", "AVAIL", "HELP", "LIST"):
        shutil.copy(os.path.join(root, "examples", "node", "template", template + ".TPL"),
                    os.path.join(home, "template"))
    p = lambda *parts: os.path.join(home, *parts)
    lines = ["ADDRESS 2:5020/1", "NETMAIL " + p("netmail"), "LOG " + p("log"), "LOGCHARS ~",
             "TEMP " + p("temp"), "PLUGINSDIR " + p("plugins"), "TEMPLATEDIR " + p("template")]
    lines += ["NODE 2:5020/%d %s %%A +O3 \"Link %d\"" % (n, pw, n) for n, pw in LINKS.items()]
    lines += ["NODE 2:5020/7 UPPASS %A \"Uplink\"",
              "UPLINK 2:5020/7 ALLFIX FIDO.* @%s" % p("uplink.lst")]
    lines += ["INCLUDE " + p("areas%d.cfg" % k) for k in range(1, AREA_FILES + 1)]
    write_lines(p("TESSERA.CFG"), lines)
    write_lines(p("uplink.lst"), ["FIDO.NEWS News of the network"])
    write_lines(p("COMPRESS.CFG"), [])
    for k in range(AREA_FILES):
        block = []
        for n in range(k * AREAS_PER_FILE, (k + 1) * AREAS_PER_FILE):
            block += ["FECHOAREA " + area_name(n), "DESC \"Area number %d\"" % n, "GROUP A",
                      "LINKS 2:5020/7" + (" 2:5020/%d" % (2 + n % 5) if n % 3 == 0 else "")]
        write_lines(p("areas%d.cfg" % (k + 1)), block)
    host = os.path.join(bin_dir, "vellum_host")
    for index, (link, body) in enumerate(REQUESTS):
        text = p("temp", "request%d.txt" % index)
        with open(text, "w") as out:
            out.write("\n".join(body) + "\n")
        subprocess.run([host, "post", p("netmail"), "NF", "Link %d" % link, "2:5020/%d" % link,
                        "Tessera", "2:5020/1", LINKS[link], "PVT", text], check=True,
                       stdout=subprocess.DEVNULL, env=dict(os.environ, TESSERA=home))
        os.remove(text)


def config_state(home):
    """Each configuration file whole: its lines, and every fileecho once with its block."""
    files = {"TESSERA.CFG": crlf_lines(read_bytes(os.path.join(home, "TESSERA.CFG")), "TESSERA.CFG")}
    areas = {}
    for k in range(1, AREA_FILES + 1):
        name = "areas%d.cfg" % k
        lines = crlf_lines(read_bytes(os.path.join(home, name)), name)
        files[name] = lines
        current = None
        for line in lines:
            words = line.split()
            if words and words[0].upper() == "FECHOAREA":
                current = words[1].upper()
                if current in areas:
                    raise Failure("%s has %s a second time" % (name, current))
                areas[current] = [name]
            elif current is not None:
                areas[current].append(words[0].upper() if words else "")
    wanted = {area_name(n) for n in range(AREA_FILES * AREAS_PER_FILE)}
    if set(areas) != wanted:
        raise Failure("fileechos missing: %s, not wanted: %s"
                      % (sorted(wanted - set(areas))[:10], sorted(set(areas) - wanted)[:10]))
    for area, block in areas.items():
        if "DESC" not in block or "GROUP" not in block:
            raise Failure("the block of %s in %s is not whole: %s" % (area, block[0], block))
    forward = crlf_lines(read_bytes(os.path.join(home, "FORWARD.DAT")), "FORWARD.DAT")
    for line in forward:
        if not re.match(r"^\d+ \S+ \d+:\d+/\d+\.\d+ ?\S*$", line):
            raise Failure("FORWARD.DAT has the line %r" % line)
    # The time of a forward request is the moment of the run that made it.
    files["FORWARD.DAT"] = sorted(line.split(" ", 1)[1] for line in forward)
    return files


def messages(bin_dir, home):
    """(from name, to name, subject) of every message of the netmail area."""
    out = subprocess.run([os.path.join(bin_dir, "vellum_host"), "read", os.path.join(home, "netmail"),
                          "NF", "2"], capture_output=True, text=True, errors="replace",
                         env=dict(os.environ, TESSERA=home))
    found, current = [], {}
    for line in out.stdout.splitlines():
        key, _, value = line.partition(": ")
        if key in ("from_name", "to_name", "subject"):
            current[key] = value
        elif line == "end":
            found.append((current.get("from_name"), current.get("to_name"), current.get("subject")))
            current = {}
    return found


def check_finished(bin_dir, home, run, expected):
    if run.code != 0:
        raise Failure("the last run ended with %d: %s" % (run.code, run.console[-2000:]))
    for line in run.log_lines("!"):
        if "CORE.DLL" in line or "Unable" in line:
            raise Failure("the last run logged: " + line)
    state = config_state(home)
    for name, lines in expected.items():
        if state[name] != lines:
            raise Failure("%s differs from a run without a kill: %s"
                          % (name, [l for l in state[name] if l not in lines][:5] or
                             [l for l in lines if l not in state[name]][:5]))
    mail = messages(bin_dir, home)
    left = [m for m in mail if m[1] == "Tessera"]
    if left:
        raise Failure("requests left in the netmail area: %s" % left)
    for link in {link for link, _ in REQUESTS}:
        if not any(m[1] == "Link %d" % link for m in mail):
            raise Failure("no reply to Link %d: %s" % (link, mail))
    return len(mail)


def run(bin_dir, work, points, rng):
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    kills = KillPoints(bin_dir, work)
    home = kills.home
    build(bin_dir, root, home)
    kills.keep_as_pristine()

    baseline = kills.fresh().run("SCAN", trace=kills.trace)
    expected = config_state(home)
    replies = check_finished(bin_dir, home, baseline, expected)
    seconds = baseline.seconds
    print("undisturbed run: %.2f s, %d requests, %d messages left" % (seconds, len(REQUESTS), replies))

    def body(tessera, kill):
        first = tessera.run("SCAN", **kill)
        config_state(home)
        left = check_finished(bin_dir, home, tessera.run("SCAN"), expected)
        return first.killed, " (%d replies more)" % (left - replies) if left != replies else ""

    killed = kills.run_points(points, rng, KILL_KINDS, seconds, body)
    print("%d kill points, %d runs killed, %d failed" % (points, killed, kills.failed))
    return kills.failed
