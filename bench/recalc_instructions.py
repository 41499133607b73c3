#!/usr/bin/env python3
"""Instructions per formula of prompts::Recalculate, counted by callgrind.

Runs the Recalculate benchmark of vorn_bench under valgrind's callgrind with
collection switched on inside prompts::Recalculate() only, then divides the
instructions collected by the number of calls and by the formulas of the
input (the benchmark's formula_fields counter).

usage: bench/recalc_instructions.py --vorn-bench BIN --inputs DIR
           [--benchmark Recalculate/recalc] [--json FILE]
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

FUNCTION = "prompts::Recalculate()"
TARGET = 300  # instructions per formula on the 5,000-formula input


def count(out_file):
    """(instructions collected, calls of FUNCTION) from a callgrind file."""
    total = 0
    calls = 0
    function_id = None
    current_cfn = None
    names = {}
    with open(out_file) as f:
        for line in f:
            if line.startswith("summary:") or line.startswith("totals:"):
                total = int(line.split()[1])
            m = re.match(r"^(c?fn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
            if m:
                kind, ident, name = m.group(1), m.group(2), m.group(3)
                if name is not None:
                    names[ident] = name
                if names.get(ident) == FUNCTION:
                    function_id = ident
                current_cfn = ident if kind == "cfn" else None
                continue
            if line.startswith("calls=") and current_cfn is not None and current_cfn == function_id:
                calls += int(line[len("calls="):].split()[0])
    return total, calls


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--vorn-bench", required=True)
    parser.add_argument("--inputs", required=True, help="directory written by bench/make-inputs")
    parser.add_argument("--benchmark", default="Recalculate/recalc")
    parser.add_argument("--json")
    args = parser.parse_args()
    if shutil.which("valgrind") is None:
        sys.exit("recalc_instructions: valgrind is not installed")
    with tempfile.TemporaryDirectory(prefix="vorn-callgrind-") as scratch:
        out_file = os.path.join(scratch, "callgrind.out")
        result_file = os.path.join(scratch, "bench.json")
        env = dict(os.environ, VORN_BENCH_INPUTS=os.path.abspath(args.inputs))
        subprocess.run(
            [
                "valgrind",
                "--tool=callgrind",
                "--callgrind-out-file=" + out_file,
                "--toggle-collect=" + FUNCTION,
                args.vorn_bench,
                "--benchmark_filter=^%s$" % args.benchmark,
                "--benchmark_min_time=0.01",
                "--benchmark_out=" + result_file,
                "--benchmark_out_format=json",
            ],
            env=env,
            check=True,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        total, calls = count(out_file)
        with open(result_file) as f:
            formulas = int(json.load(f)["benchmarks"][0]["formula_fields"])
    if calls == 0:
        sys.exit("recalc_instructions: no call of %s was recorded" % FUNCTION)
    per_formula = total / calls / formulas
    print(
        "%s: %d instructions in %d calls of %s, %d formulas: %.0f instructions per formula"
        " (target at most %d: %s)"
        % (
            args.benchmark,
            total,
            calls,
            FUNCTION,
            formulas,
            per_formula,
            TARGET,
            "met" if per_formula <= TARGET else "NOT met",
        )
    )
    if args.json:
        with open(args.json, "w") as f:
            json.dump(
                {"instructions": total, "calls": calls, "formulas": formulas,
                 "per_formula": per_formula},
                f,
                indent=2,
            )


if __name__ == "__main__":
    main()
