#!/usr/bin/env python3
"""Sums up a benchmark run against its targets, from the JSON files of
vorn_bench (--benchmark_out) and bench/terminal_bench.py (--json).

usage: bench/report.py VORN_BENCH_JSON TERMINAL_JSON
"""

import json
import sys

TERMINAL_BYTES_LIMIT = 40  # a typed character sends fewer bytes than this


def by_name(bench):
    """The rows by name; with repetitions, their medians."""
    rows = {}
    medians = [r for r in bench["benchmarks"] if r.get("aggregate_name") == "median"]
    for row in medians or bench["benchmarks"]:
        # "Key/big/TypedCharacter/iterations:200/manual_time" -> "Key/big/TypedCharacter"
        name = row.get("run_name", row["name"])
        name = "/".join(part for part in name.split("/") if ":" not in part and part != "manual_time")
        rows[name] = row
    return rows


def verdict(ok):
    return "met" if ok else "NOT met"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1]) as f:
        bench = json.load(f)
    with open(sys.argv[2]) as f:
        terminal = json.load(f)
    rows = by_name(bench)

    print("In-process (headless), per benchmark: time, and cells written / changed")
    for name, row in rows.items():
        extra = []
        for counter in ("cells_written", "cells_changed", "formula_fields", "response_sets", "printed_bytes"):
            if counter in row:
                extra.append("%s=%d" % (counter, row[counter]))
        print("  %-32s %10.3f %-2s  %s" % (name, row["real_time"], row["time_unit"], " ".join(extra)))

    print()
    print("Targets")
    for set_name in ("big", "tax"):
        row = rows.get("Key/%s/TypedCharacter" % set_name)
        if row:
            ok = row["cells_written"] == row["cells_changed"]
            print(
                "  typed character (%s): %d cells written to video memory, %d changed: %s"
                % (set_name, row["cells_written"], row["cells_changed"], verdict(ok))
            )
    for size, out in terminal["sizes"].items():
        typed = out["vornforms"]["keys"]["typed character"]["bytes"]
        ok = typed["max"] < TERMINAL_BYTES_LIMIT
        print(
            "  typed character, terminal %s: %d bytes (most %d), limit below %d: %s"
            % (size, typed["median"], typed["max"], TERMINAL_BYTES_LIMIT, verdict(ok))
        )
    for size, out in terminal["sizes"].items():
        ratio = out["startup_ratio"]["dialog 255 fields"]
        print(
            "  start-up to first frame, terminal %s: vornforms %.2f ms, dialog --form %.2f ms, ratio %.2f: %s"
            % (
                size,
                out["vornforms"]["startup_s"]["median"] * 1e3,
                out["dialog 255 fields"]["startup_s"]["median"] * 1e3,
                ratio,
                verdict(ratio <= 1.0),
            )
        )


if __name__ == "__main__":
    main()
