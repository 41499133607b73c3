#!/usr/bin/env python3
"""Sums up a benchmark run against its targets, from the JSON files of
vorn_bench (--benchmark_out) and bench/terminal_bench.py (--json).

usage: bench/report.py VORN_BENCH_JSON TERMINAL_JSON
"""

import json
import sys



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
    terminal_targets(terminal)


def terminal_targets(terminal):
    """The terminal targets: bytes of a typed character under each
    description, Tab, "/" and the first frame against the limit computed for
    the same screens (the issue's figures, computed for FIELDS15's screen, are
    shown beside them), and start-up against dialog --form."""
    for term, typed in terminal["typed_by_term"].items():
        first, second = typed["typed character"], typed["second typed character"]
        print(
            "  typed character, %s: %d bytes (at most 12), second %d (at most 2): %s"
            % (term, first, second, verdict(first <= 12 and second <= 2))
        )
    issue = terminal["issue_limits"]
    for name, limits in terminal["limits"].items():
        keys = terminal["sizes"]["80x25"]["keys"][name]
        for label, allowed in (("next field (Tab)", 1.15), ("open main menu (/)", 1.15), ("first frame", 1.5)):
            got = keys[label]["median"]
            print(
                "  %s, %s: %d bytes; %.2fx the computed limit (%d), %.2fx the issue's (%d), at most %.2fx: %s"
                % (
                    name,
                    label,
                    got,
                    got / limits[label],
                    limits[label],
                    got / issue[label],
                    issue[label],
                    allowed,
                    verdict(got <= allowed * limits[label]),
                )
            )
    for size, out in terminal["sizes"].items():
        for n, s in out["startup"].items():
            print(
                "  start-up to first frame, %s fields, %s: vornforms %.2f ms, dialog --form %.2f ms, ratio %.2f"
                " (at most 0.9): %s"
                % (n, size, s["vornforms_s"]["median"] * 1e3, s["dialog_s"]["median"] * 1e3, s["ratio"], verdict(s["ratio"] <= 0.9))
            )


if __name__ == "__main__":
    main()
