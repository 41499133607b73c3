#!/usr/bin/env python3
"""The browser's answers are the terminal's: a table of values over every
field kind and picture of the examples and of a fixture, each typed once at
the terminal (--headless --keys, then Save), once through the server's HTTP
interface (then Save) and once by --import. For every value:

- the same verdict from all three: the terminal refuses a value with a beep
  or by keeping the cursor in the field, the server and --import with a
  message;
- the server's message is the one --import gives for it;
- a value in a spreadsheet's form that --import converts (SPREADSHEET_FORMS)
  is refused by the terminal and the server and taken by --import with the
  answers the server saves for the field's own form;
- for an accepted value the same response file from the terminal and the
  server, byte for byte, and the same answers from --import.

Usage: web_differential.py PROGRAM SRC WORK"""
import concurrent.futures
import csv
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from webtest import Client, Server  # noqa: E402

PROGRAM, SRC, WORK = sys.argv[1], sys.argv[2], sys.argv[3]
FIXTURE = os.path.join(SRC, "tests", "fixtures", "web", "PICTURES.PRO")
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)


# What is typed, by what the field is. Each kind's edge cases: literals
# typed and left out, wrong letters and digits, too short and too long,
# dates that do not exist, signs, places, markup and accents.
TEXT = ["", "hello", "Ada Lovelace", "<script>alert(1)</script>", "  leading", "trailing  ",
        "x" * 24, "O'Brien & Sons", "50% off; #3", "tab", "`~!@$^*()_+={}[]|\\:\";',./?",
        "Zoë", "café", "straße", "€uro", "ÆØÅ"]
UPPER_ONE = ["", "y", "Y", "n", "N", "1", "yes", " ", "é", "*"]
LETTERS = ["", "smith", "Smith", "SMITH", "O'Brien", "smith2", "2smith", "Van Dyke", "ñandu",
           "é", "abcdefghijklmnopqrstuvwxyz"]
STATE = ["", "or", "OR", "Or", "o", "O1", "ORE", "  ", "ñ"]
DIGITS5 = ["", "97201", "00501", "9720", "972011", "9720a", "97-01", "9 201", " 9720", "٣٣٣٣٣"]
DATE = ["", "041026", "04/10/26", "4/10/26", "13/45/26", "02/29/24", "02/29/25", "00/00/00",
        "12/31/99", "01/01/00", "1231", "123126", "12/31/2026", "ab/cd/ef", "06-15-26",
        "06/31/26", "11/30/26", "02/30/27", "1/1/1", "  /  /  "]
SSN = ["", "123456789", "123-45-6789", "12345678", "1234567890", "12a456789", "123 45 6789",
       "123-456-789", "000-00-0000", "-123456789"]
PHONE = ["", "2125551234", "(212) 555-1234", "(212)555-1234", "212-555-1234", "5551234",
         "21255512345", "212555123a", "(212) 555-123", "+1 212 555 1234"]
NUMBER2 = ["", "0", "52000", "52000.5", "52000.55", "52000.555", ".5", "-5", "+5", "1e3",
           "12,000", "abc", "1234567890", "12345678901", "123456789012", "0.01", "00012.30",
           " 7", "7 ", "1.2.3", "$5", "½"]
NUMBER0 = ["", "0", "10", "10.5", "-1", "999", "9999999999", "99999999999", "007", "1.", "x"]
MONEY = ["", "5", "-5", "+5", "-1234.56", "1234.567", "12345.6", "-0", "--5", "5-", "$5", "a"]

# The fields of each prompt file the table types into, with their values:
# one field of every picture and kind (a field asked only under a condition
# is left out; another field has its picture).
FIELDS = {
    "tax": {"A1": TEXT, "A2": SSN, "A3": UPPER_ONE, "A6": TEXT, "A7": TEXT[:4], "A8": DIGITS5,
            "B1": NUMBER2, "C1": NUMBER0, "C5": DATE},
    "member": {"A1": DIGITS5, "A2": LETTERS, "A3": LETTERS, "A4": DATE[:8], "B3": STATE, "B5": PHONE,
               "C2": NUMBER2[:10], "C3": UPPER_ONE[:6]},
    "invoice": {"A2": DATE[8:], "A6": DIGITS5, "A7": PHONE[:5], "C1": NUMBER0[:6], "D1": NUMBER2[10:],
                "G1": TEXT[4:10]},
    "fixture": {"A1": LETTERS, "A2": ["", "ab12", "AB12", "abc1", "ab1", "a b1", "ab123"],
                "A3": ["", "(12)xy", "12xy", "(12)x", "(1a)xy", "(12)xyz", "(12) y"],
                "A4": MONEY, "A5": ["", "abc", "ABC", "a1c", "ab", "abcd", "é"]},
}
# Where a clerk's keys and a value typed whole part, by the rules of typing a
# whole value: the server follows --import there, and the terminal is
# compared only by the verdict given here.
KEYS_APART = {
    # Typed whole, a picture of digit places only that is left partly
    # filled is refused (a spreadsheet took its leading zeros); at the keys
    # it is only partly filled.
    ("A2", "12345678"): True, ("A8", "9720"): True, ("A1", "9720"): True,
    ("B5", "5551234"): True, ("B5", "(212) 555-123"): True,
    # Typed whole, a blank leaves its place empty; at the keys a blank in a
    # place for a digit or a letter beeps.
    ("A8", "9 201"): False, ("A8", " 9720"): False, ("A1", "9 201"): False,
    ("A1", " 9720"): False, ("B1", " 7"): False, ("B1", "7 "): False, ("D1", " 7"): False,
    ("D1", "7 "): False, ("C5", "  /  /  "): False, ("A2", "  /  /  "): False,
    ("B3", "  "): False,
    # Typed whole, a plus sign or a point after the last place is taken; the
    # number editor beeps at that key.
    ("B1", "+5"): False, ("C2", "+5"): False, ("C1", "1."): False,
    # Typed whole, a third decimal or a second point or sign is refused; the
    # number editor passes over that key without a beep.
    ("B1", "52000.555"): True, ("C2", "52000.555"): True, ("B1", "1.2.3"): True,
    ("D1", "1.2.3"): True, ("A4", "1234.567"): True, ("A4", "--5"): True, ("A4", "5-"): True,
    # The same for the invoice's ZIP code.
    ("A6", "9720"): True, ("A6", "9 201"): False, ("A6", " 9720"): False,
    # Typed whole, a number keeps the leading zeros it was given; the number
    # editor drops them.
    ("B1", "00012.30"): True, ("D1", "00012.30"): True, ("C1", "007"): True,
    # A picture with a place for the sign: the number editor and a value
    # typed whole place the sign apart ("-5" keyed stores 5.00, "+5" keeps
    # its "+", "-1234.56" keyed does not fit).
    ("A4", "-5"): True, ("A4", "+5"): True, ("A4", "-0"): True, ("A4", "-1234.56"): False,
}
# Where --import parts from the keys and the page: it converts what
# spreadsheets write, while the terminal and the page type the field's own
# form. A picture of digit places only takes its digits whatever separates
# them (blanks, - . / and parentheses) when they fill its places; a date
# field takes M/D/YY, MM/DD/YYYY and YYYY-MM-DD. The terminal and the server
# refuse these values; --import takes each as the field's own form given
# here, which the server must then save with the same answers.
SPREADSHEET_FORMS = {
    ("A2", "123 45 6789"): "123-45-6789", ("A2", "123-456-789"): "123-45-6789",
    ("A2", "-123456789"): "123-45-6789",
    ("C5", "4/10/26"): "04/10/26", ("C5", "12/31/2026"): "12/31/26",
    ("A4", "4/10/26"): "04/10/26", ("A2", "12/31/2026"): "12/31/26",
    ("B5", "(212)555-1234"): "(212) 555-1234", ("B5", "212-555-1234"): "(212) 555-1234",
    ("A7", "(212)555-1234"): "(212) 555-1234", ("A7", "212-555-1234"): "(212) 555-1234",
}
PROMPTS = {"tax": "TAX", "member": "MEMBER", "invoice": "INVOICE", "fixture": "PICTURES"}


def copy_prompts(where, name, dest):
    """The prompt, form and control files, without any answer set."""
    os.makedirs(dest, exist_ok=True)
    if where == "fixture":
        shutil.copy(FIXTURE, dest)
        shutil.copy(FIXTURE[:-4] + ".FRM", dest)
        return
    for f in os.listdir(os.path.join(SRC, "examples", where)):
        if f.endswith((".PRO", ".FRM", ".CTL")):
            shutil.copy(os.path.join(SRC, "examples", where, f), dest)


def terminal_keys(value, field):
    """The keys a clerk types for the value: a literal the value has at the
    literal's own place is passed over by the cursor, so it is not typed."""
    places, picture = field["places"], field["picture"]
    text = value
    if field["kind"] != "number" and "0" in places and len(value) <= len(places) and any(
            places[i] == "0" and value[i] == picture[i] for i in range(len(value))):
        if all(value[i] == picture[i] for i in range(len(value)) if places[i] == "0"):
            text = "".join(c for i, c in enumerate(value) if places[i] != "0")
    # Other characters as the key codes of the PC character set; one it
    # lacks as the terminal would get it, in UTF-8.
    return "".join("<%d>" % cp437(c) if not c.isascii() and cp437(c) else c
                   for c in text.replace("<", "<lt>"))


def cp437(c):
    try:
        return c.encode("cp437")[0]
    except UnicodeEncodeError:
        return None


def run_terminal(where, prompt, name, value, field, options, n):
    work = os.path.join(WORK, "term", "%s-%d" % (where, n))
    copy_prompts(where, prompt, work)
    keys = ("/g%s<Enter>" % name + terminal_keys(value, field) + "<Enter><Snap>"
            "/<Enter>r<Enter>T.RSP<Enter>diff<Enter><A-x>/qy")
    with open(os.path.join(work, "keys.txt"), "w", encoding="utf-8") as f:
        f.write(keys)
    subprocess.run([PROGRAM, "--headless", "--keys=keys.txt", "--dump=dump.txt", *options,
                    prompt], cwd=work, timeout=60, capture_output=True)
    with open(os.path.join(work, "dump.txt"), encoding="utf-8", errors="replace") as f:
        snap = f.read().split("\nscreen\n")[0]
    beeps = int(re.search(r"^beeps (\d+)$", snap, re.M).group(1))
    still = re.search(r"^Field %s:" % name, snap, re.M) is not None
    saved = None
    if os.path.exists(os.path.join(work, "T.RSP")):
        with open(os.path.join(work, "T.RSP"), "rb") as f:
            saved = f.read()
    shutil.rmtree(work, ignore_errors=True)
    return beeps == 0 and not still, saved


def run_import(where, prompt, name, values, options):
    """Every value of one field as one row each: the messages by row, and
    the response files of the rows taken."""
    work = os.path.join(WORK, "import", "%s-%s-%d" % (where, name, len(options)))
    copy_prompts(where, prompt, work)
    with open(os.path.join(work, "in.csv"), "w", newline="", encoding="utf-8") as f:
        out = csv.writer(f)
        out.writerow(["name", name])
        for n, v in enumerate(values):
            out.writerow(["I%04d.RSP" % n, v])
    r = subprocess.run([PROGRAM, "--import=in.csv", "--skip-bad", *options, prompt], cwd=work,
                       timeout=120, capture_output=True, text=True)
    messages = {}
    for line in r.stderr.splitlines():
        m = re.match(r"in\.csv:(\d+):\d+: error: (.*)$", line)
        if m:
            messages[int(m.group(1)) - 2] = m.group(2)
    files = {}
    for n in range(len(values)):
        path = os.path.join(work, "I%04d.RSP" % n)
        if os.path.exists(path):
            with open(path, "rb") as f:
                files[n] = f.read()
    shutil.rmtree(work, ignore_errors=True)
    return messages, files


def answers(rsp):
    """A response file without its title line."""
    return rsp.split(b"\r\n", 1)[1] if rsp else None


def differ(where, options):
    prompt = PROMPTS[where]
    served = os.path.join(WORK, "served-%s-%d" % (where, len(options)))
    copy_prompts(where, prompt, served)
    compared = 0
    with Server(PROGRAM, served, *options, prompt=prompt) as server:
        client = Client(server)
        client.open()
        first = next(iter(FIELDS[where]))
        fields = {f["name"]: f for f in client.field(first, "")["fields"]}
        for name, values in FIELDS[where].items():
            # Without --accents every value; with it those it changes.
            values = [v for v in values if not options or not v.isascii()]
            if not values:
                continue
            messages, imported = run_import(where, prompt, name, values, options)
            with concurrent.futures.ThreadPoolExecutor(4) as pool:
                terminal = list(pool.map(
                    lambda nv: run_terminal(where, prompt, name, nv[1], fields[name], options,
                                            nv[0] + 1000 * len(options)),
                    enumerate(values)))
            for n, value in enumerate(values):
                what = "%s %s%s %r" % (where, name, " " + " ".join(options), value)
                client.post(action="clear-yes")
                reply = client.field(name, value)
                web_ok = reply["accepted"]
                term_ok, term_file = terminal[n]
                apart = (name, value) in KEYS_APART
                check(web_ok == term_ok or apart and KEYS_APART[(name, value)] == term_ok,
                      "%s: server %s, terminal %s" % (
                    what, "takes it" if web_ok else "refuses it (%s)" % reply["message"],
                    "takes it" if term_ok else "refuses it"))
                form = SPREADSHEET_FORMS.get((name, value))
                if form is not None:
                    check(not web_ok and not term_ok and n not in messages,
                          "%s: a spreadsheet's form: server %s, terminal %s, --import %s" % (
                              what, "takes it" if web_ok else "refuses it",
                              "takes it" if term_ok else "refuses it",
                              messages.get(n, "takes it")))
                    client.post(action="clear-yes")
                    reply = client.field(name, form)
                    check(reply["accepted"], "%s: the server refuses the field's form %r (%s)" % (
                        what, form, reply["message"]))
                    client.post(action="save-replace", save_name="W.RSP", save_title="diff")
                    with open(os.path.join(served, "W.RSP"), "rb") as f:
                        web_file = f.read()
                    check(imported.get(n) is not None and
                          answers(web_file) == answers(imported.get(n)),
                          "%s: the server saved %r for %r, --import %r" % (
                              what, web_file, form, imported.get(n)))
                    compared += 1
                    continue
                check(web_ok == (n not in messages), "%s: server %s, --import %s" % (
                    what, "takes it" if web_ok else "refuses it", messages.get(n, "takes it")))
                if not web_ok:
                    check(reply["message"] == messages.get(n), "%s: message %r, --import %r" % (
                        what, reply["message"], messages.get(n)))
                else:
                    client.post(action="save-replace", save_name="W.RSP", save_title="diff")
                    with open(os.path.join(served, "W.RSP"), "rb") as f:
                        web_file = f.read()
                    check(apart or web_file == term_file,
                          "%s: the server saved %r, the terminal %r" % (
                        what, web_file, term_file))
                    check(answers(web_file) == answers(imported.get(n)),
                          "%s: the server saved %r, --import %r" % (
                              what, web_file, imported.get(n)))
                compared += 1
    return compared


def main():
    total = 0
    for where in FIELDS:
        total += differ(where, [])
        total += differ(where, ["--accents"])
    print("web_differential: %d values compared" % total)
    check(total >= 300, "the table has %d values" % total)
    if failures:
        print("%d checks failed" % len(failures), file=sys.stderr)
        sys.exit(1)


main()
