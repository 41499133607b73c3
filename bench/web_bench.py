#!/usr/bin/env python3
"""vornforms --serve under load, on 127.0.0.1 only, bounded in count and time.

- 50 browser clients at once, each filling and saving 20 answer sets in one
  directory, while a terminal clerk (--headless --keys) saves 20 of its own:
  lost sets and errors, requests per second, the 50th and 99th percentile
  and the worst latency of a field check and of a save;
- memory per session (the worker processes' proportional set size) and the
  start of a session (GET / until its worker answers);
- the first page load, bytes and time, for the tax example and a prompt file
  of 255 fields.

Usage: web_bench.py --vornforms PROGRAM --src SRC [--clients 50] [--sets 20]
                    [--json OUT]"""
import argparse
import json
import re
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "e2e", "lib"))
from webtest import Client, Server  # noqa: E402

DEADLINE = 600  # seconds for the whole run


def pct(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(round(p / 100 * (len(values) - 1))))] * 1000


def summary(values):
    return {"count": len(values), "p50_ms": pct(values, 50), "p99_ms": pct(values, 99),
            "max_ms": max(values) * 1000}


def timed(fn, *args, **kw):
    t = time.perf_counter()
    result = fn(*args, **kw)
    return time.perf_counter() - t, result


def worker_memory_kib(server_pid):
    """The resident and the proportional set size of each worker the server
    started (the proportional one shares the pages all workers map)."""
    rss, pss = [], []
    for task in os.listdir("/proc/%d/task" % server_pid):
        with open("/proc/%d/task/%s/children" % (server_pid, task)) as f:
            for pid in f.read().split():
                try:
                    with open("/proc/%s/smaps_rollup" % pid) as rollup:
                        for line in rollup:
                            if line.startswith("Rss:"):
                                rss.append(int(line.split()[1]))
                            elif line.startswith("Pss:"):
                                pss.append(int(line.split()[1]))
                except OSError:
                    pass
    return rss, pss


def pss_kib(pid):
    with open("/proc/%d/smaps_rollup" % pid) as s:
        for line in s:
            if line.startswith("Pss:"):
                return int(line.split()[1])
    return 0


def first_load(program, work, prompt, runs=10):
    """GET / (a new session), its page, the style sheet and the script."""
    times, sizes = [], []
    with Server(program, work, prompt=prompt) as server:
        for _ in range(runs):
            client = Client(server)
            t = time.perf_counter()
            r, _ = client.request("GET", "/")
            total = 0
            r, page = client.request("GET", r.getheader("Location"))
            total += len(page)
            for asset in ("/page.css", "/page.js"):
                r, data = client.request("GET", asset)
                total += len(data)
            times.append(time.perf_counter() - t)
            sizes.append(total)
    return {"bytes": sizes[0], **summary(times)}


def load_run(args, work):
    """The clients and the terminal clerk at once."""
    errors = []
    field_times, save_times, start_times = [], [], []
    lock = threading.Lock()
    server = Server(args.vornforms, work)
    deadline = time.monotonic() + DEADLINE
    try:
        go = threading.Barrier(args.clients + 1)

        def clerk(c):
            try:
                client = Client(server, keep_alive=True)
                dt, _ = timed(client.open)
                with lock:
                    start_times.append(dt)
                go.wait(timeout=120)
                for n in range(args.sets):
                    if time.monotonic() > deadline:
                        raise TimeoutError("over the time allowed")
                    mine = []
                    for name, value in (("A1", "Client %d set %d" % (c, n)), ("A2", "123456789"),
                                        ("A3", "N"), ("B1", str(40000 + c * 100 + n)),
                                        ("C1", "12"), ("C5", "01/15/27")):
                        dt, reply = timed(client.field, name, value)
                        mine.append(dt)
                        if not reply["accepted"]:
                            raise RuntimeError("%s %r refused" % (name, value))
                    name = "C%02dS%02d.RSP" % (c, n)
                    dt, (r, page) = timed(client.post, action="save", save_name=name,
                                          save_title="client %d" % c)
                    if b"Saved as " + name.encode() not in page:
                        notice = re.search(rb'class=notice role=status>([^<]*)<', page)
                        raise RuntimeError("%s not saved: %d %s" % (
                            name, r.status, notice.group(1).decode() if notice else page[:200]))
                    with lock:
                        field_times.extend(mine)
                        save_times.append(dt)
            except Exception as e:
                with lock:
                    errors.append("client %d: %s" % (c, e))

        keys = "".join("/gA1<Enter>Terminal set %d<Enter>/<Enter>r<Enter>T%02d.RSP<Enter>"
                       "terminal<Enter><A-x>" % (n, n) for n in range(args.sets)) + "/qy"
        with open(os.path.join(work, "keys.txt"), "w") as f:
            f.write(keys)
        threads = [threading.Thread(target=clerk, args=(c,)) for c in range(args.clients)]
        for t in threads:
            t.start()
        go.wait(timeout=300)
        rss, pss = worker_memory_kib(server.proc.pid)
        server_pss = pss_kib(server.proc.pid)
        began = time.perf_counter()
        term = subprocess.run([args.vornforms, "--headless", "--keys=keys.txt", "TAX"], cwd=work,
                              timeout=300, capture_output=True, text=True)
        if term.returncode != 0:
            errors.append("terminal: status %d %s" % (term.returncode, term.stderr))
        for t in threads:
            t.join(timeout=max(1, deadline - time.monotonic()))
        wall = time.perf_counter() - began
    finally:
        server.stop()

    with open(os.path.join(work, "TAX.ndx"), "rb") as f:
        index = f.read()
    listed = {index[i:i + 13].split(b"\0")[0].decode() for i in range(0, len(index), 77)}
    wanted = {"C%02dS%02d.RSP" % (c, n) for c in range(args.clients) for n in range(args.sets)}
    wanted |= {"T%02d.RSP" % n for n in range(args.sets)}
    lost = sorted(n for n in wanted if n not in listed or not os.path.exists(os.path.join(work, n)))
    return {
        "clients": args.clients, "sets_each": args.sets, "saved_wanted": len(wanted),
        "lost": len(lost), "lost_names": lost[:10], "errors": errors[:10],
        "error_count": len(errors), "wall_s": wall,
        "field_check": summary(field_times), "save": summary(save_times),
        "session_start": summary(start_times),
        "worker_rss_kib": {"count": len(rss), "mean": statistics.mean(rss) if rss else 0,
                           "max": max(rss) if rss else 0},
        "worker_pss_kib": {"count": len(pss), "mean": statistics.mean(pss) if pss else 0,
                           "max": max(pss) if pss else 0},
        "server_pss_kib": server_pss,
    }


def rate_run(args, work, what, seconds=5):
    """Requests per second of one kind from all clients at once, for a
    bounded time."""
    counts = []
    lock = threading.Lock()
    with Server(args.vornforms, work) as server:
        clients = []
        for _ in range(args.clients):
            c = Client(server, keep_alive=True)
            c.open()
            clients.append(c)
        go = threading.Barrier(args.clients + 1)
        stop_at = [0.0]

        def run(i, c):
            go.wait(timeout=60)
            n = 0
            while time.perf_counter() < stop_at[0]:
                if what == "field":
                    c.field("B1", str(1000 + n % 5000))
                else:
                    c.post(action="save-replace", save_name="R%02d.RSP" % i, save_title="rate")
                n += 1
            with lock:
                counts.append(n)

        threads = [threading.Thread(target=run, args=(i, c)) for i, c in enumerate(clients)]
        for t in threads:
            t.start()
        stop_at[0] = time.perf_counter() + seconds
        go.wait(timeout=60)
        for t in threads:
            t.join(timeout=seconds + 60)
    return sum(counts) / seconds


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--vornforms", required=True)
    p.add_argument("--src", required=True)
    p.add_argument("--clients", type=int, default=50)
    p.add_argument("--sets", type=int, default=20)
    p.add_argument("--json")
    args = p.parse_args()
    scratch = tempfile.mkdtemp(prefix="vorn-web-bench-")
    try:
        tax = os.path.join(scratch, "tax")
        shutil.copytree(os.path.join(args.src, "examples", "tax"), tax)
        fields = os.path.join(scratch, "inputs")
        subprocess.run([os.path.join(args.src, "bench", "make-inputs"), fields], check=True,
                       capture_output=True, timeout=300)
        result = {"load": load_run(args, tax)}
        for what in ("field", "save"):
            result["rps_" + what] = rate_run(args, tax, what)
        fresh = os.path.join(scratch, "tax-fresh")
        shutil.copytree(os.path.join(args.src, "examples", "tax"), fresh)
        result["first_load_tax"] = first_load(args.vornforms, fresh, "TAX")
        result["first_load_255"] = first_load(args.vornforms, os.path.join(fields, "fields"),
                                              "FIELDS255")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    text = json.dumps(result, indent=2)
    print(text)
    if args.json:
        with open(args.json, "w") as f:
            f.write(text)


main()
