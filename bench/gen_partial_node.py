#!/usr/bin/env python3
"""gen_partial_node.py -- writes a large node whose LINKS lines look as the robot leaves them.

The counts are those of gen_large_node.py (1,000 NODE lines, a fifth of them points,
10,000 FECHOAREA blocks with 20 links each at scale 1), but every LINKS line is written
with abbreviated addresses ("2:5000/17 40 .1 5001/3 -8"), each relative to the one
before it as the robot writes them, with one link in seven paused, on "Links" lines of
about 100 characters. The fileechos are spread over ten include files that areas.cfg
includes by bare name (taken from the home directory); the output is deterministic.

    gen_partial_node.py OUTDIR [--scale 0.5]
"""

import random

import gen_large_node
from gen_large_node import (LINKS_PER_FILEECHO, NODES_PER_NET, area_head, make_directories,
                            parse_arguments, write_node)

AREA_FILES = 10
POINT_EVERY = 5  # every fifth link is point 1 of the node before it


def link_address(index):
    """(zone, net, node, point) of link number `index`."""
    if index % POINT_EVERY == POINT_EVERY - 1:
        zone, net, node, _ = link_address(index - 1)
        return (zone, net, node, 1)
    return (2, 5000 + index // NODES_PER_NET, index % NODES_PER_NET + 1, 0)


def full_text(address):
    zone, net, node, point = address
    return "%d:%d/%d" % (zone, net, node) + (".%d" % point if point else "")


def relative_text(address, previous):
    """The shortest form that expands back to `address` after `previous`."""
    zone, net, node, point = address
    if previous is None or zone != previous[0]:
        return full_text(address)
    if net != previous[1]:
        return "%d/%d" % (net, node) + (".%d" % point if point else "")
    if node == previous[2] and point:
        return ".%d" % point
    return "%d" % node + (".%d" % point if point else "")


def node_lines(counts):
    return [line.replace("NODE 2:", "Node 2:", 1)
            for line in gen_large_node.node_lines(counts, lambda i: full_text(link_address(i)))]


def links_lines(addresses):
    """LINKS lines in relative form, a new line once the text passes 100 characters."""
    lines, text, previous = [], "", None
    for k, address in enumerate(addresses):
        text += ("-" if k % 7 == 3 else "") + relative_text(address, previous) + " "
        previous = address
        if len(text) > 100:
            lines.append("Links     " + text.rstrip())
            text = ""
    if text:
        lines.append("Links     " + text.rstrip())
    return lines


def area_blocks(out, counts, rng):
    blocks = []
    for a in range(counts["fileechos"]):
        chosen = rng.sample(range(counts["nodes"]), min(LINKS_PER_FILEECHO, counts["nodes"]))
        links = links_lines(sorted(link_address(n) for n in chosen))
        blocks.append(area_head(out, a, str.capitalize) + links)
    return blocks


def main():
    out, counts = parse_arguments(__doc__.splitlines()[0])
    rng = random.Random(20261221)
    make_directories(out, counts)
    blocks = area_blocks(out, counts, rng)
    per_file = (len(blocks) + AREA_FILES - 1) // AREA_FILES
    area_files = [("areas%02d.cfg" % f, [line for block in blocks[at:at + per_file] for line in block])
                  for f, at in enumerate(range(0, len(blocks), per_file))]
    areas = ("areas.cfg", ["INCLUDE " + name for name, _ in area_files])
    write_node(out, counts, node_lines(counts), [areas] + area_files)
    print("%s: %d nodes, %d fileechos in %d include files, %d description lines, %d uplinks"
          % (out, counts["nodes"], counts["fileechos"], len(area_files), counts["descriptions"],
             counts["uplinks"]))

if __name__ == "__main__":
    main()
