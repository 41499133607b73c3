#!/usr/bin/env bash
# The crash journal in a real terminal (tmux): answers typed and then the
# program killed with SIGKILL in the middle of typing; at the next start the
# program asks, Y brings the answers back; killed again, N removes the
# journal and the answers are gone. After Quit no journal is left.
source "$(dirname "$0")/lib.bash"
cp "$VORN_SRC/tests/fixtures/app/small.pro" "$VORN_SRC/tests/fixtures/app/small.frm" "$WORK/"
cd "$WORK"

# start : the program in a fresh pane; its pid in ./pid.
start() {
  rm -f pid
  run_pane 80 25 "echo \$\$ >'$WORK/pid'; LANG=C.UTF-8 TERM=xterm exec '$BIN/vornforms' small"
  wait_file pid "" || die "the program did not start"
}
question="Answers were not saved when the program stopped.  Bring them back? (Y/N) Y"

start
wait_for "Field A1:      Data Entry mode" || die "the data-entry screen did not come up"
[ -z "$(ls -A | grep journal)" ] || die "a journal before anything was typed"
tm send-keys "Smith" Enter "010203" Enter "4"
wait_for "Field B1:" || die "Enter did not move on"
for _ in $(seq 1 50); do [ -s .small.ndx.journal.1 ] && break; sleep 0.1; done
[ "$(stat -c %a .small.ndx.journal.1 2>/dev/null)" = 600 ] || die "no private journal: $(ls -lA)"
kill -KILL "$(cat pid)"

start
wait_for "$question" || die "the journal was not offered"
tm send-keys "y"
wait_for "Field A1:" || die "no data entry after Y"
wait_for "Name            Smith" || die "the name did not come back"
wait_for "Born            01/02/03" || die "the date did not come back"
kill -KILL "$(cat pid)"

start
wait_for "$question" || die "the journal was not offered a second time"
tm send-keys "n"
wait_for "Field A1:" || die "no data entry after N"
tm capture-pane -p | grep -qF "Smith" && die "the answers came back after N"
[ -z "$(ls -A | grep journal)" ] || die "N left the journal: $(ls -A)"

# Typed again, then Quit: nothing is left to offer.
tm send-keys "Jones" Enter
wait_for "Field A2:" || die "Enter did not move on"
tm send-keys "/"
wait_for "VORN Forms Main Menu" || die "the menu did not open"
tm send-keys "q"
wait_for "Exit to DOS? (Y/N) N" || die "Quit did not ask"
tm send-keys "y"
wait_ended "$(cat pid)" || die "Quit did not end the program"
[ -z "$(ls -A | grep journal)" ] || die "Quit left the journal: $(ls -A)"

# Two at work, the lock file removed while the first (A) runs: the second
# (B) neither offers A's journal nor writes it, and keeps one of its own.
start
wait_for "Field A1:      Data Entry mode" || die "A did not come up"
tm send-keys "Adams" Enter
wait_for "Field A2:" || die "Enter did not move on in A"
wait_file .small.ndx.journal.1 Adams || die "A kept no journal: $(ls -lA)"
rm -f .small.ndx.lock
tm new-window -d "LANG=C.UTF-8 TERM=xterm exec '$BIN/vornforms' small"
b_shows() {
  local i
  for i in $(seq 1 50); do
    tm capture-pane -p -t :1 | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  tm capture-pane -p -t :1
  return 1
}
b_shows "Field A1:" || die "B did not come to data entry (asked about A's journal?)"
tm capture-pane -p -t :1 | grep -qF "Bring them back?" && die "B offered A's journal"
tm send-keys -t :1 "Baker" Enter
b_shows "Field A2:" || die "Enter did not move on in B"
wait_file .small.ndx.journal.2 Baker || die "B kept no journal of its own: $(ls -lA)"
grep -qF Adams .small.ndx.journal.1 || die "B wrote A's journal"
tm send-keys "010203" Enter
wait_file .small.ndx.journal.1 01/02/03 || die "A's journal is not A's any more"
grep -qF Baker .small.ndx.journal.1 && die "B's answers in A's journal"
pass "journal"
finish
