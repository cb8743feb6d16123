#!/usr/bin/env python3
"""kill_e2e.py -- tessera killed with SIGKILL at many points of a run, then run again.

    kill_e2e.py <scenario> [--points N] [--seed S] [--keep]

Each kill point starts from the same node, kills a run (after a random delay within the
length of a whole run, at a toss hook through KILLER.DLL, or right after the n-th write,
rename or unlink of some kind of file through kill_after.so), checks the node, runs the
command again to its end and checks that the node then holds what a run without a kill
leaves. The scenarios and what they check: <scenario>_points.py.

The number of kill points is --points, else TESSERA_KILL_POINTS, else 40. Needs
TESSERA_BIN_DIR (tessera, CORE.DLL, plugins/, test-plugins/). Exit 0 when every point
passed, 1 otherwise; the node of each failed point is kept in the work folder.
"""

import argparse
import importlib
import os
import random
import shutil
import sys

from node import safe_temp_dir

SCENARIOS = ("toss", "scan", "hatch")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("scenario", choices=SCENARIOS)
    parser.add_argument("--points", type=int,
                        default=int(os.environ.get("TESSERA_KILL_POINTS") or 40))
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    bin_dir = os.environ.get("TESSERA_BIN_DIR")
    if not bin_dir:
        print("TESSERA_BIN_DIR names the bin folder of the build", file=sys.stderr)
        return 2
    work = safe_temp_dir("tessera-kill-")
    scenario = importlib.import_module(args.scenario + "_points")
    print("%s: %d kill points, seed %d, work folder %s" % (args.scenario, args.points, seed, work),
          flush=True)
    failed = scenario.run(bin_dir, work, args.points, random.Random(seed))
    if failed:
        print("FAIL: %d of %d kill points failed (seed %d); their nodes are kept in %s"
              % (failed, args.points, seed, work))
        return 1
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
