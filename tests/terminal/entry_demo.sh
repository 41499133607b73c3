#!/usr/bin/env bash
# The data-entry demo list in a real terminal: the same answers as the
# headless smoke run, typed as real keys, give the same stored values.
source "$(dirname "$0")/lib.bash"
DEMO=$BIN/entry_demo
[ -x "$DEMO" ] || { fail "no entry_demo program at $DEMO"; finish; }

run_pane 100 30 "env LANG=C.UTF-8 TERM=xterm-256color $DEMO; echo demo-status=\$?; sleep 60"
wait_for "Telephone" || fail "the demo's fields did not appear"
step() { tm send-keys "$@"; sleep 0.15; }
step -l -- "jane doe"; step Enter
step -l "555x1234567"
step -l "130188"; step Enter
step -l "12"; step Enter
step -l "1234.5"; step Enter
step -l -- "-42"; step Enter
step End; step End; step Enter
wait_for "demo-status=0" 10 || fail "the demo did not end with status 0"
for want in "ended with key 13" "phone     '(555) 123-4567'" "date      '12/01/88'" \
            "amount    ' 1234.50'" "count     -42" "size      'Large   '"; do
  tm capture-pane -p | grep -qF -- "$want" || fail "the demo's output lacks: $want"
done
[ "$FAILED" = 0 ] && pass "values stored as typed"
finish
