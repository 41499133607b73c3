#!/usr/bin/env python3
"""vornforms --serve in headless Chromium: what a clerk does on the page, with
the script and without it, on the desk and on a phone.

Usage: web_browser.py PROGRAM WORKDIR SHOTS
WORKDIR holds a copy of examples/tax with its answer sets; the screenshots go
to SHOTS. Every case starts its own server and browser and ends both, even
when it fails, and no case runs longer than its alarm."""
import base64
import os
import re
import signal
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from webtest import Browser, Server  # noqa: E402

from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

PROGRAM, WORK, SHOTS = sys.argv[1], sys.argv[2], sys.argv[3]
CASE_SECONDS = 90
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)


def wait(driver, until, what, seconds=15):
    try:
        return WebDriverWait(driver, seconds, poll_frequency=0.05).until(lambda d: until())
    except Exception:
        check(False, "timed out: " + what)
        return None


def value(d, name):
    return d.find_element(By.ID, "f-" + name).get_attribute("value")


def shown(d, name):
    return d.find_element(By.ID, "row-" + name).is_displayed()


def type_into(d, name, text, end=Keys.TAB):
    """Types as a clerk does: into the field, then Tab (or Enter) to leave."""
    box = d.find_element(By.ID, "f-" + name)
    box.click()
    box.send_keys(Keys.CONTROL, "a")
    box.send_keys(Keys.DELETE)
    box.send_keys(text + end)


def settled(d, name, text):
    """Waits for the server's answer to reach the field."""
    return wait(d, lambda: value(d, name) == text, "%s shows %r (it has %r)" %
                (name, text, value(d, name)))


def press(d, label):
    d.find_element(By.XPATH, "//button[normalize-space()='%s']" % label).click()


def page_has(d, text, seconds=15):
    return wait(d, lambda: text in d.find_element(By.TAG_NAME, "body").text,
                "the page shows %r" % text, seconds)


def open_page(b, server):
    b.driver.get(server.url)
    wait(b.driver, lambda: b.driver.find_elements(By.ID, "f-A1"), "the form is shown")
    return b.driver


def fill_tax(d):
    type_into(d, "A1", "Ada Lovelace")
    type_into(d, "A2", "123456789")
    settled(d, "A2", "123-45-6789")
    type_into(d, "A3", "n")
    settled(d, "A3", "N")
    type_into(d, "B1", "52000")
    settled(d, "B1", "52000.00")
    type_into(d, "B5", "15000")
    type_into(d, "C1", "12")
    type_into(d, "C3", "6000")
    settled(d, "C3", "6000.00")


def case_fill(server):
    """The tax example filled by keys: literals, upper case, conditions,
    formulas following their inputs, a wrong date."""
    with Browser() as b:
        d = open_page(b, server)
        check("Income Tax Worksheet 2026" in d.title, "the title: %r" % d.title)
        check(d.switch_to.active_element.get_attribute("id") == "f-A1", "the cursor starts in A1")
        check(d.find_element(By.ID, "f-A2").get_attribute("placeholder") == "   -  -    ",
              "the SSN shows its literals")
        d.find_element(By.ID, "f-A6").click()
        check(d.find_element(By.ID, "message-line").text == "Number and street, or P.O. box",
              "the message line is the field's description")
        # Married Y shows the spouse's questions, N hides them again.
        type_into(d, "A3", "y")
        settled(d, "A3", "Y")
        wait(d, lambda: shown(d, "A4") and shown(d, "A5"), "Married Y shows the spouse")
        type_into(d, "A3", "n")
        wait(d, lambda: not shown(d, "A4") and not shown(d, "A5"), "Married N hides the spouse")
        check(d.switch_to.active_element.get_attribute("id") == "f-A6",
              "Tab skips the hidden questions")
        fill_tax(d)
        settled(d, "B4", "52000.00")
        settled(d, "B6", "37000.00")
        settled(d, "C4", "1560.00")
        check(d.find_element(By.ID, "f-C4").get_attribute("readonly") is not None,
              "a computed field is read-only")
        # Wages change, the refund follows.
        type_into(d, "B1", "60000")
        settled(d, "C4", "600.00")
        # Enter moves on after a value the engine takes...
        type_into(d, "A8", "10001", Keys.ENTER)
        wait(d, lambda: d.switch_to.active_element.get_attribute("id") == "f-B1",
             "Enter moves to the next question")
        # ...and a wrong date keeps the cursor in the field with the message.
        type_into(d, "C5", "13/45/26", Keys.ENTER)
        page_has(d, '"13/45/26" is not a valid date (MM/DD/YY)')
        check(d.switch_to.active_element.get_attribute("id") == "f-C5",
              "the cursor stays in the refused date")
        check(d.find_element(By.ID, "f-C5").get_attribute("aria-invalid") == "true",
              "the refused field is marked")
        type_into(d, "C5", "01/15/27", Keys.ENTER)
        wait(d, lambda: d.find_element(By.ID, "msg-C5").text == "", "a good date clears the message")
        d.find_element(By.ID, "f-A7").send_keys(Keys.F1)
        wait(d, lambda: d.find_element(By.ID, "help").is_displayed(), "F1 shows the help")


def save_named(d, name, title=""):
    for box, text in (("save-name", name), ("save-title", title)):
        field = d.find_element(By.ID, box)
        field.clear()
        if text:
            field.send_keys(text)
    press(d, "Save")


def set_row(d, name):
    rows = [r for r in d.find_elements(By.CSS_SELECTOR, ".sets tbody tr")
            if r.find_element(By.TAG_NAME, "td").get_attribute("textContent") == name]
    return rows[0] if rows else None


def case_sets(server):
    """Save, clear, retrieve and delete, with the terminal's refusals."""
    with Browser() as b:
        d = open_page(b, server)
        fill_tax(d)
        save_named(d, "TAX.PRO", "x")
        page_has(d, "Unable to write TAX.PRO: it is the prompt file")
        save_named(d, "LOVE.RSP", "Ada from the browser")
        page_has(d, "Saved as LOVE.RSP")
        check(os.path.exists(os.path.join(WORK, "LOVE.RSP")), "the file is written")
        check(set_row(d, "LOVE.RSP") is not None, "the index lists the new set")
        # Saving again under the name asks first.
        save_named(d, "LOVE.RSP", "Again")
        page_has(d, "The file LOVE.RSP already exists.")
        press(d, "Yes")
        page_has(d, "Saved as LOVE.RSP")
        press(d, "Clear")
        page_has(d, "Erase the current responses?")
        press(d, "Yes")
        wait(d, lambda: value(d, "A1") == "", "Clear empties the answers")
        # The filter narrows the table as one types.
        d.find_element(By.ID, "filter").send_keys("again")
        wait(d, lambda: not set_row(d, "SMITH.RSP").is_displayed(), "the filter hides SMITH")
        check(set_row(d, "LOVE.RSP").is_displayed(), "the filter keeps LOVE")
        set_row(d, "LOVE.RSP").find_element(By.XPATH, ".//button[.='Retrieve']").click()
        wait(d, lambda: value(d, "A1") == "Ada Lovelace", "Retrieve brings the name back")
        check(value(d, "A2") == "123-45-6789" and value(d, "C4") == "1560.00",
              "Retrieve brings every answer back")
        set_row(d, "LOVE.RSP").find_element(By.XPATH, ".//button[.='Delete']").click()
        page_has(d, "Okay to delete LOVE.RSP?")
        press(d, "Yes")
        wait(d, lambda: set_row(d, "LOVE.RSP") is None, "the deleted set leaves the table")
        check(not os.path.exists(os.path.join(WORK, "LOVE.RSP")), "the file is deleted")


def without_creation_date(pdf):
    return re.sub(rb"/CreationDate \([^)]*\)", b"", pdf)


def case_print(server):
    """Print opens the PDF in a tab of its own; its bytes are those of
    --print for the same set, apart from the creation date."""
    with Browser() as b:
        d = open_page(b, server)
        fill_tax(d)
        save_named(d, "PRINT.RSP", "For the printer")
        page_has(d, "Saved as PRINT.RSP")
        main = d.current_window_handle
        press(d, "Print")
        wait(d, lambda: len(d.window_handles) == 2, "Print opens a tab")
        d.switch_to.window([h for h in d.window_handles if h != main][0])
        wait(d, lambda: d.execute_script("return document.contentType") == "application/pdf",
             "the tab holds a PDF")
        d.close()
        d.switch_to.window(main)
        # The same request from the page, to read the bytes the tab got.
        data = d.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const form = new FormData(document.getElementById('answers'));
            form.set('action', 'print:current');
            fetch(document.getElementById('answers').getAttribute('action'), {method: 'POST', body: form})
              .then(r => r.arrayBuffer())
              .then(b => { let s = ''; for (const c of new Uint8Array(b)) s += String.fromCharCode(c);
                           done(btoa(s)); })
              .catch(e => done('error ' + e));""")
        pdf = base64.b64decode(data) if not data.startswith("error") else b""
        check(pdf.startswith(b"%PDF"), "the page's print is a PDF: %r" % pdf[:200])
        out = os.path.join(WORK, "cli.pdf")
        subprocess.run([PROGRAM, "--print=PRINT.RSP", "--printer=" + out, "TAX"], cwd=WORK,
                       check=True, timeout=60, capture_output=True)
        with open(out, "rb") as f:
            cli = f.read()
        check(without_creation_date(pdf) == without_creation_date(cli),
              "the browser's PDF is --print's, apart from the creation date")
        text = subprocess.run(["pdftotext", "-layout", "-", "-"], input=pdf, capture_output=True,
                              timeout=60).stdout.decode()
        check("INCOME TAX WORKSHEET 2026" in text and "Ada Lovelace" in text,
              "the PDF's text is the form's")


def case_two_browsers(server):
    """Two clerks press Save at the same moment: both sets are kept."""
    with Browser() as one, Browser() as two:
        clerks = [(one, "FIRST.RSP", "Grace Hopper"), (two, "SECOND.RSP", "Alan Turing")]
        for b, name, person in clerks:
            d = open_page(b, server)
            type_into(d, "A1", person)
            for box, text in (("save-name", name), ("save-title", person)):
                d.find_element(By.ID, box).send_keys(text)
        go = threading.Barrier(2)

        def save(d):
            go.wait(timeout=30)
            press(d, "Save")

        threads = [threading.Thread(target=save, args=(b.driver,)) for b, _, _ in clerks]
        for t in threads:
            t.start()
        for t in threads:
            t.join(timeout=60)
        for b, name, person in clerks:
            page_has(b.driver, "Saved as " + name)
            with open(os.path.join(WORK, name), "rb") as f:
                check(person.encode() in f.read(), name + " holds its answers")
        with open(os.path.join(WORK, "TAX.ndx"), "rb") as f:
            index = f.read()
        check(b"FIRST.RSP" in index and b"SECOND.RSP" in index and b"SMITH.RSP" in index,
              "the index keeps both sets and the old ones")


def case_no_script(server):
    """With the script turned off the buttons post the whole page."""
    with Browser(scripts=False) as b:
        d = open_page(b, server)
        check(not d.find_element(By.ID, "filter").is_displayed(),
              "the script is off (the filter it shows stays hidden)")
        d.find_element(By.ID, "f-A1").send_keys("Mary Somerville")
        d.find_element(By.ID, "f-A2").send_keys("987654321")
        d.find_element(By.ID, "f-C5").send_keys("02/30/27")
        save_named(d, "PLAIN.RSP", "No script")
        page_has(d, '"02/30/27" is not a valid date (MM/DD/YY)')
        page_has(d, "Not saved: a value was refused")
        check(not os.path.exists(os.path.join(WORK, "PLAIN.RSP")), "nothing saved")
        check(d.switch_to.active_element.get_attribute("id") == "f-C5",
              "the cursor is in the refused field")
        box = d.find_element(By.ID, "f-C5")
        box.clear()
        box.send_keys("02/28/27")
        press(d, "Save")
        page_has(d, "Saved as PLAIN.RSP")
        check(value(d, "A2") == "987-65-4321", "the page comes back with the stored SSN")
        with open(os.path.join(WORK, "PLAIN.RSP"), "rb") as f:
            saved = f.read()
        check(b"Mary Somerville" in saved and b"987-65-4321" in saved and b"02/28/27" in saved,
              "the set holds the answers")


def case_token():
    """With the token required, the page is refused until the URL's token
    is given."""
    token_file = os.path.join(WORK, "token.txt")
    with open(token_file, "w") as f:
        f.write("browser-token-0123456789\n")
    with Server(PROGRAM, WORK, "--token-file=" + token_file) as server, Browser() as b:
        d = b.driver
        d.get(server.url.split("?")[0])
        page_has(d, "Access token required")
        check(not d.find_elements(By.ID, "f-A1"), "no form without the token")
        status = d.execute_async_script("""
            const done = arguments[arguments.length - 1];
            fetch('/').then(r => done(r.status)).catch(e => done(String(e)));""")
        check(status == 401, "without the token: 401 (%r)" % status)
        d.get(server.url)
        wait(d, lambda: d.find_elements(By.ID, "f-A1"), "with the token the form comes")


def screens(server, width, height, tag):
    """The page at one size, with a refused date on it; the phone never
    scrolls sideways."""
    with Browser(width, height) as b:
        d = open_page(b, server)
        fill_tax(d)
        type_into(d, "C5", "13/45/26")
        page_has(d, "is not a valid date")
        d.execute_script("window.scrollTo(0, 0)")
        d.save_screenshot(os.path.join(SHOTS, "web-%s.png" % tag))
        inner = d.execute_script("return window.innerWidth")
        scroll = d.execute_script("return document.scrollingElement.scrollWidth")
        check(scroll <= inner, "%s: no sideways scrolling (%d > %d)" % (tag, scroll, inner))
        d.set_window_size(width, 4000)
        d.save_screenshot(os.path.join(SHOTS, "web-%s-whole.png" % tag))


def case_desk(server):
    screens(server, 1280, 900, "desk")


def case_phone(server):
    screens(server, 390, 844, "phone")


def run(case, *args):
    def too_long(*_):
        raise TimeoutError("%s ran over %d seconds" % (case.__name__, CASE_SECONDS))

    signal.signal(signal.SIGALRM, too_long)
    signal.alarm(CASE_SECONDS)
    started = time.monotonic()
    try:
        if args == ("server",):
            with Server(PROGRAM, WORK) as server:
                case(server)
        else:
            case(*args)
    except Exception as e:  # one case failing does not stop the others
        check(False, "%s: %s: %s" % (case.__name__, type(e).__name__, e))
    finally:
        signal.alarm(0)
    print("%s: %.1f s" % (case.__name__, time.monotonic() - started))


def main():
    only = os.environ.get("VORN_CASE")  # one case (browser_case.sh), else all
    cases = [(c, "server") for c in (case_fill, case_sets, case_print, case_two_browsers,
                                     case_no_script, case_desk, case_phone)] + [(case_token,)]
    cases = [c for c in cases if not only or c[0].__name__ == only]
    check(cases, "no case is named %r" % only)
    for case, *args in cases:
        run(case, *args)
    if failures:
        print("%d checks failed" % len(failures), file=sys.stderr)
        sys.exit(1)
    print("web_browser: every check passed")


main()
