#!/usr/bin/env python3
"""gen_large_node.py -- writes the configuration of a large node for the configuration benchmarks.

At scale 1 the node has 1,000 NODE lines, 10,000 FECHOAREA blocks with 20 LINKS each,
5,000 description-file lines and 50 UPLINK lines; every count scales with --scale, so two
scales show whether reading the configuration grows linearly. The output is deterministic.

    gen_large_node.py OUTDIR [--scale 0.5]

OUTDIR receives TESSERA.CFG, two include files, the description directory, the uplinks'
area lists and the directories the configuration names (created here, so that every run
of the benchmark finds the same tree).
"""

import argparse
import os
import random

NODES = 1000
FILEECHOS = 10000
LINKS_PER_FILEECHO = 20
DESCRIPTION_LINES = 5000
UPLINKS = 50
UPLINK_AREA_LINES = 20
NODES_PER_NET = 250


def node_address(index):
    """The address of link number `index` (0-based): 2:5000/1 .. 2:5003/250 at scale 1."""
    return "2:%d/%d" % (5000 + index // NODES_PER_NET, index % NODES_PER_NET + 1)


def write_lines(path, lines):
    with open(path, "w", newline="\r\n") as f:
        for line in lines:
            f.write(line + "\n")


def main_config(out, counts):
    d = lambda name: os.path.join(out, name)
    lines = [
        "; TESSERA.CFG of a generated large node",
        "ADDRESS 2:5020/1 2:5020/1.1",
        "LOG " + d("log"),
        "LOGCHARS ~",
        "NETMAIL " + d("netmail"),
        "INBOUND " + d("inbound"),
        "OUTBOUND " + d("outbound"),
        "OUTTICS " + d("outtics"),
        "BADDIR " + d("bad"),
        "DUPEDIR " + d("dupes"),
        "TEMP " + d("temp"),
        "FILEECHO " + d("files"),
        "ANNOUNCEDIR " + d("announce"),
        "TEMPLATEDIR " + d("template"),
        "FILESBBS FILES.BBS",
        "FILEDESC FILE_ID.DIZ DESC.SDI",
        "DEFAULTNODEFLAGS +A+L000001+S000010+W000010+N",
        "DEFAULTNODEGROUPS A",
        "DEFAULTROUTEFLAGS H",
        "FECHODESCDIR " + d("fechodesc"),
        "ANNOUNCE S" + d("msg/newfiles") + " 2:5020/1 ABC",
        "ANNOUNCE J" + d("msg/netmail") + " 2:5020/1 * 2:5020/2",
        "NEWAREAGROUP 2:5000/1 N $" + d("files/new") + " 2:5020/1 -S5 2:5000/2 2:5000/3",
        "NEWAREAGROUP 2:5000/2 M 2:5000/4 2:5000/5",
        "INCLUDE " + d("nodes.cfg"),
        "INCLUDE " + d("areas.cfg"),
    ]
    for u in range(counts["uplinks"]):
        lines.append("UPLINK %s -+-L1 ALLFIX @%s UPAREA%03dA UPAREA%03dB"
                     % (node_address(u), d("uplinks/up%03d.lst" % u), u, u))
    return lines


def node_lines(counts, address=node_address):
    """One NODE line per link; `address` gives the address text of link number i."""
    lines = []
    for i in range(counts["nodes"]):
        flags = "+A-L%06d+S%06d+W%06d" % (i % 3, i % 20, i % 20)
        lines.append('NODE %s PW%05d %s %%ABC &%s "Sysop Number %d"'
                     % (address(i), i, flags, "HCD"[i % 3], i))
    return lines


def area_head(out, a, spell=str.upper):
    """The lines of fileecho number `a` before its LINKS lines; `spell` writes the keywords."""
    name = "AREA%05d" % a
    return [
        spell("FECHOAREA") + " " + name,
        spell("DESC") + " \"Files of area number %d\"" % a,
        spell("PATH") + " " + os.path.join(out, "files", name.lower()),
        spell("GROUP") + " " + "ABC"[a % 3],
        spell("FLAGS") + " -S%d -R%d" % (a % 15, a % 12) + (" -0" if a % 10 == 0 else ""),
    ]


def area_lines(out, counts, rng):
    lines = []
    for a in range(counts["fileechos"]):
        links = rng.sample(range(counts["nodes"]), min(LINKS_PER_FILEECHO, counts["nodes"]))
        words = [("-" if k % 7 == 3 else "") + node_address(n) for k, n in enumerate(links)]
        lines += area_head(out, a) + [
            "LINKS " + " ".join(words[:10]),
            "LINKS " + " ".join(words[10:]),
        ]
    return lines


def node_counts(scale):
    """The counts of the generated node at `scale`."""
    scaled = lambda n: max(1, round(n * scale))
    counts = {"nodes": scaled(NODES), "fileechos": scaled(FILEECHOS),
              "descriptions": scaled(DESCRIPTION_LINES), "uplinks": scaled(UPLINKS)}
    counts["uplinks"] = min(counts["uplinks"], counts["nodes"])
    return counts


def parse_arguments(description):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("outdir")
    parser.add_argument("--scale", type=float, default=1.0)
    args = parser.parse_args()
    return os.path.abspath(args.outdir), node_counts(args.scale)


def make_directories(out, counts):
    """The directories the configuration names, one per fileecho included."""
    for sub in ("log", "netmail", "inbound", "outbound", "outtics", "bad", "dupes", "temp",
                "announce", "template", "fechodesc", "uplinks", "msg", "files/new"):
        os.makedirs(os.path.join(out, sub), exist_ok=True)
    for a in range(counts["fileechos"]):
        os.makedirs(os.path.join(out, "files", "area%05d" % a), exist_ok=True)


def write_descriptions_and_uplinks(out, counts):
    """The description file and the uplinks' area lists."""
    # Description file lines name areas no FECHOAREA defines, as uplinks offer them.
    descriptions = ["; fileecho descriptions"]
    for i in range(counts["descriptions"]):
        if i % 4 == 0:
            descriptions.append("EXTRA%05d,Comma form description %d,ignored" % (i, i))
        else:
            descriptions.append("EXTRA%05d   Description of extra area %d   " % (i, i))
    write_lines(os.path.join(out, "fechodesc", "bone.lst"), descriptions)
    for u in range(counts["uplinks"]):
        write_lines(os.path.join(out, "uplinks", "up%03d.lst" % u),
                    ["UP%03dAREA%02d Area %d of uplink %d" % (u, k, k, u) for k in range(UPLINK_AREA_LINES)])


def write_node(out, counts, nodes, area_files):
    """TESSERA.CFG, nodes.cfg with `nodes`, each (name, lines) of `area_files`, the
    description file and the uplinks' area lists."""
    write_lines(os.path.join(out, "TESSERA.CFG"), main_config(out, counts))
    write_lines(os.path.join(out, "nodes.cfg"), nodes)
    for name, lines in area_files:
        write_lines(os.path.join(out, name), lines)
    write_descriptions_and_uplinks(out, counts)


def main():
    out, counts = parse_arguments(__doc__.splitlines()[0])
    rng = random.Random(20261220)
    make_directories(out, counts)
    write_node(out, counts, node_lines(counts), [("areas.cfg", area_lines(out, counts, rng))])
    print("%s: %d nodes, %d fileechos, %d description lines, %d uplinks"
          % (out, counts["nodes"], counts["fileechos"], counts["descriptions"], counts["uplinks"]))

if __name__ == "__main__":
    main()
