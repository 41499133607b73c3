#!/usr/bin/env bash
# Letters beyond ASCII typed in a real UTF-8 terminal (tmux): with --accents
# "Zoë Müller" is taken as typed, X upper-cases "Malmö", Save writes the code
# page bytes, and "€", which the code page lacks, beeps with the note on the
# message line. Without the option the same typing gives "Zo Mller".
set -u
if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed: terminal test skipped"
  exit 0
fi
bin="$VORN_BIN/vornforms"
work=$(mktemp -d)
sock="vorn-accents-$$"
tm() { tmux -L "$sock" "$@"; }
trap 'tm kill-server 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
printf 'Names\r\nA1 Name\r\n"xxxxxxxxxxxx"\r\nYour name as you write it\r\nA2 Town\r\n"XXXXXXXX"\r\n\r\n' >NAMES.pro
printf 'Names\r\n^A1         ^ ^A2     ^\r\n' >NAMES.frm

fail() {
  echo "FAIL: $*"
  tm capture-pane -p 2>/dev/null
  exit 1
}
wait_for() {
  for _ in $(seq 1 50); do
    tm capture-pane -p | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}
start() {  # OPTIONS...
  tm kill-server 2>/dev/null
  rm -f status
  tm -f /dev/null new-session -d -x 80 -y 25 \
    "LANG=C.UTF-8 TERM=xterm '$bin' $* NAMES; echo \"exit=\$?\" >'$work/status'; sleep 60"
  wait_for "Field A1:      Data Entry mode" || fail "$*: the data-entry screen did not come up"
}
quit() {
  tm send-keys Enter / q y
  for _ in $(seq 1 50); do [ -s status ] && break; sleep 0.1; done
  [ "$(cat status 2>/dev/null)" = "exit=0" ] || fail "status after Quit: $(cat status 2>/dev/null)"
}

start --accents
tm send-keys -l "Zoë Müller"
tm send-keys Enter
tm send-keys -l "Malmö€"
wait_for "Town            MALMÖ" || fail "--accents: Malmö was not typed in capitals"
wait_for "Name            Zoë Müller" || fail "--accents: Zoë Müller was not typed"
wait_for "The PC character set (code page 437) has no such character" ||
  fail "--accents: € did not bring the note"
[ "$(tm display-message -p '#{cursor_y} #{cursor_x}')" = "2 22" ] ||
  fail "--accents: the cursor left the field: $(tm display-message -p '#{cursor_y} #{cursor_x}')"
tm send-keys Enter
wait_for "Field A1:" || fail "Enter did not go back to the first prompt"
tm capture-pane -p | grep -qF "has no such character" && fail "the note stayed after the field"
# Save as ZOE: Files, Response files, Save; the name and the title; Alt-X.
tm send-keys / Enter r Enter
wait_for "Enter the name of the file in which to store responses" || fail "Save did not ask"
tm send-keys ZOE Enter
wait_for "Enter a title for these responses" || fail "Save did not ask for a title"
tm send-keys Zoe Enter Escape x
wait_for "Data Entry mode" || fail "Alt-X did not close the menus"
quit
want=$(printf 'Zoe%37s\r\nZo\x89 M\x81ller  \r\nMALM\x99   \r\n' '' | od -An -c)
got=$(od -An -c ZOE 2>/dev/null)
[ "$got" = "$want" ] || fail "ZOE holds $got, expected $want"

start
tm send-keys -l "Zoë Müller"
wait_for "Name            Zo Mller" || fail "without --accents: the accented letters were taken"
quit
echo "accents terminal: all checks passed"
