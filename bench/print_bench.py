#!/usr/bin/env python3
"""Print all against `cat` of the same bytes.

The real program prints every saved answer set of an input set to a printer
file (headless, keys "/p<Enter>an<A-x>/qy": Print, Printer, All responses,
"N" for the form with its text, then Quit), and `cat` copies the bytes it
printed to another file. Both are timed from just before the spawn to their
exit, alternating, and the medians are compared. A run of the program that
only starts and quits ("/qy") is timed the same way, so the print itself is
also given as the difference.

With --compare, a second build of the program (an earlier commit, say) is
timed in the same runs, alternating with the first.

usage: bench/print_bench.py --vornforms BIN --inputs DIR [--runs N]
           [--sets big,big1000] [--compare BIN] [--json FILE]
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

PRINT_ALL = "/p<Enter>an<A-x>/qy"
QUIT = "/qy"
TARGET_RATIO = 5.0  # print all at most 5 times cat of the same bytes


def timed(argv, cwd, stdout=subprocess.DEVNULL):
    start = time.perf_counter()
    done = subprocess.run(argv, cwd=cwd, stdout=stdout, stderr=subprocess.DEVNULL)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit("print_bench: %s ended with status %d" % (argv[0], done.returncode))
    return elapsed


def summary(values):
    return {"median": statistics.median(values), "min": min(values), "max": max(values)}


def measure(programs, directory, runs, scratch):
    """Times for each program in `programs` (label -> binary) and for cat."""
    keys_print = os.path.join(scratch, "print.keys")
    keys_quit = os.path.join(scratch, "quit.keys")
    with open(keys_print, "w") as f:
        f.write(PRINT_ALL)
    with open(keys_quit, "w") as f:
        f.write(QUIT)
    printed = os.path.join(scratch, "printer.out")
    copied = os.path.join(scratch, "cat.out")
    prompt = [name for name in os.listdir(directory) if name.endswith(".PRO")][0]

    def run(binary, keys):
        argv = [binary, "--headless", "--keys=" + keys, "--printer=" + printed, prompt]
        return timed(argv, directory)

    times = {label: {"print all": [], "start and quit": []} for label in programs}
    times_cat = []
    size = None
    for _ in range(runs):
        for label, binary in programs.items():
            if os.path.exists(printed):
                os.remove(printed)  # the printer file is appended to
            times[label]["print all"].append(run(binary, keys_print))
            bytes_now = os.path.getsize(printed)
            if size is not None and bytes_now != size:
                sys.exit("print_bench: %s printed %d bytes, another run %d" % (label, bytes_now, size))
            size = bytes_now
            times[label]["start and quit"].append(run(binary, keys_quit))
        if os.path.exists(copied):
            os.remove(copied)
        with open(copied, "wb") as out:
            times_cat.append(timed(["cat", printed], directory, stdout=out))
    cat = summary(times_cat)
    result = {
        "bytes": size,
        "sets": sum(1 for name in os.listdir(directory) if name.endswith(".RSP")),
        "cat": cat,
        "programs": {},
    }
    for label, t in times.items():
        r = {name: summary(values) for name, values in t.items()}
        r["ratio"] = r["print all"]["median"] / cat["median"]
        r["print_ratio"] = (r["print all"]["median"] - r["start and quit"]["median"]) / cat["median"]
        result["programs"][label] = r
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--vornforms", required=True)
    parser.add_argument("--inputs", required=True, help="directory written by bench/make-inputs")
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--sets", default="big,big1000")
    parser.add_argument("--compare", help="another vornforms binary, timed in the same runs")
    parser.add_argument("--json")
    args = parser.parse_args()
    if shutil.which("cat") is None:
        sys.exit("print_bench: no cat")
    programs = {"vornforms": os.path.abspath(args.vornforms)}
    if args.compare:
        programs["compared"] = os.path.abspath(args.compare)
    results = {}
    with tempfile.TemporaryDirectory(prefix="vorn-print-bench-") as scratch:
        for name in args.sets.split(","):
            results[name] = measure(programs, os.path.join(args.inputs, name), args.runs, scratch)

    print("Print all against cat of the same bytes (%d runs each, medians, min-max)" % args.runs)
    for name, r in results.items():
        print("  %s: %d sets, %d bytes" % (name, r["sets"], r["bytes"]))
        t = r["cat"]
        print("    %-26s %8.2f ms  (%.2f-%.2f)" % ("cat", t["median"] * 1e3, t["min"] * 1e3, t["max"] * 1e3))
        for label, p in r["programs"].items():
            for part in ("print all", "start and quit"):
                t = p[part]
                print(
                    "    %-26s %8.2f ms  (%.2f-%.2f)"
                    % (label + ": " + part, t["median"] * 1e3, t["min"] * 1e3, t["max"] * 1e3)
                )
            print(
                "    %s: print all / cat %.2f, without start and quit %.2f (target at most %.0f: %s)"
                % (
                    label,
                    p["ratio"],
                    p["print_ratio"],
                    TARGET_RATIO,
                    "met" if p["print_ratio"] <= TARGET_RATIO else "NOT met",
                )
            )
    if args.json:
        with open(args.json, "w") as f:
            json.dump(results, f, indent=2)


if __name__ == "__main__":
    main()
