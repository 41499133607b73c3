#!/usr/bin/env bash
# Two servers and a terminal program saving at once in one directory (see
# web_shared_dir.py).
source "$VORN_SRC/tests/e2e/lib/session.sh"
enter_workdir
copy_example tax --with-responses
timeout 240 python3 "$VORN_SRC/tests/e2e/web_shared_dir.py" "$PROGRAM" "$PWD" ||
  fail "web_shared_dir.py failed"
finish
