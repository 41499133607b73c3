#!/usr/bin/env bash
# The crash journal in a real terminal (tmux): answers typed and then the
# program killed with SIGKILL in the middle of typing; at the next start the
# program asks, Y brings the answers back; killed again, N removes the
# journal and the answers are gone. After Quit no journal is left.
set -u
if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed: terminal test skipped"
  exit 0
fi
bin="$VORN_BIN/vornforms"
fixtures="$VORN_SRC/tests/fixtures/app"
work=$(mktemp -d)
sock="vorn-journal-$$"
session=journal
tm() { tmux -L "$sock" "$@"; }
trap 'tm kill-server 2>/dev/null; rm -rf "$work"' EXIT
cp "$fixtures/small.pro" "$fixtures/small.frm" "$work/"
cd "$work"

fail() {
  echo "FAIL: $*"
  tm capture-pane -p -t "$session" 2>/dev/null
  exit 1
}
wait_for() {
  for _ in $(seq 1 50); do
    tm capture-pane -p -t "$session" | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}
# start : the program in a fresh pane; its pid in ./pid.
start() {
  tm kill-server 2>/dev/null
  rm -f pid
  tm -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
    "echo \$\$ >'$work/pid'; LANG=C.UTF-8 TERM=xterm exec '$bin' small"
  for _ in $(seq 1 50); do [ -s pid ] && break; sleep 0.1; done
}
question="Answers were not saved when the program stopped.  Bring them back? (Y/N) Y"

start
wait_for "Field A1:      Data Entry mode" || fail "the data-entry screen did not come up"
[ -z "$(ls -A | grep journal)" ] || fail "a journal before anything was typed"
tm send-keys -t "$session" "Smith" Enter "010203" Enter "4"
wait_for "Field B1:" || fail "Enter did not move on"
for _ in $(seq 1 50); do [ -s .small.ndx.journal.1 ] && break; sleep 0.1; done
[ "$(stat -c %a .small.ndx.journal.1 2>/dev/null)" = 600 ] || fail "no private journal: $(ls -lA)"
kill -KILL "$(cat pid)"

start
wait_for "$question" || fail "the journal was not offered"
tm send-keys -t "$session" "y"
wait_for "Field A1:" || fail "no data entry after Y"
wait_for "Name            Smith" || fail "the name did not come back"
wait_for "Born            01/02/03" || fail "the date did not come back"
kill -KILL "$(cat pid)"

start
wait_for "$question" || fail "the journal was not offered a second time"
tm send-keys -t "$session" "n"
wait_for "Field A1:" || fail "no data entry after N"
tm capture-pane -p -t "$session" | grep -qF "Smith" && fail "the answers came back after N"
[ -z "$(ls -A | grep journal)" ] || fail "N left the journal: $(ls -A)"

# Typed again, then Quit: nothing is left to offer.
tm send-keys -t "$session" "Jones" Enter
wait_for "Field A2:" || fail "Enter did not move on"
tm send-keys -t "$session" "/"
wait_for "VORN Forms Main Menu" || fail "the menu did not open"
tm send-keys -t "$session" "q"
wait_for "Exit to DOS? (Y/N) N" || fail "Quit did not ask"
tm send-keys -t "$session" "y"
for _ in $(seq 1 50); do [ -e "/proc/$(cat pid)" ] || break; sleep 0.1; done
[ -z "$(ls -A | grep journal)" ] || fail "Quit left the journal: $(ls -A)"
echo "journal: all checks passed"
