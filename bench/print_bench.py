#!/usr/bin/env python3
"""Print all against `cat` of the same bytes.

The real program prints every saved answer set of an input set to a printer
file (headless, keys "/p<Enter>an<A-x>/qy": Print, Printer, All responses,
"N" for the form with its text, then Quit), and `cat` copies the bytes it
printed to another file. Both are timed from just before the spawn to their
exit, alternating, and the medians are compared. A run of the program that
only starts and quits ("/qy") is timed the same way, so the print itself is
also given as the difference.

usage: bench/print_bench.py --vornforms BIN --inputs DIR [--runs N]
           [--sets big,big1000] [--json FILE]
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


def measure(vornforms, directory, runs, scratch):
    keys_print = os.path.join(scratch, "print.keys")
    keys_quit = os.path.join(scratch, "quit.keys")
    with open(keys_print, "w") as f:
        f.write(PRINT_ALL)
    with open(keys_quit, "w") as f:
        f.write(QUIT)
    printed = os.path.join(scratch, "printer.out")
    copied = os.path.join(scratch, "cat.out")
    prompt = [name for name in os.listdir(directory) if name.endswith(".PRO")][0]
    program = [vornforms, "--headless", "--printer=" + printed, prompt]

    times = {"print all": [], "start and quit": [], "cat": []}
    size = None
    for _ in range(runs):
        if os.path.exists(printed):
            os.remove(printed)  # the printer file is appended to
        times["print all"].append(timed(program[:1] + ["--keys=" + keys_print] + program[1:], directory))
        bytes_now = os.path.getsize(printed)
        if size is not None and bytes_now != size:
            sys.exit("print_bench: the program printed %d bytes, then %d" % (size, bytes_now))
        size = bytes_now
        times["start and quit"].append(
            timed(program[:1] + ["--keys=" + keys_quit] + program[1:], directory)
        )
        if os.path.exists(copied):
            os.remove(copied)
        with open(copied, "wb") as out:
            times["cat"].append(timed(["cat", printed], directory, stdout=out))
    result = {name: summary(values) for name, values in times.items()}
    result["bytes"] = size
    result["sets"] = sum(1 for name in os.listdir(directory) if name.endswith(".RSP"))
    cat = result["cat"]["median"]
    result["ratio"] = result["print all"]["median"] / cat
    result["print_ratio"] = (result["print all"]["median"] - result["start and quit"]["median"]) / cat
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--vornforms", required=True)
    parser.add_argument("--inputs", required=True, help="directory written by bench/make-inputs")
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--sets", default="big,big1000")
    parser.add_argument("--json")
    args = parser.parse_args()
    if shutil.which("cat") is None:
        sys.exit("print_bench: no cat")
    vornforms = os.path.abspath(args.vornforms)
    results = {}
    with tempfile.TemporaryDirectory(prefix="vorn-print-bench-") as scratch:
        for name in args.sets.split(","):
            results[name] = measure(vornforms, os.path.join(args.inputs, name), args.runs, scratch)

    print("Print all against cat of the same bytes (%d runs each, medians, min-max)" % args.runs)
    for name, r in results.items():
        print("  %s: %d sets, %d bytes" % (name, r["sets"], r["bytes"]))
        for label in ("print all", "start and quit", "cat"):
            t = r[label]
            print(
                "    %-15s %8.2f ms  (%.2f-%.2f)"
                % (label, t["median"] * 1e3, t["min"] * 1e3, t["max"] * 1e3)
            )
        print(
            "    print all / cat %.2f (target at most %.0f: %s); without start and quit %.2f"
            % (
                r["ratio"],
                TARGET_RATIO,
                "met" if r["ratio"] <= TARGET_RATIO else "NOT met",
                r["print_ratio"],
            )
        )
    if args.json:
        with open(args.json, "w") as f:
            json.dump(results, f, indent=2)


if __name__ == "__main__":
    main()
