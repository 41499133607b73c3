#!/usr/bin/env python3
"""Two servers and a terminal program on one directory, all saving at once,
as offices run several servers against one shared directory: every answer
set ends up in the index and in its file, none lost, none mixed up.

Usage: web_shared_dir.py PROGRAM WORK (WORK holds a copy of examples/tax)."""
import os
import subprocess
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from webtest import Client, Server  # noqa: E402

PROGRAM, WORK = sys.argv[1], sys.argv[2]
CLIENTS, SETS, TERMINAL_SETS = 4, 6, 12
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)


def clerk(server, tag, start):
    try:
        client = Client(server)
        client.open()
        start.wait(timeout=60)
        for n in range(SETS):
            name = "%s%02d.RSP" % (tag, n)
            reply = client.field("A1", "Clerk %s set %d" % (tag, n))
            check(reply["accepted"], name + ": the name is taken")
            r, page = client.post(action="save", save_name=name, save_title="by " + tag)
            check(b"Saved as " + name.encode() in page, name + ": saved (%d)" % r.status)
    except Exception as e:
        check(False, "clerk %s: %s" % (tag, e))


def terminal_keys():
    keys = []
    for n in range(TERMINAL_SETS):
        keys.append("/gA1<Enter>Terminal set %d<Enter>/<Enter>r<Enter>T%02d.RSP<Enter>" % (n, n))
        # The title is asked with the last one filled in: the same typed
        # over it.
        keys.append("terminal<Enter><A-x>")
    keys.append("/qy")
    return "".join(keys)


def main():
    with open(os.path.join(WORK, "keys.txt"), "w") as f:
        f.write(terminal_keys())
    servers = [Server(PROGRAM, WORK), Server(PROGRAM, WORK)]
    try:
        start = threading.Barrier(len(servers) * CLIENTS + 1)
        threads = [threading.Thread(target=clerk, args=(s, "S%dC%d" % (i, c), start))
                   for i, s in enumerate(servers) for c in range(CLIENTS)]
        for t in threads:
            t.start()
        start.wait(timeout=60)
        terminal = subprocess.run([PROGRAM, "--headless", "--keys=keys.txt", "TAX"], cwd=WORK,
                                  timeout=120, capture_output=True, text=True)
        check(terminal.returncode == 0, "the terminal program ended with %d: %s" % (
            terminal.returncode, terminal.stderr))
        for t in threads:
            t.join(timeout=120)
    finally:
        for s in servers:
            s.stop()

    with open(os.path.join(WORK, "TAX.ndx"), "rb") as f:
        index = f.read()
    check(len(index) % 77 == 0, "the index is whole records")
    listed = {index[i:i + 13].split(b"\0")[0].decode() for i in range(0, len(index), 77)}
    expected = {"%s%02d.RSP" % ("S%dC%d" % (i, c), n): "Clerk S%dC%d set %d" % (i, c, n)
                for i in range(2) for c in range(CLIENTS) for n in range(SETS)}
    expected.update({"T%02d.RSP" % n: "Terminal set %d" % n for n in range(TERMINAL_SETS)})
    expected.update({"SMITH.RSP": "Mary A Smith", "PUBLIC.RSP": "John Q Public"})
    for name, person in expected.items():
        check(name in listed, name + " is in the index")
        try:
            with open(os.path.join(WORK, name), "rb") as f:
                answers = f.read().split(b"\r\n")
            check(answers[1].rstrip() == person.encode(), "%s holds %r: %r" % (
                name, person, answers[1]))
        except OSError as e:
            check(False, "%s: %s" % (name, e))
    check(len(listed) == len(expected), "the index lists %d sets, %d were saved" % (
        len(listed), len(expected)))
    print("web_shared_dir: %d sets saved at once by two servers and a terminal" % len(expected))
    if failures:
        print("%d checks failed" % len(failures), file=sys.stderr)
        sys.exit(1)


main()
