#!/usr/bin/env python3
"""Start-up and per-key terminal output of the real program in a pseudo-terminal,
side by side with `dialog --form` and `whiptail --inputbox` in the same run,
and the computed limits of the bytes for the program's keys.

Start-up: for 1, 5, 15 and 255 fields, vornforms on FIELDSn.PRO and dialog
--form with n fields are spawned in turn in a fresh pty (TERM=xterm-256color,
LANG=C.UTF-8) at each window size; start-up to the first frame is the time
from just before the spawn to the last byte of the first burst of output
(the burst must contain a known text of the screen and is over when the pty
stays quiet for --quiet seconds). whiptail is timed the same way, for scale.

Bytes per key: after the first frame, one key at a time is written to the pty
and the bytes the terminal receives for it, until it is quiet again, are
counted: vornforms in FIELDS15.PRO (15 text prompts, the screen of the
issue's limits), TAX.PRO (15 fields with messages) and BIG.PRO (255) typing x
and y into the first field, Tab, then "/"; dialog (15 fields) x, y, Down; whiptail
x, y, Tab. The typed characters are counted under four descriptions
(xterm-256color, tmux-256color, screen, linux).

Limits: the screens before and after each key come from the program itself
(--headless with a snapshot before every key); the limit is what an ideal
writer would send for them under a simple model of xterm-256color (see
limit_bytes), the first frame from a cleared screen.

--compare BIN times a second build (or any program that draws a screen with
"Data Entry mode" on it) on the same FIELDSn.PRO in the same rounds, so that
two builds are compared on the same machine load; --fields limits the field
counts.

usage: bench/terminal_bench.py --vornforms BIN --inputs DIR [--runs N]
           [--compare BIN] [--fields 1,5,15,255] [--sizes 80x25,132x43]
           [--json FILE]
"""

import argparse
import fcntl
import glob
import json
import os
import pty
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import termios
import time

FIELD_COUNTS = (1, 5, 15, 255)
TERMS = ("xterm-256color", "tmux-256color", "screen", "linux")

# The keys measured, in the order they are typed, as (label, bytes).
VORN_KEYS = [
    ("typed character", b"x"),
    ("second typed character", b"y"),
    ("next field (Tab)", b"\t"),
    ("open main menu (/)", b"/"),
]
# The same keys for the headless run that gives the screens of the limits.
VORN_SCRIPT = "<Snap>x<Snap>y<Snap><Tab><Snap>/"
DIALOG_KEYS = [
    ("typed character", b"x"),
    ("second typed character", b"y"),
    ("next field (Down)", b"\x1b[B"),
]
WHIPTAIL_KEYS = [
    ("typed character", b"x"),
    ("second typed character", b"y"),
    ("next widget (Tab)", b"\t"),
]

# The limits of the issue that set the targets (15 fields, 80x25): the
# typed character with and without a change of colours, Tab, "/", and the
# first frame; and the ratios allowed against them.
ISSUE_LIMITS = {
    "typed character": 9,
    "second typed character": 1,
    "next field (Tab)": 68,
    "open main menu (/)": 346,
    "first frame": 988,
}
TARGETS = {
    "typed character": ("bytes", 12),
    "second typed character": ("bytes", 2),
    "next field (Tab)": ("ratio", 1.15),
    "open main menu (/)": ("ratio", 1.15),
    "first frame": ("ratio", 1.5),
    "start-up": ("ratio", 0.9),
}


class Pty:
    """A program running in a pseudo-terminal of a given size."""

    def __init__(self, argv, cwd, rows, cols, term="xterm-256color"):
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": os.environ.get("HOME", "/tmp"),
            "TERM": term,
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
            if not seen and marker in self.output:
                seen = True

    def key(self, data, quiet, timeout):
        """Writes one key; returns the bytes received for it."""
        os.write(self.fd, data)
        return len(self.read_until_quiet(quiet, timeout))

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


def clean_journals(directory):
    """A run ended by SIGTERM leaves the journal of its answers, which the
    next run would offer to bring back: removed before every run."""
    for path in glob.glob(os.path.join(directory, ".*.journal.*")):
        os.remove(path)


def measure(argv, cwd, rows, cols, marker, keys, args, term="xterm-256color"):
    clean_journals(cwd)
    p = Pty(argv, cwd, rows, cols, term)
    try:
        first = p.read_until_quiet(args.quiet, args.timeout, marker)
        result = {"startup_s": p.last - p.start, "first_frame_bytes": len(first), "keys": {}}
        for label, data in keys:
            result["keys"][label] = p.key(data, args.quiet, args.timeout)
        return result
    finally:
        p.close()
        clean_journals(cwd)


def dialog_argv(dialog, fields):
    argv = [dialog, "--title", "Bench form", "--form", "%d fields" % fields, "0", "0", "0"]
    for i in range(fields):
        argv += ["Item %d" % (i + 1), str(i + 1), "1", "", str(i + 1), "14", "24", "80"]
    return argv


def whiptail_argv(whiptail):
    return [whiptail, "--title", "Bench form", "--inputbox", "Item 1", "10", "40"]


def summary(values):
    return {"median": statistics.median(values), "min": min(values), "max": max(values)}


# ---------------------------------------------------------------------------
# The computed limits.
# ---------------------------------------------------------------------------


def parse_dump(text):
    """The snapshots of a dump file: (cells, cursor) each, cells[row][col] =
    (glyph, attribute byte), cursor (row, col) or None."""
    lines = text.split("\n")
    snaps = []
    for i, line in enumerate(lines):
        if line != "screen":
            continue
        rows = lines[i + 1 : i + 26]
        where = lines[i + 26].split()
        cursor = None if where[1] == "hidden" else (int(where[1]), int(where[2]))
        attrs = lines[i + 29 : i + 54]
        cells = [[(rows[r][c], int(attrs[r][2 * c : 2 * c + 2], 16)) for c in range(80)] for r in range(25)]
        snaps.append((cells, cursor))
    return snaps


def ansi(pc):
    return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2) | (pc & 8)


def look(attr):
    """(foreground, background) on a terminal of 16 colours: blink is a
    bright background; black on black a blank in white on black."""
    fg, bg = ansi(attr & 15), ansi((attr >> 4) & 7) | (8 if attr & 0x80 else 0)
    return (7, 0) if fg == 0 and bg == 0 else (fg, bg)


def sgr_cost(current, want, blank):
    """ESC [ the changed colours m; a blank needs only its background."""
    params = []
    if not blank and (current is None or want[0] != current[0]):
        params.append("3%d" % want[0] if want[0] < 8 else "9%d" % (want[0] - 8))
    if current is None or want[1] != current[1]:
        params.append("4%d" % want[1] if want[1] < 8 else "10%d" % (want[1] - 8))
    return len("\x1b[" + ";".join(params) + "m") if params else 0


def move_cost(frm, to):
    """The shortest of an absolute move, a move along the row or the
    column, and carriage return with line feeds."""
    if frm == to:
        return 0
    (r0, c0), (r, c) = frm, to
    best = len("\x1b[%d;%dH" % (r + 1, c + 1))
    if r == r0:
        best = min(best, len("\x1b[%dG" % (c + 1)), len("\x1b[%dC" % abs(c - c0)))
        if c0 - c <= 4 and c < c0:
            best = min(best, c0 - c)  # backspaces
    elif r > r0 and r - r0 <= 4:
        down = r - r0
        col = 0 if c == c0 else 1 if c == 0 else min(len("\x1b[%dG" % (c + 1)), 1 + len("\x1b[%dC" % c))
        best = min(best, down + col)
    return best


def glyph_bytes(glyph):
    return len(glyph.encode("utf-8"))


def limit_bytes(before, after, sgr):
    """Bytes an ideal writer sends to bring the terminal from `before` to
    `after` (cells and cursor), with the colours `sgr` in effect; returns
    (bytes, colours in effect after). `before` None: a cleared screen, in
    the background most of the frame's blanks have, cleared at the cost of
    ESC [H ESC [2J and the colour. Runs of one character cost it and ESC [n b;
    cells that did not change are written again instead of a move when that
    is shorter and they need no change of colours."""
    cells, cursor = after
    total = 0
    if before is None:
        counts = {}
        for row in cells:
            for glyph, attr in row:
                if glyph == " ":
                    bg = look(attr)[1]
                    counts[bg] = counts.get(bg, 0) + 1
        bg = max(counts, key=counts.get) if counts else 0
        old = [[(" ", None, bg)] * 80 for _ in range(25)]
        total += len("\x1b[H\x1b[2J") + sgr_cost(sgr, (sgr[0] if sgr else 7, bg), True)
        sgr = (sgr[0] if sgr else 7, bg)
        pos = (0, 0)
    else:
        old = [[(g, look(a)[0] if g != " " else None, look(a)[1]) for g, a in row] for row in before[0]]
        pos = before[1] or (0, 0)
    for r in range(25):
        want = [(g, look(a)[0] if g != " " else None, look(a)[1]) for g, a in cells[r]]
        c = 0
        while c < 80:
            if want[c] == old[r][c]:
                c += 1
                continue
            # Reach (r, c): move, or write again the cells in between.
            if pos[0] == r and 0 < c - pos[1] <= 4 and sgr is not None:
                gap = want[pos[1] : c]
                if all(g[2] == sgr[1] and (g[1] is None or g[1] == sgr[0]) for g in gap):
                    total += min(sum(glyph_bytes(g[0]) for g in gap), move_cost(pos, (r, c)))
                else:
                    total += move_cost(pos, (r, c))
            else:
                total += move_cost(pos, (r, c))
            glyph, fg, bg = want[c]
            total += sgr_cost(sgr, (fg if fg is not None else (sgr[0] if sgr else 7), bg), fg is None)
            sgr = (fg if fg is not None else (sgr[0] if sgr else 7), bg)
            run = 1
            while c + run < 80 and want[c + run] == want[c] and want[c + run] != old[r][c + run]:
                run += 1
            b = glyph_bytes(glyph)
            total += min(run * b, b + len("\x1b[%db" % (run - 1))) if run > 1 else b
            c += run
            pos = (r, min(c, 79))
    if cursor is not None:
        total += move_cost(pos, cursor)
    return total, sgr


def computed_limits(vornforms, directory, prompt):
    """The limits of the first frame and of each of VORN_KEYS, from the
    program's own screens."""
    clean_journals(directory)
    with open(os.path.join(directory, "limits.keys"), "w") as keys:
        keys.write(VORN_SCRIPT)
    dump = os.path.join(directory, "limits.dump")
    subprocess.run(
        [vornforms, "--headless", "--keys=limits.keys", "--dump=limits.dump", prompt],
        cwd=directory,
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
    )
    with open(dump, encoding="utf-8") as f:
        snaps = parse_dump(f.read())
    os.remove(dump)
    os.remove(os.path.join(directory, "limits.keys"))
    clean_journals(directory)
    limits = {}
    first, sgr = limit_bytes(None, snaps[0], None)
    limits["first frame"] = first
    for (label, _), before, after in zip(VORN_KEYS, snaps, snaps[1:]):
        limits[label], sgr = limit_bytes(before, after, sgr)
    return limits


# ---------------------------------------------------------------------------


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--vornforms", required=True, help="the program to measure")
    parser.add_argument("--inputs", required=True, help="the directory written by bench/make-inputs")
    parser.add_argument("--dialog", default=shutil.which("dialog"), help="the dialog program")
    parser.add_argument("--whiptail", default=shutil.which("whiptail"), help="the whiptail program")
    parser.add_argument("--runs", type=int, default=10, help="start-up runs per program, field count and size")
    parser.add_argument("--key-runs", type=int, default=3, help="runs of the key measurements per size")
    parser.add_argument("--compare", help="another build, timed at start-up in the same rounds")
    parser.add_argument("--fields", default=",".join(str(n) for n in FIELD_COUNTS), help="field counts")
    parser.add_argument("--sizes", default="80x25,132x43")
    parser.add_argument("--quiet", type=float, default=0.3, help="seconds of silence that end a burst")
    parser.add_argument("--timeout", type=float, default=20.0)
    parser.add_argument("--json", help="write the results here as well")
    args = parser.parse_args()
    if not args.dialog or not args.whiptail:
        sys.exit("terminal_bench: dialog and whiptail must be installed")

    vorn = os.path.abspath(args.vornforms)
    compare = os.path.abspath(args.compare) if args.compare else None
    field_counts = [int(n) for n in args.fields.split(",")]
    inputs = os.path.abspath(args.inputs)
    fields, tax, big = (os.path.join(inputs, d) for d in ("fields", "tax", "big"))
    key_programs = [
        ("vornforms FIELDS15 (15 fields)", [vorn, "FIELDS15.PRO"], fields, b"Data Entry mode", VORN_KEYS),
        ("vornforms TAX (15 fields)", [vorn, "TAX.PRO"], tax, b"Data Entry mode", VORN_KEYS),
        ("vornforms BIG (255 fields)", [vorn, "BIG.PRO", "BIG.FRM"], big, b"Data Entry mode", VORN_KEYS),
        ("dialog 15 fields", dialog_argv(args.dialog, 15), tax, b"Bench form", DIALOG_KEYS),
        ("whiptail inputbox", whiptail_argv(args.whiptail), tax, b"Bench form", WHIPTAIL_KEYS),
    ]

    results = {"runs": args.runs, "key_runs": args.key_runs, "sizes": {}}
    results["limits"] = {
        "vornforms FIELDS15 (15 fields)": computed_limits(vorn, fields, "FIELDS15.PRO"),
        "vornforms TAX (15 fields)": computed_limits(vorn, tax, "TAX.PRO"),
        "vornforms BIG (255 fields)": computed_limits(vorn, big, "BIG.PRO"),
    }
    results["issue_limits"] = ISSUE_LIMITS
    for size in args.sizes.split(","):
        cols, rows = (int(n) for n in size.split("x"))
        names = ["vornforms", "dialog"] + (["compare"] if args.compare else [])
        startup = {n: {name: [] for name in names} for n in field_counts}
        frames = {n: {name: [] for name in names} for n in field_counts}
        whiptail = []
        for _ in range(args.runs):
            # Taken in turn, so that all see the same machine.
            for n in field_counts:
                programs = [
                    ("vornforms", [vorn, "FIELDS%d.PRO" % n], b"Data Entry mode"),
                    ("dialog", dialog_argv(args.dialog, n), b"Bench form"),
                ]
                if args.compare:
                    programs.append(("compare", [compare, "FIELDS%d.PRO" % n], b"Data Entry mode"))
                for name, argv, marker in programs:
                    r = measure(argv, fields, rows, cols, marker, [], args)
                    startup[n][name].append(r["startup_s"])
                    frames[n][name].append(r["first_frame_bytes"])
            whiptail.append(measure(whiptail_argv(args.whiptail), fields, rows, cols, b"Bench form", [], args)["startup_s"])
        keys = {}
        for name, argv, cwd, marker, key_list in key_programs:
            runs = [measure(argv, cwd, rows, cols, marker, key_list, args) for _ in range(args.key_runs)]
            keys[name] = {"first frame": summary([r["first_frame_bytes"] for r in runs])}
            for label, _ in key_list:
                keys[name][label] = summary([r["keys"][label] for r in runs])
        out = {"startup": {}, "keys": keys, "whiptail_startup_s": summary(whiptail)}
        for n in field_counts:
            v, d = summary(startup[n]["vornforms"]), summary(startup[n]["dialog"])
            out["startup"][str(n)] = {
                "vornforms_s": v,
                "dialog_s": d,
                "ratio": v["median"] / d["median"],
                "vornforms_first_frame_bytes": summary(frames[n]["vornforms"]),
                "dialog_first_frame_bytes": summary(frames[n]["dialog"]),
            }
            if args.compare:
                c = summary(startup[n]["compare"])
                out["startup"][str(n)].update(
                    {"compare_s": c, "compare_ratio": c["median"] / d["median"], "vornforms_to_compare": v["median"] / c["median"]}
                )
        results["sizes"][size] = out
    typed = {}
    for term in TERMS:
        r = measure([vorn, "TAX.PRO"], tax, 25, 80, b"Data Entry mode", VORN_KEYS[:2], args, term)
        typed[term] = {label: r["keys"][label] for label, _ in VORN_KEYS[:2]}
    results["typed_by_term"] = typed

    for size, out in results["sizes"].items():
        print("window %s, %d start-up runs each, %d key runs: medians (min-max)" % (size, args.runs, args.key_runs))
        for n, s in out["startup"].items():
            print(
                "  %3s fields: start-up vornforms %6.2f ms (%.2f-%.2f), dialog %6.2f ms (%.2f-%.2f), ratio %.2f;"
                " first frame %d / %d bytes"
                % (
                    n,
                    s["vornforms_s"]["median"] * 1e3,
                    s["vornforms_s"]["min"] * 1e3,
                    s["vornforms_s"]["max"] * 1e3,
                    s["dialog_s"]["median"] * 1e3,
                    s["dialog_s"]["min"] * 1e3,
                    s["dialog_s"]["max"] * 1e3,
                    s["ratio"],
                    s["vornforms_first_frame_bytes"]["median"],
                    s["dialog_first_frame_bytes"]["median"],
                )
            )
            if "compare_s" in s:
                print(
                    "             compare %6.2f ms (%.2f-%.2f), ratio to dialog %.2f; vornforms / compare %.2f"
                    % (
                        s["compare_s"]["median"] * 1e3,
                        s["compare_s"]["min"] * 1e3,
                        s["compare_s"]["max"] * 1e3,
                        s["compare_ratio"],
                        s["vornforms_to_compare"],
                    )
                )
        print("  whiptail --inputbox: start-up %.2f ms" % (out["whiptail_startup_s"]["median"] * 1e3))
        for name, k in out["keys"].items():
            limits = results["limits"].get(name, {})
            parts = []
            for label, b in k.items():
                text = "%s %d" % (label, b["median"])
                if label in limits:
                    text += " (limit %d)" % limits[label]
                parts.append(text)
            print("  %s: %s bytes" % (name, ", ".join(parts)))
    print("typed character, first / second, bytes (vornforms TAX, 80x25):")
    for term, t in results["typed_by_term"].items():
        print("  %-16s %d / %d" % (term, t["typed character"], t["second typed character"]))
    if args.json:
        with open(args.json, "w") as f:
            json.dump(results, f, indent=2)


if __name__ == "__main__":
    main()
