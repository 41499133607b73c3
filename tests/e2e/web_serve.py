#!/usr/bin/env python3
"""vornforms --serve driven over HTTP on 127.0.0.1: the access token, the
guards of changing requests, the field checks of the engine, the answer sets,
printing, separate sessions and the journal after a killed server.

Usage: web_serve.py PROGRAM WORKDIR (WORKDIR holds a copy of examples/tax)."""
import http.client
import json
import os
import re
import signal
import socket
import subprocess
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import webtest  # noqa: E402

PROGRAM, WORK = sys.argv[1], sys.argv[2]
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)


def Server(*options):
    """The server in WORK on the tax example (lib/webtest.py)."""
    return webtest.Server(PROGRAM, WORK, *options)


class Browser:
    """One browser: its cookies, its session's address and token."""

    def __init__(self, server, cookies=None):
        self.server = server
        self.cookies = dict(cookies or {})

    def request(self, method, path, body=None, headers=None):
        conn = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=30)
        h = dict(headers or {})
        if self.cookies:
            h["Cookie"] = "; ".join("%s=%s" % kv for kv in self.cookies.items())
        conn.request(method, path, body=body, headers=h)
        r = conn.getresponse()
        data = r.read()
        for k, v in r.getheaders():
            if k.lower() == "set-cookie":
                name, value = v.split(";")[0].split("=", 1)
                self.cookies[name] = value
        conn.close()
        return r, data

    def open(self):
        r, _ = self.request("GET", "/")
        assert r.status == 303, r.status
        self.base = r.getheader("Location")
        r, page = self.request("GET", self.base)
        self.page = page.decode()
        self.csrf = re.search(r'data-csrf="([0-9a-f]+)"', self.page).group(1)
        return r

    def field(self, name, value, headers=None):
        h = {"Content-Type": "application/json", "X-CSRF-Token": self.csrf}
        h.update(headers or {})
        r, data = self.request("POST", self.base + "api/field",
                               json.dumps({"field": name, "value": value}), h)
        return r, (json.loads(data) if r.status == 200 else data.decode())

    def post(self, **form):
        form.setdefault("csrf", self.csrf)
        body = urllib.parse.urlencode({k.replace("_", "-"): v for k, v in form.items()})
        return self.request("POST", self.base + "form", body,
                            {"Content-Type": "application/x-www-form-urlencoded"})


def fields_of(reply):
    return {f["name"]: f for f in reply["fields"]}


def test_token():
    token_file = os.path.join(WORK, "token.txt")
    with open(token_file, "w") as f:
        f.write("s3cr3t-token-0123456789\n")
    server = Server("--token-file=" + token_file)
    try:
        check(server.url.endswith("?token=s3cr3t-token-0123456789"), "the URL carries the token")
        b = Browser(server)
        r, data = b.request("GET", "/")
        check(r.status == 401 and b"token" in data, "no token: 401 (%d)" % r.status)
        check(r.getheader("X-Content-Type-Options") == "nosniff", "a 401 has the headers too")
        # A body announced but never sent: refused at once, nothing read.
        conn = socket.create_connection(("127.0.0.1", server.port), timeout=5)
        conn.sendall(b"POST /s/0/form HTTP/1.1\r\nHost: x\r\nContent-Length: 60000\r\n\r\n")
        started = time.monotonic()
        answer = conn.recv(4096)
        conn.close()
        check(answer.startswith(b"HTTP/1.1 401") and time.monotonic() - started < 3,
              "401 before the body is read: %r" % answer[:40])
        r, _ = b.request("GET", "/", headers={"Authorization": "Bearer wrong-token-0123456789"})
        check(r.status == 401, "a wrong token: 401")
        r, _ = b.request("GET", "/?token=s3cr3t-token-0123456789")
        check(r.status == 303 and "vf_token" in b.cookies, "the URL's token becomes a cookie")
        r = b.open()
        check(r.status == 200, "with the token's cookie the page comes")
    finally:
        server.stop()


def test_session(server):
    b = Browser(server)
    b.open()
    check("Income Tax Worksheet 2026" in b.page, "the title is on the page")
    check('id="row-A4" hidden' in b.page, "the spouse's name is hidden while Married is empty")
    for header in ("Content-Security-Policy", "Referrer-Policy", "X-Frame-Options"):
        r, _ = b.request("GET", b.base)
        check(r.getheader(header), "header " + header)
    check("frame-ancestors 'none'" in r.getheader("Content-Security-Policy"), "frame-ancestors")

    # The engine's verdicts and messages.
    r, reply = b.field("C5", "13/45/26")
    check(not reply["accepted"] and reply["message"] == '"13/45/26" is not a valid date (MM/DD/YY)',
          "a wrong date gets the date message: %r" % (reply,))
    r, reply = b.field("A2", "123456789")
    check(reply["accepted"] and reply["stored"] == "123-45-6789", "literals put in place")
    r, reply = b.field("A3", "y")
    check(reply["stored"] == "Y" and fields_of(reply)["A4"]["shown"], "Married Y shows the spouse")
    r, reply = b.field("A3", "n")
    check(not fields_of(reply)["A4"]["shown"], "Married N hides the spouse")
    r, reply = b.field("B1", "52000")
    refund = fields_of(reply)["B4"]["text"]
    r, reply = b.field("B1", "60000")
    check(fields_of(reply)["B4"]["text"] != refund and fields_of(reply)["B4"]["computed"],
          "a computed field follows its inputs")
    r, reply = b.field("B1", "1234567890123")
    check(not reply["accepted"] and "places before the point" in reply["message"] and
          reply["stored"].strip() == "60000.00", "a refused number keeps the field as it was")
    r, reply = b.field("A1", "<script>alert(1)</script>")
    check(reply["accepted"], "a text with markup is only text")
    r, page = b.request("GET", b.base)
    check(b"<script>alert" not in page and b"&lt;script&gt;alert(1)" in page, "shown escaped")

    # Guards of changing requests.
    r, text = b.field("A1", "x", {"X-CSRF-Token": "0" * 32})
    check(r.status == 403, "a wrong CSRF token: 403")
    r, text = b.field("A1", "x", {"Origin": "http://evil.example"})
    check(r.status == 403, "another origin: 403")
    r, _ = b.post(csrf="", action="clear-yes")
    check(r.status == 403, "a form post without the token: 403")
    r, data = b.request("POST", b.base + "api/field", "x" * (70 * 1024),
                        {"X-CSRF-Token": b.csrf, "Content-Type": "application/json"})
    check(r.status == 413, "a body over 64 KiB: 413 (%d)" % r.status)
    r, data = b.request("POST", b.base + "api/field", "{nope",
                        {"X-CSRF-Token": b.csrf, "Content-Type": "application/json"})
    check(r.status == 400 and data, "malformed JSON: 400 with a message")
    r, data = b.request("GET", "/s/" + "0" * 32 + "/api/help")
    check(r.status == 410, "an unknown session: 410")

    # Answer sets.
    r, page = b.post(action="save", save_name="TAX.PRO", save_title="x")
    check(b"Unable to write TAX.PRO: it is the prompt file" in page, "Save's refusal of its file")
    r, page = b.post(action="save", save_name="../X.RSP", save_title="x")
    check(b"not a name of a file in this directory" in page, "a name elsewhere is refused")
    r, page = b.post(action="save", save_name="WEB.RSP", save_title="From the web")
    check(b"Saved as WEB.RSP" in page and os.path.exists(os.path.join(WORK, "WEB.RSP")), "saved")
    r, page = b.post(action="save", save_name="WEB.RSP", save_title="Again")
    check(b"The file WEB.RSP already exists.  Okay to delete it? " in page, "replace asks first")
    r, page = b.post(action="save-replace", save_name="WEB.RSP", save_title="Again")
    check(b"Saved as WEB.RSP" in page, "replaced when asked to")
    with open(os.path.join(WORK, "TAX.ndx"), "rb") as f:
        check(b"Again" in f.read(), "the index has the new title")
    b.post(action="clear-yes")
    r, reply = b.field("A3", "")
    check(fields_of(reply)["A1"]["text"].strip() == "", "clear empties the answers")
    r, page = b.post(action="retrieve:WEB.RSP")
    check(b"&lt;script&gt;alert(1)&lt;/script&gt;" in page and b"123-45-6789" in page,
          "retrieve brings the answers back")
    r, page = b.post(action="delete:WEB.RSP")
    check(b"Okay to delete WEB.RSP? " in page, "delete asks first")
    r, page = b.post(action="delete-yes:WEB.RSP")
    check(not os.path.exists(os.path.join(WORK, "WEB.RSP")), "deleted")

    # Printing: the PDF of the program's renderer, with the form's text.
    b.field("A1", "Ada Lovelace")
    r, pdf = b.post(action="print:current")
    check(r.getheader("Content-Type") == "application/pdf" and pdf.startswith(b"%PDF"), "a PDF")
    text = subprocess.run(["pdftotext", "-layout", "-", "-"], input=pdf,
                          capture_output=True).stdout.decode()
    check("INCOME TAX WORKSHEET 2026" in text and "Ada Lovelace" in text, "the PDF is the form")

    # Another browser (and another tab of this one) has answers of its own.
    other = Browser(server)
    other.open()
    check("Ada Lovelace" not in other.page, "another browser sees none of these answers")
    tab = Browser(server, b.cookies)
    tab.open()
    check(tab.base != b.base and "Ada Lovelace" not in tab.page, "another tab neither")
    stolen = Browser(server, {"vf_client": other.cookies["vf_client"]})
    r, _ = stolen.request("GET", b.base + "api/help")
    check(r.status == 410, "a session answers only the browser that made it")
    return b


def test_journal():
    server = Server()
    b = Browser(server)
    b.open()
    b.field("A1", "Unsaved Person")
    server.stop(signal.SIGKILL)
    # The workers see their socket close and end; the journal stays.
    time.sleep(0.5)
    server = Server()
    try:
        stranger = Browser(server)
        stranger.open()
        check("Bring them back?" not in stranger.page, "another browser is not offered them")
        back = Browser(server, b.cookies)
        back.open()
        check("Answers were not saved when the program stopped.  Bring them back? " in back.page,
              "the same browser is offered its answers")
        r, page = back.post(action="journal-yes")
        check(b'value="Unsaved Person"' in page, "Yes brings them back")
    finally:
        server.stop()


def main():
    test_token()
    server = Server()
    try:
        test_session(server)
    finally:
        server.stop()
    test_journal()
    if failures:
        print("%d checks failed" % len(failures), file=sys.stderr)
        sys.exit(1)
    print("web_serve: every check passed")


main()
