#!/bin/bash
# The terminal is restored on every way out of the program: a normal end,
# a fatal error (its message shown after the restore), termination signals,
# a crash; and a stop (Ctrl-Z from the shell's side) leaves and comes back.
. "$(dirname "$0")/lib.bash"

keyview_pane xterm-256color
tm pipe-pane -o "cat > $WORK/leaving"
sleep 0.2
tm send-keys C-q
check_restored "normal exit" 0
wait_for "keyview ended" || fail "normal exit: held output not written"
tm pipe-pane
# What the program sends on its way out holds no stray bytes.
[ "$(tr -d '\000' < "$WORK/leaving" | wc -c)" = "$(wc -c < "$WORK/leaving")" ] ||
  fail "normal exit: a NUL byte was sent to the terminal"

keyview_pane xterm-256color --fatal
tm send-keys C-q
check_restored "fatal error" 1
wait_for "TERMINAL ERROR: keyview was asked to fail" || fail "fatal error: message not shown"

for sig in TERM HUP INT QUIT; do
  keyview_pane screen-256color --dump "$WORK/dump.$sig"
  kill -"$sig" "$(cat "$WORK/pid")"
  case $sig in TERM) n=143 ;; HUP) n=129 ;; INT) n=130 ;; QUIT) n=131 ;; esac
  check_restored "SIG$sig" "$n"
  grep -q "Key viewer" "$WORK/dump.$sig" && tail -1 "$WORK/dump.$sig" | grep -qx end ||
    fail "SIG$sig: no final snapshot"
done

keyview_pane xterm-256color --crash
tm send-keys C-q
# A sanitizer build hands the crash on to the sanitizer, which reports it
# (on the restored terminal) and ends with status 1.
wait_for "status=" || fail "crash: the program did not end"
crashed=139
tm capture-pane -p | grep -q "AddressSanitizer:DEADLYSIGNAL" && crashed=1
check_restored "crash (SIGSEGV)" "$crashed"

# Every other signal whose default action ends the program gives the
# terminal back first, and still ends it with that signal.
for sig in USR1 USR2 ALRM ILL TRAP SYS XCPU VTALRM PROF IO PWR RTMIN; do
  keyview_pane screen-256color
  kill -"$sig" "$(cat "$WORK/pid")"
  check_restored "SIG$sig" "$((128 + $(kill -l "$sig")))"
done

# SIGPIPE and SIGXFSZ end nothing: writes that meet them fail instead.
rm -f "$WORK/log"
keyview_pane xterm-256color --log "$WORK/log"
kill -PIPE "$(cat "$WORK/pid")"
kill -XFSZ "$(cat "$WORK/pid")"
tm send-keys z
wait_file "$WORK/log" "122" || fail "SIGPIPE or SIGXFSZ ended the program"
tm send-keys C-q
check_restored "after SIGPIPE and SIGXFSZ" 0

# The terminal hangs up while SIGHUP is blocked (a parent's mask) or
# ignored: the end of input ends the program all the same, at once.
for how in blocked ignored; do
  if [ "$how" = blocked ]; then
    run_pane 100 30 "env LANG=C.UTF-8 TERM=xterm-256color sh -c 'echo \$\$ > $WORK/pid; exec $KEYVIEW --block-hangup'"
  else
    run_pane 100 30 "env LANG=C.UTF-8 TERM=xterm-256color sh -c 'trap \"\" HUP; echo \$\$ > $WORK/pid; exec $KEYVIEW'"
  fi
  wait_for "Key viewer" || fail "hang-up, SIGHUP $how: keyview did not start"
  pid=$(cat "$WORK/pid")
  tm kill-server
  expect_hangup_ends "$pid" 3 "hang-up, SIGHUP $how"
done

# A kill after a resize leaves the shell's screen exactly as Quit does: no
# line of the program's screen stays behind (tmux keeps the lines of a grown
# alternate screen that were not cleared).
VORN=$BIN/vornforms
if [ -x "$VORN" ] && [ -d "${VORN_SRC:-}/examples/tax" ]; then
  cp "$VORN_SRC"/examples/tax/TAX.* "$WORK/"
  # sh with its reports of a killed job (Hangup) silenced.
  cat > "$WORK/vorn-tax" <<EOF
exec 2>/dev/null
printf 'before\n'
cd $WORK && env LANG=C.UTF-8 TERM=tmux-256color sh -c 'echo \$\$ > $WORK/pid; exec $VORN TAX'
echo ended
sleep 60
EOF
  for how in Quit TERM HUP INT; do
    run_pane 60 20 "sh $WORK/vorn-tax"
    wait_for "VORN Forms" || fail "$how after a resize: vornforms did not start"
    tm resize-window -x 100 -y 30
    wait_for "Data Entry mode" || fail "$how after a resize: no redraw at 100 x 30"
    if [ "$how" = Quit ]; then
      tm send-keys /
      wait_for "Quit" || fail "no menu"
      tm send-keys q
      wait_for "Exit to DOS?" || fail "no exit question"
      tm send-keys y
    else
      kill -"$how" "$(cat "$WORK/pid")"
    fi
    wait_for "ended" || fail "$how after a resize: the program did not end"
    tm capture-pane -p > "$WORK/after.$how"
    grep -q 'VORN Forms\|Data Entry\|║' "$WORK/after.$how" &&
      { fail "$how after a resize: the program's screen stayed behind"; cat "$WORK/after.$how"; }
    cmp -s "$WORK/after.Quit" "$WORK/after.$how" ||
      { fail "$how after a resize: the terminal differs from the one Quit leaves"; diff "$WORK/after.Quit" "$WORK/after.$how"; }
  done
  [ "$FAILED" = 0 ] && pass "a kill after a resize leaves the terminal as Quit does"
fi

# Stopped and continued under a shell with job control.
run_pane 100 30 "env -i PATH=\"$PATH\" HOME=\"$WORK\" HISTFILE=/dev/null TERM=xterm-256color LANG=C.UTF-8 bash --norc --noprofile -i"
wait_for 'bash' || fail "no shell prompt"
tm send-keys "stty -a > $WORK/stty.before; sh -c 'echo \$\$ > $WORK/pid; exec $KEYVIEW --log $WORK/log'" Enter
wait_for "Key viewer" || fail "keyview did not start under bash"
kill -TSTP "$(cat "$WORK/pid")"
wait_for "Stopped" || fail "SIGTSTP: the job did not stop"
[ "$(tm display-message -p '#{alternate_on}')" = 0 ] || fail "SIGTSTP: still on the alternate screen"
tm send-keys "stty -a > $WORK/stty.stopped" Enter
wait_file "$WORK/stty.stopped" "speed" || fail "SIGTSTP: the shell does not run commands"
cmp -s "$WORK/stty.before" "$WORK/stty.stopped" || fail "SIGTSTP: terminal modes not restored"
tm send-keys "fg" Enter
wait_for "Key viewer" || fail "SIGCONT: the screen did not come back"
tm send-keys z
wait_file "$WORK/log" "122" || fail "SIGCONT: keys are not read after fg"
wait_for "key 122" || fail "SIGCONT: screen not updated after fg"
tm send-keys C-q
wait_for "keyview ended" || fail "after fg: Ctrl-Q did not end keyview"
[ "$FAILED" = 0 ] && pass "stop and continue"

# xterm's Alt-sends-Esc (1036) and modifyOtherKeys are asked for at start
# and given back at the end, the alternate screen left; the Linux console,
# which knows neither, is sent neither.
for term in xterm-256color linux; do
  run_pane 100 30 "sleep 0.5; env LANG=C.UTF-8 TERM=$term $KEYVIEW; sleep 60"
  tm pipe-pane -o "cat > $WORK/modes.$term"
  wait_for "Key viewer" || fail "$term: keyview did not start"
  tm send-keys C-q
  wait_for "keyview ended" || fail "$term: Ctrl-Q did not end keyview"
  tm pipe-pane
  modes=$(cat -v "$WORK/modes.$term")
  if [ "$term" = linux ]; then
    case $modes in *'[?1036'* | *'[>4'*) fail "linux: xterm modes sent to the console" ;; esac
  else
    case $modes in *'^[[?1036s^[[?1036h^[[>4;1m'*) ;; *) fail "$term: modes not asked for at start" ;; esac
    case $modes in *'^[[>4m^[[?1036r'*) ;; *) fail "$term: modes not given back at exit" ;; esac
    case ${modes##*Key viewer} in *'^[[?1049l'*) ;; *) fail "$term: alternate screen not left" ;; esac
  fi
done
[ "$FAILED" = 0 ] && pass "terminal modes asked for and given back"

finish
