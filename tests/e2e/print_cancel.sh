#!/usr/bin/env bash
# A printer command that never ends: the program says it is printing, Esc
# cancels the job (the command's whole process group ends and the notice
# says so), and a program that is killed while printing takes the command
# with it.
source "$VORN_SRC/tests/e2e/lib/session.sh"
enter_workdir
copy_example tax --with-responses

# alive PIDFILE : true while the process named in PIDFILE runs (a zombie
# waiting for its reaper counts as gone).
alive() {
  local pid
  pid=$(cat "$1" 2>/dev/null) || return 1
  [ -n "$pid" ] && [ -e "/proc/$pid" ] && ! grep -q '^State:.*Z' "/proc/$pid/status" 2>/dev/null
}
# gone PIDFILE : waits up to two seconds for the process to end.
gone() {
  local i
  for ((i = 0; i < 200; i++)); do
    alive "$1" || return 0
    sleep 0.01
  done
  return 1
}

command="sleep 1000 & echo \$! >child.pid; echo \$\$ >shell.pid; wait"
short="printer command \"sleep 1000 & echo"
start=$(date +%s)
run_keys "/p<Enter><Enter>y<Snap><Esc><Snap> <A-x>/qy" TAX "--printer=|$command"
expect_status 0
[ $(($(date +%s) - start)) -lt 10 ] || fail "the cancelled print took $(($(date +%s) - start)) s"
expect_snap 1 'Printing ...  Press Esc to cancel'
# The notice is cut to the dialog's width: its start, and that it was cancelled.
expect_snap 2 "$short"
snap 2 | grep -q 'was cancelled' || fail "the notice does not say the job was cancelled"
gone shell.pid || fail "the printer command's shell still runs"
gone child.pid || fail "the printer command's child still runs"

# Killed while printing: with SIGTERM, and with SIGKILL (no handler runs).
for sig in TERM KILL; do
  rm -f shell.pid child.pid
  printf '/p<Enter><Enter>y' >keys.txt
  "$PROGRAM" --headless --keys=keys.txt TAX "--printer=|echo \$\$ >shell.pid; exec sleep 1000" \
    >/dev/null 2>&1 &
  program=$!
  for ((i = 0; i < 500; i++)); do
    [ -s shell.pid ] && break
    sleep 0.01
  done
  [ -s shell.pid ] || fail "SIG$sig: the printer command did not start"
  kill -"$sig" "$program"
  wait "$program" 2>/dev/null
  gone shell.pid || fail "SIG$sig: the printer command outlived the program"
done
finish
