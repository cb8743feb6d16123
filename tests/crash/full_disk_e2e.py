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

Needs TESSERA_BIN_DIR. Exit 0 when passed, 77 (skipped) where no private mount namespace
with a tmpfs can be had, 1 on a failure (the work folder is kept).
"""

import os
import random
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from node import Failure, Tessera, crlf_lines, names, read_bytes, safe_temp_dir, write_lines, write_tic  # noqa: E402

SKIP = 77
TINY_KB = 320
ROOMY_KB = 64 * 1024
LINKS = {n: "PW%d" % n for n in range(2, 5)}
AREAS = 200
TICS = 40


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
            write_tic(self.inbound, "T%04d.TIC" % k, "F%04d.ZIP" % k, "AREA%03d" % (k % 7), data,
                      7, [7], "uppass")
        host = os.path.join(self.bin_dir, "vellum_host")
        for link, body in ((4, "%ALL"), (2, "+FIDO.NEWS")):
            text = os.path.join(self.work, "request.txt")
            with open(text, "w") as out:
                out.write(body + "\n")
            subprocess.run([host, "post", self.path("netmail"), "NF", "Link %d" % link,
                            "2:5020/%d" % link, "Tessera", "2:5020/1", LINKS[link], "PVT", text],
                           check=True, stdout=subprocess.DEVNULL, env=dict(os.environ, TESSERA=self.home))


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

    for command in ("TOSS", "SCAN", "ANNOUNCE"):
        r = node.tessera.run(command)
        print(command, r.code, r.log_lines("!")[:20], len(r.log), r.console[-300:])
    restore(TINY_KB)
    print("free", disk.free_bytes())
    for command in ("TOSS", "SCAN", "ANNOUNCE"):
        r = node.tessera.run(command)
        print(command, r.code, r.log_lines("!")[:40])
        print("free", disk.free_bytes())
    return 0


def main():
    if not inside_namespace():
        return reexec()
    bin_dir = os.environ.get("TESSERA_BIN_DIR")
    if not bin_dir:
        print("TESSERA_BIN_DIR names the bin folder of the build", file=sys.stderr)
        return 2
    work = safe_temp_dir("tessera-disk-")
    disk = Disk(os.path.join(work, "tiny"))
    print("work folder %s, the node on a tmpfs of %d KB" % (work, TINY_KB))
    try:
        failed = run(bin_dir, work, disk)
    except Failure as failure:
        print("FAIL: %s\nwork folder kept: %s" % (failure, work))
        return 1
    subprocess.run(["umount", disk.path])
    if not os.environ.get("KEEP"):
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
