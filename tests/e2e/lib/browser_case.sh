#!/usr/bin/env bash
# browser_case.sh CASE : one case of tests/e2e/web_browser.py (vornforms
# --serve in headless Chromium through Selenium), in a directory of its own.
# The screenshots it takes are left in $VORN_BIN/web-screens/.
source "$VORN_SRC/tests/e2e/lib/session.sh"
python=
for p in /usr/bin/python3 python3; do
  if command -v "$p" >/dev/null && "$p" -c 'import selenium' 2>/dev/null; then
    python=$p
    break
  fi
done
if [ -z "$python" ] || ! command -v chromium >/dev/null || ! command -v chromedriver >/dev/null; then
  echo "SKIP: chromium, chromedriver or python3-selenium is missing (scripts/install-deps)"
  exit 77
fi
enter_workdir
copy_example tax --with-responses
shots="$VORN_BIN/web-screens"
mkdir -p "$shots"
VORN_CASE="case_$1" timeout 120 "$python" -u "$VORN_SRC/tests/e2e/web_browser.py" "$PROGRAM" "$PWD" "$shots" ||
  fail "web_browser.py failed"
finish
