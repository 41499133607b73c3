#!/usr/bin/env bash
# A start that fails at a terminal: the loader's message shows in a dialog
# until a key, and once the terminal is given back it is on standard error
# ("vornforms: ..."), where the shell keeps it, with status 1. The pane
# shows it too, after the screen has gone.
source "$(dirname "$0")/lib.bash"
cd "$WORK"

run_pane 80 25 "LANG=C.UTF-8 TERM=xterm '$BIN/vornforms' NOPE 2>'$WORK/err'; echo \"exit=\$?\" >'$WORK/status'; cat '$WORK/err'; sleep 60"
wait_for "The prompt File NOPE.pro does not exist" || die "no dialog for the missing prompt file"
tm send-keys Enter
wait_file status "exit=" || die "the key did not end the program"
[ "$(cat status)" = "exit=1" ] || fail "status after a failed start: $(cat status)"
[ "$(cat err)" = "vornforms: The prompt File NOPE.pro does not exist" ] ||
  fail "standard error: '$(cat err)'"
[ "$(tm display-message -p '#{alternate_on}')" = 0 ] || fail "still on the alternate screen"
wait_for "vornforms: The prompt File NOPE.pro does not exist" || fail "the message is not on the shell's screen"
[ "$FAILED" = 0 ] && pass "failed start"
finish
