#!/usr/bin/env python3
"""full_disk_e2e.py -- TOSS, SCAN and ANNOUNCE on a node whose directories sit on a full disk.

The node's home (with TESSERA.CFG, its include file and FORWARD.DAT), fileechos, outbound,
announce, bad and duplicate directories and its netmail area are on a tmpfs of a few
hundred kilobytes, mounted in a private mount namespace (the script runs itself again
under `unshare -m`, or `unshare -rm` for a user that is not root); the inbound, the log,
the plug-ins and the templates are on the ordinary disk. 40 TICs bring more than the disk
holds, two requests to the robot (%ALL on 200 fileechos, and a forward) and an ANNOUNCE
of the files already tossed wait as well.

1. With the disk full to the last kilobyte a run stops at once with 251 and its message.
2. With a little room each command runs until the disk is full: it ends with 0, every
   failure is logged with its reason, no received file, request or announcement is lost
   and every file is whole (the configuration parses, each fileecho there once).
3. With the space freed the same commands run again and the node then holds what it
   would have held had the disk never been full.

Needs TESSERA_BIN_DIR. Exit 0 when passed, 77 (skipped, with the reason) where no private
mount namespace with a tmpfs can be had, 1 on a failure (the work folder is kept, the
tmpfs's files in tiny-kept).
"""

import os
import random
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from node import (Failure, Tessera, crlf_lines, read_bytes, resolve, safe_temp_dir,  # noqa: E402
                  write_lines, write_tic)
from toss_points import check_flows, difference  # noqa: E402

SKIP = 77
TINY_KB = 320
ROOMY_KB = 64 * 1024
LINKS = {n: "PW%d" % n for n in range(2, 5)}
AREAS = 200
TICS = 40
COMMANDS = ("TOSS", "SCAN", "ANNOUNCE")
FILLER_KB = 40  # kept from the toss, for the commands after it


def inside_namespace():
    return os.environ.get("TESSERA_FULL_DISK_INSIDE") == "1"


def reexec():
    """Runs this script again in a private mount namespace; 77 when none can be had."""
    unshare = shutil.which("unshare")
    if unshare is None:
        print("SKIPPED: unshare (util-linux) is not installed")
        return SKIP
    namespace = [unshare, "-m"] if os.geteuid() == 0 else [unshare, "-rm"]
    probe = subprocess.run(namespace + ["sh", "-c", "mount -t tmpfs -o size=64k tmpfs /mnt 2>&1 ||"
                                        " mount -t tmpfs -o size=64k tmpfs /tmp"],
                           capture_output=True, text=True)
    if probe.returncode != 0:
        print("SKIPPED: no private mount namespace with a tmpfs here (%s): %s"
              % (" ".join(namespace), (probe.stderr or probe.stdout).strip()))
        return SKIP
    env = dict(os.environ, TESSERA_FULL_DISK_INSIDE="1")
    return subprocess.run(namespace + [sys.executable, os.path.abspath(__file__)] + sys.argv[1:],
                          env=env).returncode


class Disk:
    """The tmpfs at `path`: its size, and a filler file that leaves a chosen room."""

    def __init__(self, path):
        self.path = path
        self.filler = os.path.join(path, "FILLER")
        os.makedirs(path, exist_ok=True)
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%dk" % ROOMY_KB, "tmpfs", path], check=True)

    def resize(self, kilobytes):
        subprocess.run(["mount", "-o", "remount,size=%dk" % kilobytes, self.path], check=True)

    def free_bytes(self):
        stat = os.statvfs(self.path)
        return stat.f_bavail * stat.f_frsize

    def leave(self, kilobytes):
        """Fills the disk so that `kilobytes` stay free."""
        with open(self.filler, "ab") as out:
            room = self.free_bytes() - kilobytes * 1024
            while room > 0:
                chunk = min(room, 1 << 16)
                try:
                    out.write(b"\0" * chunk)
                    out.flush()
                except OSError:
                    break
                room = self.free_bytes() - kilobytes * 1024

    def reserve(self, kilobytes):
        """A filler of `kilobytes`."""
        with open(self.filler, "wb") as out:
            out.write(b"\0" * (kilobytes * 1024))

    def release(self, kilobytes):
        """Gives `kilobytes` of the filler back to the disk."""
        size = os.path.getsize(self.filler) if os.path.exists(self.filler) else 0
        os.truncate(self.filler, max(size - kilobytes * 1024, 0))

    def empty(self):
        if os.path.exists(self.filler):
            os.remove(self.filler)


class FullDiskNode:
    """The node: its folders on the tmpfs (`tiny`) or the ordinary disk (`work`)."""

    def __init__(self, bin_dir, work, tiny):
        self.bin_dir, self.work, self.tiny = bin_dir, work, tiny
        self.home = os.path.join(tiny, "node")
        self.inbound = os.path.join(work, "inbound")
        self.tessera = Tessera(bin_dir, self.home, os.path.join(work, "tessera.lock"),
                               os.path.join(work, "log"))
        self.tics = []  # dicts: name, file, area, data
        self.announced = False  # the TICs kept for the announcer are gone

    def folder(self, name):
        return self.inbound if name == "inbound" else self.path(name)

    def path(self, *parts):
        return os.path.join(self.home, *parts)

    def build(self, root):
        for folder in ("files", "outbound", "announce", "bad", "dupe", "netmail", "temp", "jam"):
            os.makedirs(self.path(folder), exist_ok=True)
        for folder in ("inbound", "log", "template", "plugins/win32"):
            os.makedirs(os.path.join(self.work, folder), exist_ok=True)
        # CORE.DLL is larger than the whole tmpfs: the home holds a link to it.
        os.symlink(os.path.join(self.bin_dir, "CORE.DLL"), self.path("CORE.DLL"))
        for plugin in ("BINKLEY.DLL", "VELLUM.DLL"):
            shutil.copy(os.path.join(self.bin_dir, "plugins", plugin),
                        os.path.join(self.work, "plugins", "win32"))
        for template in ("AREAFIX", "AVAIL", "HELP", "LIST", "ANNOUNCE"):
            shutil.copy(os.path.join(root, "examples", "node", "template", template + ".TPL"),
                        os.path.join(self.work, "template"))
        w = lambda *parts: os.path.join(self.work, *parts)
        lines = ["ADDRESS 2:5020/1", "INBOUND " + self.inbound, "OUTBOUND " + self.path("outbound"),
                 "NETMAIL " + self.path("netmail"), "LOG " + w("log"), "LOGCHARS ~",
                 "TEMP " + self.path("temp"), "FILEECHO " + self.path("files"),
                 "BADDIR " + self.path("bad"), "DUPEDIR " + self.path("dupe"),
                 "ANNOUNCEDIR " + self.path("announce"), "PLUGINSDIR " + w("plugins"),
                 "TEMPLATEDIR " + w("template"), "MAILER_MODE binkley", "DUPECHECK NAME AREA CRC",
                 "ANNOUNCE J%s 2:5020/1 A" % self.path("jam", "files")]
        lines += ["NODE 2:5020/%d %s %%A +O3 \"Link %d\"" % (n, pw, n) for n, pw in LINKS.items()]
        lines += ["NODE 2:5020/7 UPPASS %A \"Uplink\"",
                  "UPLINK 2:5020/7 ALLFIX FIDO.* @" + self.path("uplink.lst"),
                  "INCLUDE " + self.path("areas.cfg")]
        write_lines(self.path("TESSERA.CFG"), lines)
        write_lines(self.path("COMPRESS.CFG"), [])
        write_lines(self.path("uplink.lst"), ["FIDO.NEWS News of the network"])
        areas = []
        for n in range(AREAS):
            areas += ["FECHOAREA AREA%03d" % n, "PATH " + self.path("files", "area%03d" % n),
                      "DESC \"Area number %d\"" % n, "GROUP A", "LINKS 2:5020/7 2:5020/2 3"]
        write_lines(self.path("areas.cfg"), areas)
        rng = random.Random(17)
        for k in range(1, TICS + 1):
            data = bytes(rng.randrange(256) for _ in range(rng.randint(6000, 12000)))
            tic = dict(name="T%04d.TIC" % k, file="F%04d.ZIP" % k, area="AREA%03d" % (k % 7),
                       data=data)
            write_tic(self.inbound, tic["name"], tic["file"], tic["area"], data, 7, [7], "uppass")
            self.tics.append(tic)
        host = os.path.join(self.bin_dir, "vellum_host")
        for link, body in ((4, "%ALL"), (2, "+FIDO.NEWS")):
            text = os.path.join(self.work, "request.txt")
            with open(text, "w") as out:
                out.write(body + "\n")
            subprocess.run([host, "post", self.path("netmail"), "NF", "Link %d" % link,
                            "2:5020/%d" % link, "Tessera", "2:5020/1", LINKS[link], "PVT", text],
                           check=True, stdout=subprocess.DEVNULL, env=dict(os.environ, TESSERA=self.home))


# The failure lines of a run that must name their reason, and those that say what was
# done about a failure named in an earlier line.
FAILURE = re.compile(r"Unable|Error|Cannot|cannot|not changed")
REASONS = ("No space left on device", "Too small free space", "The toss stops for lack of room")
FOLLOWS_A_REASON = ("Error copying files! Size mismatch!", "Somewhere error in copying files",
                    "Cannot post message. Error #", "Unable open tic file for updating",
                    "Announcement to ", "Error writing dupebase!", "Unable create tic file")


def check_reasons(run, command):
    """Every failure line of `run` names its reason or follows closely on a line that does."""
    since_reason = 99  # "!" lines since the last one with a reason
    for line in run.log_lines("!"):
        since_reason += 1
        if any(reason in line for reason in REASONS):
            since_reason = 0
        elif FAILURE.search(line) and not (since_reason <= 3 and line.startswith(FOLLOWS_A_REASON)):
            raise Failure("%s logged a failure without its reason: %s" % (command, line))


def toss_state(node):
    """Where each TIC and its file are; a received file lost or cut is a failure."""
    state = {}
    for tic in node.tics:
        tic_at = [p for p in ("inbound", "bad", "dupe")
                  if os.path.exists(os.path.join(node.folder(p), tic["name"]))]
        file_at = [p for p in ("inbound", "bad", "dupe")
                   if read_bytes(os.path.join(node.folder(p), tic["file"])) == tic["data"]]
        stored = read_bytes(resolve(node.path("files", tic["area"].lower(), tic["file"])))
        if stored is not None and stored != tic["data"]:
            raise Failure("%s is stored cut or changed (%d bytes)" % (tic["file"], len(stored)))
        if len(tic_at) > 1:
            raise Failure("%s is in %s at once" % (tic["name"], tic_at))
        if tic_at and tic_at[0] not in file_at and not (tic_at == ["inbound"] and stored):
            raise Failure("%s is in the %s, its file is not" % (tic["name"], tic_at[0]))
        if not tic_at and stored is None:
            raise Failure("%s is gone and its file is not stored" % tic["name"])
        if not tic_at and not os.path.exists(node.path("announce", tic["name"])) and \
                not node.announced:
            raise Failure("%s is gone, not kept for the announcer" % tic["name"])
        state[tic["name"]] = tic_at[0] if tic_at else "stored"
    return state


def config_whole(node):
    """TESSERA.CFG and areas.cfg whole, every fileecho there once; FORWARD.DAT parses."""
    crlf_lines(read_bytes(node.path("TESSERA.CFG")), "TESSERA.CFG")
    areas = [l.split()[1] for l in crlf_lines(read_bytes(node.path("areas.cfg")), "areas.cfg")
             if l.upper().startswith("FECHOAREA")]
    if sorted(areas) != ["AREA%03d" % n for n in range(AREAS)]:
        raise Failure("areas.cfg lost fileechos: %d of %d there" % (len(set(areas)), AREAS))
    forward = crlf_lines(read_bytes(node.path("FORWARD.DAT")), "FORWARD.DAT")
    for line in forward:
        if not re.match(r"^\d+ \S+ \d+:\d+/\d+\.\d+ ?\S*$", line):
            raise Failure("FORWARD.DAT has the line %r" % line)
    return read_bytes(node.path("areas.cfg")), sorted(l.split(" ", 1)[1] for l in forward)


def messages(node, base, kind):
    """(from name, to name, subject, body) of every message of a message base."""
    out = subprocess.run([os.path.join(node.bin_dir, "vellum_host"), "read", base, kind, "2"],
                         capture_output=True, text=True, errors="replace",
                         env=dict(os.environ, TESSERA=node.home))
    found, current = [], {"body": ""}
    for line in out.stdout.splitlines():
        key, _, value = line.partition(": ")
        if key in ("from_name", "to_name", "subject"):
            current[key] = value
        elif key == "body":
            current["body"] += value + "\n"
        elif line == "end":
            found.append(current)
            current = {"body": ""}
    return found


def finished_state(node):
    """What the three commands leave once they could do all their work."""
    flows = sorted("%s %s" % (name, "a TIC" if line.startswith("^") else os.path.basename(line))
                   for name, lines in check_flows(node.path("outbound")).items() for line in lines)
    netmail = messages(node, node.path("netmail"), "NF")
    left = [m["subject"] for m in netmail if m.get("to_name") == "Tessera"]
    replies = sorted({m.get("to_name") for m in netmail if m.get("from_name") == "Tessera"})
    announced = "".join(m["body"] for m in messages(node, node.path("jam", "files"), "EJ"))
    files = sorted(t["file"] for t in node.tics if t["file"] in announced)
    return {"tics": toss_state(node), "flows": flows, "config": config_whole(node),
            "requests left": left, "replies to": replies, "announced": files}


def run(bin_dir, work, disk):
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    node = FullDiskNode(bin_dir, work, disk.path)
    node.build(root)
    pristine = os.path.join(work, "pristine")
    shutil.copytree(disk.path, os.path.join(pristine, "tiny"), symlinks=True)
    shutil.copytree(node.inbound, os.path.join(pristine, "inbound"))

    def restore(kilobytes):
        disk.resize(ROOMY_KB)
        shutil.rmtree(node.home)
        shutil.copytree(os.path.join(pristine, "tiny", "node"), node.home, symlinks=True)
        shutil.rmtree(node.inbound)
        shutil.copytree(os.path.join(pristine, "inbound"), node.inbound)
        disk.resize(kilobytes)

    def run_all(expect_code, check, room=None):
        for command in COMMANDS:
            if room:
                room[command]()
            run = node.tessera.run(command)
            if run.code != expect_code:
                raise Failure("%s ended with %d, not %d: %s" % (command, run.code, expect_code,
                                                                run.console[-1500:]))
            node.announced = node.announced or command == "ANNOUNCE"
            check(run, command)

    # A disk that never fills: what the node must hold in the end.
    run_all(0, lambda run, command: None)
    expected = finished_state(node)
    if set(expected["tics"].values()) != {"stored"} or len(expected["announced"]) != TICS:
        raise Failure("the run on a roomy disk did not do all its work: %s" % expected)

    # Full to the last kilobyte: each command stops at once with 251.
    restore(TINY_KB)
    node.announced = False
    disk.leave(0)
    for command in COMMANDS:
        run = node.tessera.run(command)
        if run.code != 251 or "Error! Too small free space for work: 0 Kb" not in run.log_lines("!"):
            raise Failure("%s on a full disk ended with %d: %s" % (command, run.code, run.log_lines("!")))
    if toss_state(node) != {t["name"]: "inbound" for t in node.tics}:
        raise Failure("a stop for a full disk touched the inbound")
    disk.empty()
    disk.reserve(FILLER_KB)

    # Room for some of the work: each command goes as far as it can, loses nothing and says why.
    def partly(run, command):
        check_reasons(run, command)
        full = [l for l in run.log_lines("!") if "No space left on device" in l]
        print("%s on the full disk: %d failure(s) for lack of room, the first: %s"
              % (command, len(full), full[0] if full else "none"))
        if not full:
            raise Failure("%s did not meet the full disk" % command)
        toss_state(node)
        check_flows(node.path("outbound"))
        config_whole(node)
    # The toss fills the disk; SCAN gets 12 KB back (areas.cfg is some 22 KB); ANNOUNCE one
    # page, less than a new JAM base needs.
    run_all(0, partly, {"TOSS": lambda: None, "SCAN": lambda: disk.release(12),
                        "ANNOUNCE": lambda: disk.leave(4)})
    done = sum(state == "stored" for state in toss_state(node).values())
    print("on the full disk: %d of %d TICs stored, %d KB free" % (done, TICS, disk.free_bytes() // 1024))
    if done == TICS:
        raise Failure("the disk never filled")

    # Space freed: the same commands finish the work.
    disk.resize(ROOMY_KB)
    run_all(0, lambda run, command: check_reasons(run, command))
    final = finished_state(node)
    for key, value in expected.items():
        if final[key] != value:
            raise Failure("after the space was freed %s differs from a roomy run:\n got  %s\n want %s"
                          % (key, difference(final[key], value), difference(value, final[key])))
    print("after the space was freed: all %d TICs stored, sent and announced, the requests done"
          % TICS)


def main():
    if not inside_namespace():
        return reexec()
    bin_dir = os.environ.get("TESSERA_BIN_DIR")
    if not bin_dir:
        print("TESSERA_BIN_DIR names the bin folder of the build", file=sys.stderr)
        return 2
    work = safe_temp_dir("tessera-disk-")
    disk = Disk(os.path.join(work, "tiny"))
    print("work folder %s, the node on a tmpfs of %d KB" % (work, TINY_KB), flush=True)
    try:
        run(bin_dir, work, disk)
    except Failure as failure:
        # The tmpfs goes with the namespace: its files are kept beside the others.
        shutil.copytree(disk.path, os.path.join(work, "tiny-kept"), symlinks=True)
        print("FAIL: %s\nwork folder kept: %s" % (failure, work))
        return 1
    finally:
        subprocess.run(["umount", disk.path])
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
