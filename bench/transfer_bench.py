#!/usr/bin/env python3
"""Times --import and --export against their floors, side by side in one run.

For each number of rows (default 1000 and 10000):

  import   `vornforms --import=rows.csv TAX` into a fresh directory holding
           only the TAX example's prompt, form and control files; the CSV
           has a name, a title and every screen field of TAX.
  floor    the same response files, index and import record written by this
           script with the same fsync steps as the import (one per file, the
           record, the index, the directory), the bytes taken from what the
           import wrote.
  export   `vornforms --export=out.csv TAX` in the directory the import made.
  python   a Python csv reader -> writer copy of that out.csv, run as a
           process of its own as the export is.

Each run is timed from just before the spawn to the exit, with the peak
resident memory of the process (GNU time's %M). The programs take turns in every
round; medians. --compare times another build in the same rounds.

usage: bench/transfer_bench.py --vornforms BUILD/vornforms [--compare OTHER]
           [--rows 1000,10000] [--compare-rows 1000,10000] [--runs 3] [--export-runs 5]
           [--work DIR] [--json FILE]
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

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
TAX = os.path.join(SOURCE, "examples", "tax")

# TAX's screen fields and a value of row r for each.
FIELDS = ["A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "B1", "B2", "B3", "B5", "C1", "C3", "C5"]


def row_values(r):
    married = r % 3 == 0
    return [
        "Clerk %d Example" % r,
        "%03d-%02d-%04d" % (100 + r % 800, 10 + r % 90, r % 10000),
        "Y" if married else "N",
        "Spouse %d" % r if married else "",
        "%03d-%02d-%04d" % (200 + r % 700, 20 + r % 80, (r * 7) % 10000) if married else "",
        "%d Long Street" % (r % 9999 + 1),
        "Springfield, IL",
        "%05d" % (10000 + r % 89999),
        "%d.%02d" % (20000 + r % 60000, r % 100),
        "%d.%02d" % (r % 500, r % 100),
        "0.00",
        "15000.00",
        "%d" % (10 + r % 20),
        "%d.00" % (3000 + r % 4000),
        "%02d/%02d/26" % (r % 12 + 1, r % 28 + 1),
    ]


def write_csv(path, rows):
    with open(path, "w", newline="") as out:
        out.write(",".join(["name", "title"] + FIELDS) + "\r\n")
        for r in range(1, rows + 1):
            cells = ["R%06d.RSP" % r, "Imported set %d" % r] + row_values(r)
            out.write(",".join('"%s"' % c if "," in c else c for c in cells) + "\r\n")


def fresh_tax(directory):
    if os.path.exists(directory):
        shutil.rmtree(directory)
    os.makedirs(directory)
    for name in ("TAX.PRO", "TAX.FRM", "TAX.CTL"):
        shutil.copyfile(os.path.join(TAX, name), os.path.join(directory, name))


def timed(argv, cwd):
    """Wall seconds and peak resident KiB of one run; fails on a bad status.

    The peak comes from GNU time, whose own small process is what the
    program is forked from: a child of this script would inherit the
    script's pages in its peak (Linux keeps it across exec).
    """
    rss_file = os.path.join(cwd, "rss.txt")
    start = time.perf_counter()
    with open(os.path.join(cwd, "stderr.txt"), "wb") as err:
        status = subprocess.call(["/usr/bin/time", "-f", "%M", "-o", rss_file] + argv, cwd=cwd,
                                 stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err)
    wall = time.perf_counter() - start
    if status != 0:
        with open(os.path.join(cwd, "stderr.txt")) as err:
            sys.exit("%s: status %d: %s" % (" ".join(argv), status, err.read()[:2000]))
    with open(rss_file) as f:
        return wall, int(f.read().split()[-1])


# The floor: the import's files written as plainly as they can be with the
# same fsync steps. Run as a process of its own (this script with --floor),
# so that it is timed as the program is.
def floor(directory, source):
    names = sorted(n for n in os.listdir(source) if n.endswith(".RSP"))
    contents = []
    for name in names:
        with open(os.path.join(source, name), "rb") as f:
            contents.append(f.read())
    with open(os.path.join(source, "TAX.ndx"), "rb") as f:
        index = f.read()
    os.chdir(directory)
    temps = []
    for name, data in zip(names, contents):
        temp = "." + name + ".tmp"
        fd = os.open(temp, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
        os.write(fd, data)
        os.fsync(fd)
        os.close(fd)
        temps.append(temp)
    record = "".join("%s %s\n" % (t, n) for t, n in zip(temps, names)).encode()
    fd = os.open(".TAX.ndx.import", os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
    os.write(fd, record)
    os.fsync(fd)
    os.close(fd)
    for temp, name in zip(temps, names):
        os.rename(temp, name)
    fd = os.open(".TAX.ndx.tmp", os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o644)
    os.write(fd, index)
    os.fsync(fd)
    os.close(fd)
    os.rename(".TAX.ndx.tmp", "TAX.ndx")
    dirfd = os.open(".", os.O_RDONLY | os.O_DIRECTORY)
    os.fsync(dirfd)
    os.close(dirfd)
    os.unlink(".TAX.ndx.import")


COPY = """
import csv, sys
with open(sys.argv[1], newline="") as src, open(sys.argv[2], "w", newline="") as dst:
    csv.writer(dst).writerows(csv.reader(src))
"""


def median(values):
    return statistics.median(values) if values else None


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--floor":
        floor(sys.argv[2], sys.argv[3])
        return
    parser = argparse.ArgumentParser()
    parser.add_argument("--vornforms", required=True)
    parser.add_argument("--compare")
    parser.add_argument("--rows", default="1000,10000")
    parser.add_argument("--compare-rows", help="rows for --compare (default: --rows)")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--export-runs", type=int, default=5, help="exports per round")
    parser.add_argument("--work")
    parser.add_argument("--json")
    args = parser.parse_args()
    programs = {"vornforms": os.path.abspath(args.vornforms)}
    if args.compare:
        programs["compare"] = os.path.abspath(args.compare)
    compare_rows = set(int(n) for n in (args.compare_rows or args.rows).split(","))
    work = os.path.abspath(args.work) if args.work else tempfile.mkdtemp(prefix="transfer-bench-")
    os.makedirs(work, exist_ok=True)
    results = {}
    for rows in (int(n) for n in args.rows.split(",")):
        csv_path = os.path.join(work, "rows%d.csv" % rows)
        write_csv(csv_path, rows)
        figures = {}

        def note(key, wall, rss):
            figures.setdefault(key, {"wall": [], "rss": []})
            figures[key]["wall"].append(wall)
            figures[key]["rss"].append(rss)

        for run in range(args.runs):
            for key, program in programs.items():
                if key == "compare" and rows not in compare_rows:
                    continue
                directory = os.path.join(work, "%s%d" % (key, rows))
                fresh_tax(directory)
                note(key + " import", *timed([program, "--import=" + csv_path, "TAX"], directory))
            # The exports, which cost far less than an import, several times
            # a round, in turn with the copy.
            made = os.path.join(work, "vornforms%d" % rows)
            for _ in range(args.export_runs):
                for key, program in programs.items():
                    if key == "compare" and rows not in compare_rows:
                        continue
                    directory = os.path.join(work, "%s%d" % (key, rows))
                    note(key + " export", *timed([program, "--export=out.csv", "TAX"], directory))
                note("python copy",
                     *timed([sys.executable, "-c", COPY, "out.csv", "copy.csv"], made))
            directory = os.path.join(work, "floor%d" % rows)
            fresh_tax(directory)
            note("floor", *timed([sys.executable, os.path.abspath(__file__), "--floor", directory,
                                  made], work))
        summary = {key: {"wall_s": median(v["wall"]), "rss_kib": max(v["rss"]),
                         "walls": v["wall"]} for key, v in figures.items()}
        results[rows] = summary
        print("rows %d:" % rows)
        for key, v in summary.items():
            print("  %-18s %9.3f s  %8d KiB   (%s)" % (key, v["wall_s"], v["rss_kib"],
                                                    ", ".join("%.3f" % w for w in v["walls"])))
        imp, exp = summary["vornforms import"], summary["vornforms export"]
        print("  import / floor %.2f, per row %.3f ms; export / python copy %.2f" %
              (imp["wall_s"] / summary["floor"]["wall_s"], imp["wall_s"] / rows * 1e3,
               exp["wall_s"] / summary["python copy"]["wall_s"]))
        sys.stdout.flush()
    if args.json:
        with open(args.json, "w") as out:
            json.dump(results, out, indent=2)


if __name__ == "__main__":
    main()
