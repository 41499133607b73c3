#!/usr/bin/env bash
# The program in a real terminal (tmux): it starts on the prompt file, the
# user answers prompts with the keyboard, Quit ends it with status 0 and the
# terminal is given back.
source "$(dirname "$0")/lib.bash"
cp "$VORN_SRC/tests/fixtures/app/small.pro" "$VORN_SRC/tests/fixtures/app/small.frm" "$WORK/"
cd "$WORK"

run_pane 80 25 "LANG=C.UTF-8 TERM=xterm '$BIN/vornforms' small; echo \"exit=\$?\" >'$WORK/status'; sleep 60"
wait_for "Field A1:      Data Entry mode" || die "the data-entry screen did not come up"
wait_for "Prompt File: small.pro  Small test form" || die "no prompt-file line"

tm send-keys "Smith" Enter
wait_for "Field A2:" || die "Enter did not move to the next prompt"
tm send-keys "010203" Enter "42" Enter
wait_for "Name            Smith" || die "the answer is not shown"
wait_for "Born            01/02/03" || die "the date is not shown"
wait_for "Field A1:" || die "Enter on the last prompt did not go to the first"

tm send-keys Down Down
wait_for "Field B1:" || die "Down did not move"
tm send-keys Up
wait_for "Field A2:" || die "Up did not move"

tm send-keys "/"
wait_for "VORN Forms Main Menu" || die "the menu did not open"
tm send-keys "q"
wait_for "Exit to DOS? (Y/N) N" || die "Quit did not ask"
tm send-keys "y"
wait_file status "exit=" || die "Quit did not end the program"
[ "$(cat status)" = "exit=0" ] || die "status after Quit: $(cat status)"
pass "app terminal"
finish
