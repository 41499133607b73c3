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

# The sleep 1000 processes started in this directory, and so by this test
# (a zombie has no directory). Builtins only, to look often.
here=$(pwd -P)
sleeps_here() {
  local p comm
  for p in /proc/[0-9]*; do
    read -r comm 2>/dev/null <"$p/comm" || continue
    [ "$comm" = sleep ] || continue
    [ "$(readlink "$p/cwd" 2>/dev/null)" = "$here" ] || continue
    [ "$(tr '\0' ' ' <"$p/cmdline" 2>/dev/null)" = "sleep 1000 " ] && echo "${p#/proc/}"
  done
  return 0
}

# Killed while printing: with SIGTERM, and with SIGKILL (no handler runs),
# while the command's shell waits for a child of its own. A key typed
# ahead (x) keeps the program waiting for the job.
for sig in TERM KILL; do
  rm -f shell.pid
  printf '/p<Enter><Enter>yx' >keys.txt
  "$PROGRAM" --headless --keys=keys.txt TAX "--printer=|echo \$\$ >shell.pid; sleep 1000; echo done" \
    >/dev/null 2>&1 &
  program=$!
  for ((i = 0; i < 500; i++)); do
    [ -s shell.pid ] && [ -n "$(sleeps_here)" ] && break
    sleep 0.01
  done
  [ -n "$(sleeps_here)" ] || fail "SIG$sig: the printer command did not start"
  kill -"$sig" "$program"
  wait "$program" 2>/dev/null
  gone shell.pid || fail "SIG$sig: the printer command outlived the program"
  for ((i = 0; i < 200; i++)); do
    [ -z "$(sleeps_here)" ] && break
    sleep 0.01
  done
  left=$(sleeps_here)
  if [ -n "$left" ]; then
    fail "SIG$sig: the printer command's sleep 1000 outlived the program"
    kill -KILL $left
  fi
done
# The keys used up while a command runs (here one that writes without
# end): the run ends as a wait for a key ends then, with status 3, and the
# command ends with it.
rm -f shell.pid
printf '/p<Enter><Enter>y' >keys.txt
status=0
timeout 20 "$PROGRAM" --headless --keys=keys.txt --dump=dump TAX \
  "--printer=|echo \$\$ >shell.pid; exec yes" >/dev/null 2>&1 || status=$?
expect_status 3
expect_snap 1 'Printing ...  Press Esc to cancel'
gone shell.pid || fail "the printer command outlived the headless run"
finish
