"""hatch_points.py -- `hatch -MOVE` of ten files killed on the way, then `tessera TOSS`.

The node 2:5020/999 has the fileecho LOCAL.FILES (root link 2:5020/999, sent to 2:5020/2 and
2:5020/3 through BINKLEY.DLL) and ten files src/F01.ZIP .. F10.ZIP, hatched with one mask
and -MOVE. After a kill: every file is still in src/ or in the inbound (a -MOVE never takes
a file away before its TIC is there), and every TIC in the inbound has its file and its
HATCH.DAT line. The toss after it refuses nothing and stores every hatched file once; a hatch
of what is left and another toss then leave every file stored once and sent once to each link
(a source that a killed -MOVE left behind, hatched again, is a duplicate the toss sets aside).
"""

import os
import shutil

from node import Failure, KillPoints, Tessera, crlf_lines, names, read_bytes, write_lines
from toss_points import check_flows

FILES = 10
KILL_KINDS = ["delay", ("rename", ""), ("write", ""), ("write", "hatch.dat"), ("unlink", ""),
              ("rename", ".tic")]


def build(bin_dir, home, rng):
    for folder in ("inbound", "outbound", "log", "files", "bad", "dupe", "announce", "src",
                   "plugins/win32"):
        os.makedirs(os.path.join(home, folder), exist_ok=True)
    shutil.copy(os.path.join(bin_dir, "CORE.DLL"), home)
    shutil.copy(os.path.join(bin_dir, "plugins", "BINKLEY.DLL"), os.path.join(home, "plugins", "win32"))
    p = lambda *parts: os.path.join(home, *parts)
    write_lines(p("TESSERA.CFG"), [
        "ADDRESS 2:5020/999", "INBOUND " + p("inbound"), "OUTBOUND " + p("outbound"),
        "LOG " + p("log"), "LOGCHARS ~", "FILEECHO " + p("files"), "BADDIR " + p("bad"),
        "DUPEDIR " + p("dupe"), "ANNOUNCEDIR " + p("announce"), "PLUGINSDIR " + p("plugins"),
        "MAILER_MODE binkley", "DUPECHECK NAME AREA CRC", "NODE 2:5020/2 PW2 \"Link 2\"",
        "NODE 2:5020/3 PW3 \"Link 3\"", "FECHOAREA LOCAL.FILES", "PATH " + p("files", "local"),
        "LINKS 2:5020/999 2:5020/2 3"])
    write_lines(p("COMPRESS.CFG"), [])
    contents = {}
    for k in range(1, FILES + 1):
        name = "F%02d.ZIP" % k
        contents[name] = bytes(rng.randrange(256) for _ in range(rng.randint(500, 4000)))
        with open(p("src", name), "wb") as out:
            out.write(contents[name])
    return contents


def tic_file(path):
    for line in crlf_lines(read_bytes(path), path):
        if line.startswith("File "):
            return line[5:]
    raise Failure("%s names no file" % path)


def check_after_hatch(home, contents):
    """Nothing taken away before its TIC is there; every TIC has its file and HATCH.DAT line."""
    inbound = os.path.join(home, "inbound")
    hatch_dat = " ".join(crlf_lines(read_bytes(os.path.join(home, "HATCH.DAT")), "HATCH.DAT")).upper()
    for name in names(inbound):
        if not name.upper().endswith(".TIC"):
            continue
        file_name = tic_file(os.path.join(inbound, name))
        if read_bytes(os.path.join(inbound, file_name)) != contents.get(file_name.upper()):
            raise Failure("%s is in the inbound without its whole file %s" % (name, file_name))
        if name.upper() not in hatch_dat:
            raise Failure("%s is in the inbound, HATCH.DAT does not name it" % name)
    for name, data in contents.items():
        if read_bytes(os.path.join(home, "src", name)) != data and \
                read_bytes(os.path.join(inbound, name)) != data:
            raise Failure("%s is neither in src/ nor in the inbound" % name)


def stored(home):
    folder = os.path.join(home, "files", "LOCAL")
    return {name.upper(): read_bytes(os.path.join(folder, name)) for name in names(folder)}


def check_after_toss(home, contents, run, everything):
    if run.code != 0:
        raise Failure("the toss ended with %d: %s" % (run.code, run.console[-1500:]))
    if names(os.path.join(home, "bad")):
        raise Failure("refused: %s" % names(os.path.join(home, "bad")))
    files = stored(home)
    # A hatch killed after a TIC went into the inbound and before -MOVE took its source leaves
    # the source: hatched again, it is a duplicate, set aside (a file and its TIC each).
    dupes = [n for n in names(os.path.join(home, "dupe")) if n != "TESSERA.DUP"]
    again = [n for n in dupes if not n.upper().endswith(".TIC")]
    if any(n.upper() not in files for n in again) or len(dupes) != 2 * len(again):
        raise Failure("duplicates of files never stored: %s" % dupes)
    for name, data in files.items():
        if contents.get(name) != data:
            raise Failure("%s is stored cut or changed" % name)
    for name, data in contents.items():
        if name not in files and read_bytes(os.path.join(home, "src", name)) != data:
            raise Failure("%s is neither stored nor still in src/" % name)
    flows = check_flows(os.path.join(home, "outbound"))
    for flow, lines in flows.items():
        sent = sorted(os.path.basename(l) for l in lines if not l.startswith("^"))
        if sent != sorted(files) or sum(l.startswith("^") for l in lines) != len(files):
            raise Failure("%s sends %s for the stored %s" % (flow, lines, sorted(files)))
    if everything and (sorted(files) != sorted(contents) or len(flows) != 2):
        raise Failure("not every file stored and sent: %s, flows %s" % (sorted(files), sorted(flows)))


def run(bin_dir, work, points, rng):
    kills = KillPoints(bin_dir, work)
    home = kills.home
    contents = build(bin_dir, home, rng)
    kills.keep_as_pristine()
    arguments = ["-F " + os.path.join(home, "src", "*.ZIP"), "-A LOCAL.FILES", "-MOVE"]

    def hatch():
        return Tessera(bin_dir, home, os.path.join(work, "tessera.lock"), program="hatch",
                       log_name="HATCH.LOG")

    tessera = kills.fresh()
    baseline = hatch().run(arguments, trace=kills.trace)
    if baseline.code != 0:
        raise Failure("the undisturbed hatch ended with %d: %s" % (baseline.code, baseline.console))
    seconds = baseline.seconds
    check_after_toss(home, contents, tessera.run("TOSS"), True)
    print("undisturbed hatch: %.2f s, %d files" % (seconds, FILES))

    def body(tessera, kill):
        first = hatch().run(arguments, **kill)
        check_after_hatch(home, contents)
        check_after_toss(home, contents, tessera.run("TOSS"), False)
        again = hatch().run(arguments)
        if again.code not in (0, 4):  # 4: nothing left to hatch
            raise Failure("the second hatch ended with %d: %s" % (again.code, again.console))
        check_after_toss(home, contents, tessera.run("TOSS"), True)
        return first.killed, ""

    killed = kills.run_points(points, rng, KILL_KINDS, seconds, body)
    print("%d kill points, %d hatches killed, %d failed" % (points, killed, kills.failed))
    return kills.failed
