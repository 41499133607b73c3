"""Helpers of the scripts that drive vornforms --serve: a server on a free
port of 127.0.0.1 that is always stopped, a client that keeps its cookies,
and headless Chromium through Selenium with bounded waits."""
import http.client
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import urllib.parse


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """vornforms --serve in WORK, listening on 127.0.0.1 only."""

    def __init__(self, program, work, *options, prompt="TAX"):
        self.port = free_port()
        self.proc = subprocess.Popen(
            [program, "--serve=127.0.0.1:%d" % self.port, *options, prompt],
            cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()  # the server prints its address when it listens
        if "serving" not in line:
            self.stop()
            raise RuntimeError("server did not start: %r" % line)
        self.url = line.split()[-1]

    def stop(self, sig=signal.SIGTERM):
        if self.proc.poll() is None:
            self.proc.send_signal(sig)
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait(timeout=10)
        for stream in (self.proc.stdout, self.proc.stderr):
            stream.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


class Client:
    """One browser over plain HTTP: its cookies, its session's address and
    its page's CSRF token."""

    def __init__(self, server, cookies=None, keep_alive=False):
        self.server = server
        self.cookies = dict(cookies or {})
        # A browser keeps its connection open between requests; the tests
        # open one for each.
        self.keep_alive = keep_alive
        self.conn = None

    def request(self, method, path, body=None, headers=None):
        h = dict(headers or {})
        if self.cookies:
            h["Cookie"] = "; ".join("%s=%s" % kv for kv in self.cookies.items())
        for attempt in (1, 2):
            if self.conn is None:
                self.conn = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=30)
            try:
                self.conn.request(method, path, body=body, headers=h)
                r = self.conn.getresponse()
                data = r.read()
                break
            except (http.client.RemoteDisconnected, BrokenPipeError, ConnectionResetError):
                # The server closed a kept connection between two requests:
                # once more on a new one.
                self.conn.close()
                self.conn = None
                if attempt == 2 or not self.keep_alive:
                    raise
            finally:
                if not self.keep_alive and self.conn is not None:
                    self.conn.close()
                    self.conn = None
        for k, v in r.getheaders():
            if k.lower() == "set-cookie":
                name, value = v.split(";")[0].split("=", 1)
                self.cookies[name] = value
        return r, data

    def open(self):
        r, _ = self.request("GET", "/")
        if r.status != 303:
            raise RuntimeError("GET / answered %d" % r.status)
        self.base = r.getheader("Location")
        r, page = self.request("GET", self.base)
        self.page = page.decode()
        self.csrf = re.search(r'data-csrf="([0-9a-f]+)"', self.page).group(1)
        return r

    def field(self, name, value):
        h = {"Content-Type": "application/json", "X-CSRF-Token": self.csrf}
        r, data = self.request("POST", self.base + "api/field",
                               json.dumps({"field": name, "value": value}), h)
        if r.status != 200:
            raise RuntimeError("api/field answered %d: %r" % (r.status, data[:200]))
        return json.loads(data)

    def post(self, **form):
        form.setdefault("csrf", self.csrf)
        body = urllib.parse.urlencode({k.replace("_", "-"): v for k, v in form.items()})
        return self.request("POST", self.base + "form", body,
                            {"Content-Type": "application/x-www-form-urlencoded"})


def chromium_found():
    return shutil.which("chromium") and shutil.which("chromedriver")


class Browser:
    """Headless Chromium in a profile of its own, ended (with every process
    it started) by stop()."""

    def __init__(self, width=1280, height=900, scripts=True):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service

        self.profile = tempfile.mkdtemp(prefix="vorn-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium")
        for flag in ("--headless", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--disable-dev-shm-usage",
                     "--user-data-dir=" + self.profile,
                     "--window-size=%d,%d" % (width, height)):
            options.add_argument(flag)
        if os.geteuid() == 0:
            # Chromium's sandbox refuses to run as root; nowhere else is it
            # turned off.
            options.add_argument("--no-sandbox")
        if not scripts:
            options.add_experimental_option(
                "prefs", {"profile.managed_default_content_settings.javascript": 2})
        # The driver in a process group of its own, so that stop() reaches
        # the browser it started even when quit() does not.
        service = Service(shutil.which("chromedriver"), popen_kw={"start_new_session": True})
        self.service = service
        try:
            self.driver = webdriver.Chrome(service=service, options=options)
        except Exception:
            self._kill_group()
            shutil.rmtree(self.profile, ignore_errors=True)
            raise
        self.driver.set_page_load_timeout(30)
        self.driver.set_script_timeout(30)
        if height != 900 or width != 1280:
            self.driver.set_window_size(width, height)

    def _kill_group(self):
        proc = getattr(self.service, "process", None)
        if proc is not None:
            try:
                os.killpg(proc.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass

    def stop(self):
        try:
            self.driver.quit()
        except Exception:
            pass
        self._kill_group()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
