#!/usr/bin/env python3
"""gen_toss_inbound.py -- writes a hub node with a full inbound for the toss benchmark.

The node has 100 fileechos with 20 links each, drawn from 100 links, and a BSO outbound
that BINKLEY.DLL writes (hold flavour, one flow file per link). The inbound holds --tics
TICs, each with a file of --size bytes from one of its fileecho's links, so that a toss
sends every file to the 19 others. With --full-base, TESSERA.DUP starts with DUPELIMIT
records of other files (the base is full, none of them matches). The output is
deterministic.

    gen_toss_inbound.py OUTDIR --tics 1000 --size 262144 [--dupelimit 16384] [--full-base]

OUTDIR receives TESSERA.CFG with its includes and TESSERA.LNG (absolute directories), the
directories the configuration names, the inbound, and FLOOR.LST: the same work as a list
for bench/toss_floor (its lines are described there). CORE.DLL and the plug-in are the
caller's to copy (bench/toss.sh does).
"""

import argparse
import os
import random
import shutil
import zlib

from gen_large_node import write_lines

FILEECHOS = 100
LINKS = 100
LINKS_PER_FILEECHO = 20
MAIN_ZONE, OWN_NET, OWN_NODE = 2, 5020, 1
LINK_NET = 5000
DUPE_RECORD = 851


def link_address(index):
    return (MAIN_ZONE, LINK_NET + index // 50, index % 50 + 1)


def printed(address):
    return "%d:%d/%d" % address


def flow_file(out, address):
    """The hold-flavour flow file BINKLEY.DLL keeps for a node of the main zone."""
    return os.path.join(out, "outbound", "%04x%04x.hlo" % (address[1], address[2]))


def configuration(out, dupelimit):
    d = lambda name: os.path.join(out, name)
    return [
        "; TESSERA.CFG of a generated hub for the toss benchmark",
        "ADDRESS %d:%d/%d" % (MAIN_ZONE, OWN_NET, OWN_NODE),
        "LOG " + d("log"),
        "LOGCHARS ~",
        "INBOUND " + d("inbound"),
        "OUTBOUND " + d("outbound"),
        "OUTTICS " + d("outtics"),
        "BADDIR " + d("bad"),
        "DUPEDIR " + d("dupe"),
        "TEMP " + d("temp"),
        "FILEECHO " + d("files"),
        "ANNOUNCEDIR " + d("announce"),
        "PLUGINSDIR " + d("plugins"),
        "TEMPLATEDIR " + d("template"),
        "MAILER_MODE binkley",
        "DUPECHECK NAME AREA CRC",
        "DUPELIMIT %d" % dupelimit,
        "DEFAULTNODEFLAGS +L1+S10+W10",
        "DEFAULTNODEGROUPS A",
        "INCLUDE " + d("links.cfg"),
        "INCLUDE " + d("areas.cfg"),
    ]


def link_password(index):
    return "PW%05d" % index


def area_name(index):
    return "BENCH.AREA%03d" % index


def full_base(count):
    """DUPELIMIT records of files no TIC of the inbound names, oldest first."""
    records = []
    for i in range(count):
        name = ("OLD%07d.ZIP" % i).encode()
        name_field = name.ljust(255, b"\0")
        records.append(name_field + area_name(i % FILEECHOS).encode().ljust(48, b"\0")
                       + b"%08X" % zlib.crc32(name)
                       + printed(link_address(i % LINKS)).encode().ljust(255, b"\0")
                       + bytes(255) + b"01 Dec 26  00:00:00".ljust(22, b"\0")
                       + b"%08X" % zlib.crc32(name_field))
    data = b"".join(records)
    assert len(data) == count * DUPE_RECORD
    return data


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("outdir")
    parser.add_argument("--tics", type=int, required=True)
    parser.add_argument("--size", type=int, required=True, help="bytes of each file")
    parser.add_argument("--dupelimit", type=int, default=16384)
    parser.add_argument("--full-base", action="store_true")
    args = parser.parse_args()
    out = os.path.abspath(args.outdir)
    rng = random.Random(20261221)
    for sub in ("log", "inbound", "outbound", "outtics", "bad", "dupe", "temp", "files",
                "announce", "plugins/win32", "template"):
        os.makedirs(os.path.join(out, sub), exist_ok=True)
    here = os.path.dirname(os.path.abspath(__file__))
    shutil.copy(os.path.join(here, "..", "examples", "node", "TESSERA.LNG"), out)
    open(os.path.join(out, "COMPRESS.CFG"), "w").close()

    areas = [rng.sample(range(LINKS), LINKS_PER_FILEECHO) for _ in range(FILEECHOS)]
    write_lines(os.path.join(out, "TESSERA.CFG"), configuration(out, args.dupelimit))
    write_lines(os.path.join(out, "links.cfg"),
                ['NODE %s %s %%A "Sysop %d"' % (printed(link_address(i)), link_password(i), i)
                 for i in range(LINKS)])
    area_lines = []
    for a, links in enumerate(areas):
        directory = os.path.join(out, "files", "area%03d" % a)
        os.makedirs(directory, exist_ok=True)
        area_lines += ["FECHOAREA " + area_name(a), 'DESC "Files of area %d"' % a,
                       "PATH " + directory, "GROUP A",
                       "LINKS " + " ".join(printed(link_address(i)) for i in links)]
    write_lines(os.path.join(out, "areas.cfg"), area_lines)
    if args.full_base:
        with open(os.path.join(out, "dupe", "TESSERA.DUP"), "wb") as f:
            f.write(full_base(args.dupelimit))

    floor = ["inbound " + os.path.join(out, "inbound"),
             "announce " + os.path.join(out, "announce"),
             "outtics " + os.path.join(out, "outtics"),
             "dupebase " + os.path.join(out, "dupe", "TESSERA.DUP"),
             "own %d:%d/%d" % (MAIN_ZONE, OWN_NET, OWN_NODE)]
    floor += ["link %d %s %s %s" % (i, printed(link_address(i)), link_password(i),
                                    flow_file(out, link_address(i))) for i in range(LINKS)]
    floor += ["area %d %s %s %s" % (a, area_name(a), os.path.join(out, "files", "area%03d" % a),
                                    ",".join(map(str, links))) for a, links in enumerate(areas)]
    inbound = os.path.join(out, "inbound")
    for t in range(args.tics):
        a = t % FILEECHOS
        sender = areas[a][rng.randrange(LINKS_PER_FILEECHO)]
        name = "F%07d.ZIP" % t
        data = rng.randbytes(args.size)
        with open(os.path.join(inbound, name.lower()), "wb") as f:
            f.write(data)
        crc = "%08X" % zlib.crc32(data)
        tic = "b%07d.tic" % t
        write_lines(os.path.join(inbound, tic), [
            "Area " + area_name(a), "Origin " + printed(link_address(sender)),
            "From " + printed(link_address(sender)), "File " + name, "Size %d" % args.size,
            "Desc Generated file number %d" % t, "Crc " + crc,
            "Path %s 1766275200 Sun Dec 21 00:00:00 2025 UTC+0300" % printed(link_address(sender)),
            "Seenby " + printed(link_address(sender)), "Pw " + link_password(sender)])
        floor.append("tic %s %s %d %d %s" % (tic, name.lower(), a, sender, crc))
    write_lines(os.path.join(out, "FLOOR.LST"), floor)
    print("%s: %d TICs of %d bytes, %d fileechos with %d links, DUPELIMIT %d%s"
          % (out, args.tics, args.size, FILEECHOS, LINKS_PER_FILEECHO, args.dupelimit,
             ", full base" if args.full_base else ""))


if __name__ == "__main__":
    main()
