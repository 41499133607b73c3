#!/usr/bin/env python3
"""PDF printing: pages per second and memory of the program's renderer
against enscript | ps2pdf, on the printer output of the 200 saved sets of
the 199-line form (bench/make-inputs, set `big`).

Both convert the same job: vorn_pdf_render takes the raw bytes of the
print command (with the control file's codes); enscript takes the same text
without them (it would print the codes as characters). Each program is run
RUNS times in turn and the best and median wall times are kept; the peak
memory (maximum resident set) is measured on jobs of 50, 200 and 800 sets.
The whole print command (vornforms printing all 200 sets to a PDF file, and
to a raw file) is timed too.

usage: bench/pdf_bench.py --build BUILD_DIR [--runs N] [--json FILE]
"""

import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
KEYS = "/p<Enter>an<A-x>/qy"  # Print, Printer, All responses, the whole form, Quit


def run(argv, cwd=None):
    """Runs argv; returns (wall seconds, peak resident set in KiB). The peak
    comes from GNU time: a child of this script would count the script's own
    memory, which it shares until it runs its program."""
    start = time.perf_counter()
    proc = subprocess.run(["/usr/bin/time", "-f", "maxrss %M"] + argv, cwd=cwd,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    wall = time.perf_counter() - start
    err = proc.stderr.decode(errors="replace")
    if proc.returncode != 0:
        sys.exit("pdf_bench: %s failed (%d): %s" % (argv[0], proc.returncode, err))
    return wall, int(re.findall(r"^maxrss (\d+)$", err, re.M)[-1])


def pages(pdf):
    out = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
    return int(re.search(r"^Pages:\s+(\d+)", out, re.M).group(1))


def timed(label, argv, runs, cwd=None):
    walls = [run(argv, cwd)[0] for _ in range(runs)]
    return {"label": label, "best": min(walls), "median": statistics.median(walls)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--json")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    program = os.path.join(build, "vornforms")
    render = os.path.join(build, "bench", "vorn_pdf_render")

    work = tempfile.mkdtemp(prefix="vorn-pdf-bench.")
    subprocess.run([sys.executable, os.path.join(HERE, "make-inputs"), work],
                   check=True, stdout=subprocess.DEVNULL)
    big = os.path.join(work, "big")
    with open(os.path.join(big, "keys"), "w") as f:
        f.write(KEYS)
    base = [program, "--headless", "--keys=keys", "BIG"]
    run(base + ["--printer=job.prn", "--print-format=raw"], cwd=big)
    job = open(os.path.join(big, "job.prn"), "rb").read()

    # Jobs of 50, 200 and 800 sets: each form ends with its closing form
    # feed, so a quarter of the form feeds is a quarter of the sets.
    feeds = [m.end() for m in re.finditer(b"\f", job)]
    sizes = {50: job[: feeds[len(feeds) // 4 - 1]], 200: job, 800: job * 4}
    files = {}
    for sets, data in sizes.items():
        raw = os.path.join(work, "job%d.prn" % sets)
        text = os.path.join(work, "job%d.txt" % sets)
        open(raw, "wb").write(data)
        open(text, "wb").write(re.sub(b"\x1b[EFGH45]", b"", data))
        files[sets] = (raw, text)

    def ours(sets, out):
        return [render, "--paper=a4", files[sets][0], out]

    def theirs(sets, out):
        return ["sh", "-c", "enscript -B -q -f Courier12 --media=A4 -o - '%s' | "
                "ps2pdf -sPAPERSIZE=a4 - '%s'" % (files[sets][1], out)]

    ours_pdf = os.path.join(work, "ours.pdf")
    theirs_pdf = os.path.join(work, "theirs.pdf")
    results = {"runs": args.runs, "forms": 200}
    # In turn, so that a busy moment of the machine falls on both.
    walls = {"ours": [], "theirs": []}
    for _ in range(args.runs):
        walls["ours"].append(run(ours(200, ours_pdf))[0])
        walls["theirs"].append(run(theirs(200, theirs_pdf))[0])
    results["pages"] = {"ours": pages(ours_pdf), "theirs": pages(theirs_pdf)}
    for who, w in walls.items():
        results[who] = {"best": min(w), "median": statistics.median(w),
                        "pages_per_second": results["pages"][who] / min(w)}
    results["ratio_best"] = results["theirs"]["best"] / results["ours"]["best"]
    results["ratio_median"] = results["theirs"]["median"] / results["ours"]["median"]

    results["memory_kib"] = {
        "ours": {s: run(ours(s, ours_pdf))[1] for s in (50, 200, 800)},
        "theirs": {s: run(theirs(s, theirs_pdf))[1] for s in (50, 200)},
    }
    results["memory_pages_800"] = pages(ours_pdf)
    results["print_command"] = {
        "pdf": timed("pdf", base + ["--printer=all.pdf"], args.runs, cwd=big),
        "raw": timed("raw", base + ["--printer=all.prn", "--print-format=raw"], args.runs, cwd=big),
    }

    o, t = results["ours"], results["theirs"]
    print("PDF of 200 sets of the 199-line form (%d runs, best / median wall time)" % args.runs)
    print("  vorn_pdf_render        %6.3f / %6.3f s  %5d pages  %7.0f pages/s"
          % (o["best"], o["median"], results["pages"]["ours"], o["pages_per_second"]))
    print("  enscript | ps2pdf      %6.3f / %6.3f s  %5d pages  %7.0f pages/s"
          % (t["best"], t["median"], results["pages"]["theirs"], t["pages_per_second"]))
    print("  ratio                  %.1fx (best), %.1fx (median); target >= 5x"
          % (results["ratio_best"], results["ratio_median"]))
    m = results["memory_kib"]
    print("peak memory (KiB) at 50 / 200 / 800 sets: vorn_pdf_render %d / %d / %d"
          " (%d pages at 800); enscript | ps2pdf %d / %d"
          % (m["ours"][50], m["ours"][200], m["ours"][800], results["memory_pages_800"],
             m["theirs"][50], m["theirs"][200]))
    p = results["print_command"]
    print("whole print command, all 200 sets: to PDF %.3f s, raw %.3f s (best)"
          % (p["pdf"]["best"], p["raw"]["best"]))
    if args.json:
        with open(args.json, "w") as f:
            json.dump(results, f, indent=2)
    subprocess.run(["rm", "-rf", work])


if __name__ == "__main__":
    main()
