#!/usr/bin/env python3
"""gen_announce_node.py -- a node whose announce directory holds the TICs of many tossed files.

The node has 100 fileechos (groups A and B) with one stored file per TIC, a TIC per file in
ANNOUNCEDIR (three long-description lines each), the sample node's ANNOUNCE.TPL and two
announce definitions: a JAM echo area for group A and *.MSG netmail for every group. The
output is deterministic.

    gen_announce_node.py OUTDIR --tics 10000 --template ANNOUNCE.TPL
"""

import argparse
import os
import shutil

FILEECHOS = 100


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--tics", type=int, default=10000)
    parser.add_argument("--template", required=True)
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    d = lambda *parts: os.path.join(out, *parts)
    for sub in ("inbound", "outbound", "netmail", "log", "announce", "jam", "template",
                "plugins/win32"):
        os.makedirs(d(sub), exist_ok=True)
    shutil.copy(args.template, d("template", "ANNOUNCE.TPL"))
    config = [
        "ADDRESS 2:5020/1",
        "INBOUND " + d("inbound"),
        "OUTBOUND " + d("outbound"),
        "NETMAIL " + d("netmail"),
        "LOG " + d("log"),
        "LOGCHARS +!*",
        "PLUGINSDIR " + d("plugins"),
        "ANNOUNCEDIR " + d("announce"),
        "TEMPLATEDIR " + d("template"),
        "ANNOUNCESORT AREA",
        "ANNOUNCE J" + d("jam", "files") + " 2:5020/1 A",
        "ANNOUNCE F" + d("netmail") + " 2:5020/1 * 2:5020/2",
    ]
    for n in range(FILEECHOS):
        area = "BENCH.AREA%03d" % n
        os.makedirs(d("files", area.lower()), exist_ok=True)
        config += ["FECHOAREA " + area, 'DESC "Benchmark area %d"' % n,
                   "PATH " + d("files", area.lower()), "GROUP " + "AB"[n % 2]]
    with open(d("TESSERA.CFG"), "w", newline="\r\n") as f:
        f.write("\n".join(config) + "\n")
    for i in range(args.tics):
        area = "BENCH.AREA%03d" % (i % FILEECHOS)
        name = "F%07d.ZIP" % i
        with open(d("files", area.lower(), name), "wb") as f:
            f.write(b"x" * (100 + i % 1000))
        lines = ["Area " + area, "Origin 2:5020/%d" % (i % 50 + 2), "From 2:5020/2",
                 "File " + name, "Size %d" % (100 + i % 1000),
                 "Desc File number %d of the benchmark" % i,
                 "LDesc File number %d of the benchmark, with a long description" % i,
                 "LDesc of three lines that the template wraps and indents under the",
                 "LDesc first line of the file.", "Crc 00000000", "Pw SECRET"]
        with open(d("announce", "Q%07d.TIC" % i), "w", newline="\r\n") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
