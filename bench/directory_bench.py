#!/usr/bin/env python3
"""Start-up to the first frame of TAX in a directory of many answer sets.

For each count N of --sets (0 is the floor: TAX.PRO, TAX.FRM and TAX.CTL
alone), a directory holds the example's three files and N answer sets
(S000000.RSP ..., each a copy of the example's SMITH.RSP, none of them in an
index). Every program given (--vornforms, and --compare for a second build)
is started in every directory in turn, in each round, in a fresh pty
(TERM=xterm-256color, 80x25), timed as bench/terminal_bench.py times it: from
just before the spawn to the last byte of the first burst of output, which
must hold "Data Entry mode". The ratio of a directory is its median against
the median of the same program's floor in the same run.

With --count-reads, each start is also run once under strace, and the reads
of the directory (getdents64 calls, which grow with its size, and the opens
of it as a directory) are counted.

usage: bench/directory_bench.py --vornforms BIN [--compare BIN] --work DIR
           [--sets 0,1000,10000,100000] [--runs N] [--count-reads] [--json FILE]
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from terminal_bench import Pty, clean_journals  # noqa: E402

EXAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples", "tax")


def make_directory(work, sets):
    directory = os.path.join(work, "sets%d" % sets)
    marker = os.path.join(directory, ".complete")
    if os.path.exists(marker):
        return directory
    shutil.rmtree(directory, ignore_errors=True)
    os.makedirs(directory)
    for name in ("TAX.PRO", "TAX.FRM", "TAX.CTL"):
        shutil.copy(os.path.join(EXAMPLE, name), directory)
    with open(os.path.join(EXAMPLE, "SMITH.RSP"), "rb") as f:
        answers = f.read()
    for i in range(sets):
        with open(os.path.join(directory, "S%06d.RSP" % i), "wb") as f:
            f.write(answers)
    open(marker, "w").close()
    return directory


def first_frame(program, directory, quiet):
    clean_journals(directory)
    pty_run = Pty([program, "TAX.PRO"], directory, 25, 80)
    try:
        pty_run.read_until_quiet(quiet, 20.0, b"Data Entry mode")
        return (pty_run.last - pty_run.start) * 1000.0
    finally:
        pty_run.close()
        clean_journals(directory)


def count_reads(program, directory, quiet):
    """getdents64 calls and opens of `directory` itself in one start."""
    trace = os.path.join(directory, "..", "strace.out")
    clean_journals(directory)
    pty_run = Pty(["/usr/bin/strace", "-f", "-o", trace, "-e", "trace=openat,getdents64",
                   program, "TAX.PRO"], directory, 25, 80)
    try:
        pty_run.read_until_quiet(max(quiet, 1.0), 60.0, b"Data Entry mode")
    finally:
        pty_run.close()
        clean_journals(directory)
    getdents = opens = 0
    with open(trace) as f:
        for line in f:
            if "getdents64(" in line:
                getdents += 1
            elif 'openat(AT_FDCWD, ".", ' in line and "O_DIRECTORY" in line:
                opens += 1
    os.remove(trace)
    return getdents, opens


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--vornforms", required=True)
    parser.add_argument("--compare")
    parser.add_argument("--work", required=True, help="where the directories are written (kept)")
    parser.add_argument("--sets", default="0,1000,10000,100000")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--quiet", type=float, default=0.3)
    parser.add_argument("--count-reads", action="store_true")
    parser.add_argument("--json")
    args = parser.parse_args()

    counts = [int(n) for n in args.sets.split(",")]
    if 0 not in counts:
        counts.insert(0, 0)
    programs = [("vornforms", os.path.abspath(args.vornforms))]
    if args.compare:
        programs.append(("compare", os.path.abspath(args.compare)))
    directories = {n: make_directory(args.work, n) for n in counts}

    times = {(p, n): [] for p, _ in programs for n in counts}
    for _ in range(args.runs):
        for n in counts:
            for label, program in programs:
                times[(label, n)].append(first_frame(program, directories[n], args.quiet))

    results = []
    for label, program in programs:
        floor = statistics.median(times[(label, 0)])
        for n in counts:
            row = {"program": label, "path": program, "sets": n,
                   "median_ms": statistics.median(times[(label, n)]),
                   "min_ms": min(times[(label, n)]), "max_ms": max(times[(label, n)])}
            row["ratio_to_floor"] = row["median_ms"] / floor
            if args.count_reads:
                row["getdents64"], row["directory_opens"] = count_reads(program, directories[n],
                                                                       args.quiet)
            results.append(row)
            reads = ""
            if args.count_reads:
                reads = "  getdents64 %d, opens of . %d" % (row["getdents64"], row["directory_opens"])
            print("%-9s %7d sets  %8.2f ms (%.2f-%.2f)  %.2fx the floor%s" % (
                label, n, row["median_ms"], row["min_ms"], row["max_ms"], row["ratio_to_floor"],
                reads))
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"runs": args.runs, "results": results}, f, indent=1)


if __name__ == "__main__":
    main()
