#!/usr/bin/env bash
# The program in a real terminal (tmux): it starts on the prompt file, the
# user answers prompts with the keyboard, Quit ends it with status 0 and the
# terminal is given back.
set -u
if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed: terminal test skipped"
  exit 0
fi
bin="$VORN_BIN/vornforms"
fixtures="$VORN_SRC/tests/fixtures/app"
work=$(mktemp -d)
sock="vorn-app-$$"
session=app
# A private tmux server, so that nothing else's sessions are touched.
tm() { tmux -L "$sock" "$@"; }
trap 'tm kill-server 2>/dev/null; rm -rf "$work"' EXIT
cp "$fixtures/small.pro" "$fixtures/small.frm" "$work/"
cd "$work"

fail() {
  echo "FAIL: $*"
  tm capture-pane -p -t "$session" 2>/dev/null
  exit 1
}

# Waits until the pane shows `text` (at most about 5 seconds).
wait_for() {
  for _ in $(seq 1 50); do
    tm capture-pane -p -t "$session" | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

tm -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
  "LANG=C.UTF-8 TERM=xterm '$bin' small; echo \"exit=\$?\" >'$work/status'; sleep 60"
wait_for "Field A1:      Data Entry mode" || fail "the data-entry screen did not come up"
wait_for "Prompt File: small.pro  Small test form" || fail "no prompt-file line"

tm send-keys -t "$session" "Smith" Enter
wait_for "Field A2:" || fail "Enter did not move to the next prompt"
tm send-keys -t "$session" "010203" Enter "42" Enter
wait_for "Name            Smith" || fail "the answer is not shown"
wait_for "Born            01/02/03" || fail "the date is not shown"
wait_for "Field A1:" || fail "Enter on the last prompt did not go to the first"

tm send-keys -t "$session" Down Down
wait_for "Field B1:" || fail "Down did not move"
tm send-keys -t "$session" Up
wait_for "Field A2:" || fail "Up did not move"

tm send-keys -t "$session" "/"
wait_for "VORN Forms Main Menu" || fail "the menu did not open"
tm send-keys -t "$session" "q"
wait_for "Exit to DOS? (Y/N) N" || fail "Quit did not ask"
tm send-keys -t "$session" "y"
for _ in $(seq 1 50); do [ -s status ] && break; sleep 0.1; done
[ "$(cat status 2>/dev/null)" = "exit=0" ] || fail "status after Quit: $(cat status 2>/dev/null)"
echo "app terminal: all checks passed"
