#!/usr/bin/env bash
# The same values typed at the terminal, through the server and by --import
# give the same verdicts, messages and response files (see
# web_differential.py).
source "$VORN_SRC/tests/e2e/lib/session.sh"
enter_workdir
timeout 280 python3 "$VORN_SRC/tests/e2e/web_differential.py" "$PROGRAM" "$VORN_SRC" "$PWD" ||
  fail "web_differential.py failed"
finish
