#!/usr/bin/env python3
"""Start-up and per-key terminal output of the real program in a pseudo-terminal,
with `dialog --form` of the same number of fields measured the same way in the
same run.

For each window size and each run, both programs are spawned in a fresh pty
(TERM=xterm-256color, LANG=C.UTF-8). Start-up to the first frame is the time
from just before the spawn to the last byte of the first burst of output: the
burst must contain a known text of the screen and is over when the pty stays
quiet for --quiet seconds. Then one key at a time is written to the pty and
the bytes the terminal receives for it, until it is quiet again, are counted.

usage: bench/terminal_bench.py --vornforms BIN --inputs DIR [--runs N]
           [--sizes 80x25,132x43] [--json FILE]
"""

import argparse
import fcntl
import json
import os
import pty
import select
import shutil
import signal
import statistics
import struct
import sys
import termios
import time

# The keys measured, in the order they are typed, as (label, bytes).
VORN_KEYS = [
    ("typed character", b"x"),
    ("second typed character", b"y"),
    ("next field (Tab)", b"\t"),
    ("open main menu (/)", b"/"),
]
DIALOG_KEYS = [
    ("typed character", b"x"),
    ("second typed character", b"y"),
    ("next field (Down)", b"\x1b[B"),
]

# Texts whose first arrival marks a stage of start-up: the first byte of
# output, ncurses taking over the screen (smcup), and the last of the
# program's own terminal set-up (modifyOtherKeys; vornforms only).
PHASES = [
    ("first output", b""),
    ("screen taken over", b"\x1b[?1049h"),
    ("terminal set up", b"\x1b[>4;1m"),
]


class Pty:
    """A program running in a pseudo-terminal of a given size."""

    def __init__(self, argv, cwd, rows, cols, phases=()):
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": os.environ.get("HOME", "/tmp"),
            "TERM": "xterm-256color",
            "LANG": "C.UTF-8",
        }
        self.start = time.perf_counter()
        pid, fd = pty.fork()
        if pid == 0:
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
                os.chdir(cwd)
                os.execve(argv[0], argv, env)
            finally:
                os._exit(127)
        self.pid = pid
        self.fd = fd
        self.output = bytearray()
        self.last = self.start  # time of the last byte received
        # (label, text): when each text first arrived, in seconds from the spawn
        self.phases = list(phases)
        self.phase_times = {}

    def read_until_quiet(self, quiet, timeout, marker=None):
        """Reads until `marker` (if any) has arrived and `quiet` seconds pass
        without output. Returns the bytes read; self.last is the time of the
        last of them."""
        got = bytearray()
        deadline = time.perf_counter() + timeout
        seen = marker is None
        while True:
            now = time.perf_counter()
            if now > deadline:
                raise TimeoutError("no quiet output within %.1f s (marker seen: %s)" % (timeout, seen))
            wait = quiet if seen else max(0.0, deadline - now)
            ready, _, _ = select.select([self.fd], [], [], wait)
            if not ready:
                if seen:
                    return bytes(got)
                continue
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                chunk = b""
            if not chunk:
                if seen:
                    return bytes(got)
                raise RuntimeError("the program ended before its first frame:\n" + got.decode("utf-8", "replace"))
            self.last = time.perf_counter()
            got += chunk
            self.output += chunk
            for label, text in self.phases:
                if label not in self.phase_times and text in self.output:
                    self.phase_times[label] = self.last - self.start
            if not seen and marker in self.output:
                seen = True

    def key(self, data, quiet, timeout):
        """Writes one key; returns (bytes received, seconds to the last byte)."""
        sent = time.perf_counter()
        os.write(self.fd, data)
        got = self.read_until_quiet(quiet, timeout)
        return len(got), (self.last - sent) if got else 0.0

    def close(self):
        for sig, wait in ((signal.SIGTERM, 2.0), (signal.SIGKILL, 2.0)):
            try:
                os.kill(self.pid, sig)
            except ProcessLookupError:
                break
            end = time.perf_counter() + wait
            while time.perf_counter() < end:
                # Drain, so a program writing its last screen never blocks.
                if select.select([self.fd], [], [], 0.05)[0]:
                    try:
                        os.read(self.fd, 65536)
                    except OSError:
                        pass
                done, _ = os.waitpid(self.pid, os.WNOHANG)
                if done:
                    os.close(self.fd)
                    return
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def dialog_argv(dialog, fields):
    argv = [dialog, "--title", "Bench form", "--form", "%d fields" % fields, "0", "0", "0"]
    for i in range(fields):
        argv += ["Item %d" % (i + 1), str(i + 1), "1", "", str(i + 1), "14", "24", "80"]
    return argv


def measure(argv, cwd, rows, cols, marker, keys, args):
    p = Pty(argv, cwd, rows, cols, PHASES)
    try:
        first = p.read_until_quiet(args.quiet, args.timeout, marker)
        result = {"startup_s": p.last - p.start, "first_frame_bytes": len(first), "keys": {}}
        result["phases"] = dict(p.phase_times)
        for label, data in keys:
            count, seconds = p.key(data, args.quiet, args.timeout)
            result["keys"][label] = {"bytes": count, "seconds": seconds}
        return result
    finally:
        p.close()


def version_time(argv, cwd, args):
    """Spawn to the last byte of `argv --version`: the cost of starting the
    program at all, without a screen."""
    p = Pty(argv + ["--version"], cwd, 25, 80)
    try:
        p.read_until_quiet(args.quiet, args.timeout)
        return p.last - p.start
    finally:
        p.close()


def summary(values):
    return {
        "median": statistics.median(values),
        "min": min(values),
        "max": max(values),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--vornforms", required=True, help="the program to measure")
    parser.add_argument("--inputs", required=True, help="the directory written by bench/make-inputs")
    parser.add_argument("--dialog", default=shutil.which("dialog"), help="the dialog program")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--sizes", default="80x25,132x43")
    parser.add_argument(
        "--also-all-fields",
        action="store_true",
        help="measure dialog with 2,255 fields too (every field of BIG.PRO, formulas included)",
    )
    parser.add_argument("--quiet", type=float, default=0.3, help="seconds of silence that end a burst")
    parser.add_argument("--timeout", type=float, default=20.0)
    parser.add_argument("--json", help="write the results here as well")
    args = parser.parse_args()
    if not args.dialog:
        sys.exit("terminal_bench: dialog is not installed")

    big = os.path.join(os.path.abspath(args.inputs), "big")
    # BIG.PRO has 255 fields on the data-entry screen; its 2,000 formula
    # fields have none.
    programs = [
        ("vornforms", [os.path.abspath(args.vornforms), "BIG.PRO", "BIG.FRM"], b"Data Entry mode", VORN_KEYS),
        ("dialog 255 fields", dialog_argv(args.dialog, 255), b"Bench form", DIALOG_KEYS),
    ]
    if args.also_all_fields:
        programs.append(("dialog 2255 fields", dialog_argv(args.dialog, 2255), b"Bench form", DIALOG_KEYS))

    results = {"runs": args.runs, "sizes": {}}
    for size in args.sizes.split(","):
        cols, rows = (int(n) for n in size.split("x"))
        samples = {name: [] for name, _, _, _ in programs}
        versions = {"vornforms": [], "dialog": []}
        for _ in range(args.runs):
            # Taken in turn, so that all see the same machine.
            for name, argv, marker, keys in programs:
                samples[name].append(measure(argv, big, rows, cols, marker, keys, args))
            versions["vornforms"].append(version_time(programs[0][1][:1], big, args))
            versions["dialog"].append(version_time([args.dialog], big, args))
        out = {}
        for name, runs in samples.items():
            keys = {}
            for label in runs[0]["keys"]:
                keys[label] = {
                    "bytes": summary([r["keys"][label]["bytes"] for r in runs]),
                    "seconds": summary([r["keys"][label]["seconds"] for r in runs]),
                }
            phases = {}
            for label, _ in PHASES:
                times = [r["phases"][label] for r in runs if label in r["phases"]]
                if len(times) == len(runs):
                    phases[label] = summary(times)
            out[name] = {
                "phases_s": phases,
                "startup_s": summary([r["startup_s"] for r in runs]),
                "first_frame_bytes": summary([r["first_frame_bytes"] for r in runs]),
                "keys": keys,
            }
        out["version_s"] = {name: summary(times) for name, times in versions.items()}
        vorn = out["vornforms"]["startup_s"]["median"]
        out["startup_ratio"] = {name: vorn / out[name]["startup_s"]["median"] for name in samples if name != "vornforms"}
        results["sizes"][size] = out

    for size, out in results["sizes"].items():
        print("window %s, %d runs each: medians (min-max)" % (size, args.runs))
        for name in samples:
            s = out[name]["startup_s"]
            b = out[name]["first_frame_bytes"]
            print(
                "  %-18s start-up to first frame %7.2f ms (%.2f-%.2f), %d bytes"
                % (name, s["median"] * 1e3, s["min"] * 1e3, s["max"] * 1e3, b["median"])
            )
            for label, p in out[name]["phases_s"].items():
                print("    %-26s at %7.2f ms" % (label, p["median"] * 1e3))
            for label, k in out[name]["keys"].items():
                print(
                    "    %-26s %5d bytes (%d-%d), last byte after %.2f ms"
                    % (label, k["bytes"]["median"], k["bytes"]["min"], k["bytes"]["max"], k["seconds"]["median"] * 1e3)
                )
        for name, v in out["version_s"].items():
            print("  %-18s --version, spawn to its last byte %.2f ms" % (name, v["median"] * 1e3))
        for name, ratio in out["startup_ratio"].items():
            print("  start-up ratio vornforms / %s: %.2f" % (name, ratio))
    if args.json:
        with open(args.json, "w") as f:
            json.dump(results, f, indent=2)


if __name__ == "__main__":
    main()
