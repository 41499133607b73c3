#!/usr/bin/env bash
# vornforms --serve over HTTP on 127.0.0.1 (see web_serve.py).
source "$VORN_SRC/tests/e2e/lib/session.sh"
enter_workdir
copy_example tax --with-responses
timeout 240 python3 "$VORN_SRC/tests/e2e/web_serve.py" "$PROGRAM" "$PWD" || fail "web_serve.py failed"
finish
