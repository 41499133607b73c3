#!/bin/bash
# The program on the tax example in a real terminal (a tmux pane), under
# TERM=xterm-256color and TERM=screen-256color: the screen's box-drawing
# characters and colours, typing, the menu tree, moving the main window
# with F2, help with F1, printing to a file and Quit; after Quit, SIGTERM
# and SIGHUP the terminal works as before.
. "$(dirname "$0")/lib.bash"

PROGRAM=$BIN/vornforms
cp "$VORN_SRC"/examples/tax/TAX.{PRO,FRM,CTL} "$WORK/"
ESC=$'\e'

# program_pane TERM : the program in an 80 x 25 checked pane, in the
# example's directory.
program_pane() {
  rm -f "$WORK/printer.out"
  checked_pane 80 25 "$1" "$PROGRAM" TAX "--printer=$WORK/printer.out"
  wait_for "Field A1:      Data Entry mode" 15 || fail "$1: the data-entry screen did not come up"
}

# wait_printed : until the printer file ends with the form's form feed.
wait_printed() {
  for _ in $(seq 1 100); do
    [ -s "$WORK/printer.out" ] && [ "$(tail -c 1 "$WORK/printer.out" | od -An -tx1 | tr -d ' ')" = 0c ] && return 0
    sleep 0.1
  done
  return 1
}

# wait_gone TEXT : until the pane no longer shows TEXT (at most 5 seconds).
wait_gone() {
  for _ in $(seq 1 50); do
    tm capture-pane -p | grep -qF -- "$1" || return 0
    sleep 0.1
  done
  return 1
}

# expect_row_text WHAT ROW TEXT : the pane's row ROW starts with TEXT.
expect_row_text() {
  local got
  got=$(row "$2")
  case "$got" in
    "$3"*) ;;
    *) fail "$1: row $2 is '$got', expected it to start with '$3'" ;;
  esac
}

for term in xterm-256color screen-256color; do
  program_pane $term
  # Double-line borders, the titles, and the PC colours: bright white on
  # blue for the border, blue on light grey for the title, bright cyan on
  # black for the labels, yellow for the fields not being edited.
  expect_row_text $term 0 "╔════════════════VORN Forms - press / for the menu, F1 for help════════════════╗"
  expect_row_text $term 18 "╚══════════════════════════════════════════════════════════════════════════════╝"
  expect_row_text $term 19 "╔════════════════════════════════Status Window═════════════════════════════════╗"
  expect_row_text $term 20 "║Prompt File: TAX.pro  Income Tax Worksheet 2026"
  expect_look 0 1 "fg=97 bg=44" "$term: the border"
  expect_look 0 17 "fg=34 bg=47" "$term: the title"
  expect_look 1 1 "fg=96 bg=40" "$term: a label"
  expect_look 2 20 "fg=93 bg=40" "$term: a field not being edited"

  # Typing: the answer stands in its field, Enter goes on, Up comes back.
  tm send-keys "John Q Public" Enter
  wait_for "Field A2:" || fail "$term: Enter did not move to the next prompt"
  expect_row_text $term 1 "║Your name       John Q Public"
  tm send-keys "123456789" Up
  wait_for "Field A1:" || fail "$term: Up did not move back"
  expect_row_text $term 2 "║Your SSN        123-45-6789"

  # F2 moves the main window: two rows down, then Enter.
  tm send-keys F2
  wait_for "Use Arrows to Move Window -- Press End to Change Size -- Return to Quit" ||
    fail "$term: F2 did not start the window move"
  tm send-keys Down Down Enter
  wait_for "Field A1:      Data Entry mode" || fail "$term: the move did not end"
  expect_row_text $term 2 "╔════════════════VORN Forms - press / for the menu"
  expect_row_text $term 3 "║Your name       John Q Public"
  [ -z "$(row 0 | tr -d ' ')" ] || fail "$term: row 0 is '$(row 0)' after the move, expected it blank"

  # F1: the help on the data-entry screen in its window; Esc closes it.
  tm send-keys F1
  wait_for "HELP SCREEN" || fail "$term: F1 did not open the help"
  wait_for "You are on the data-entry screen." || fail "$term: the help text is not shown"
  tm send-keys Escape
  wait_gone "HELP SCREEN" || fail "$term: Esc did not close the help"
  expect_row_text $term 3 "║Your name       John Q Public"

  # The menu with "/", and the current form printed to the file.
  tm send-keys "/"
  wait_for "VORN Forms Main Menu" || fail "$term: / did not open the menu"
  wait_for "Make a selection from the menu at the top of the screen" || fail "$term: no menu mode line"
  # The current item in the highlight (blue on light grey), the others
  # bright cyan on blue.
  expect_look 1 1 "fg=34 bg=47" "$term: the current item"
  expect_look 1 8 "fg=96 bg=44" "$term: another item"
  tm send-keys p Enter Enter
  wait_for "Print only the responses? (Y/N) Y" || fail "$term: Current responses did not ask"
  tm send-keys n
  wait_printed || fail "$term: no whole form printed to the file"
  grep -qF "  Your name     ${ESC}EJohn Q Public                 ${ESC}F    SSN 123-45-6789" "$WORK/printer.out" ||
    fail "$term: the name line is not in the printer output: $(cat -v "$WORK/printer.out" | sed -n 4p)"

  # Alt-X closes the tree; Quit.
  tm send-keys M-x
  wait_for "Field A1:      Data Entry mode" || fail "$term: Alt-X did not close the menus"
  tm send-keys "/" q
  wait_for "Exit to DOS? (Y/N) N" || fail "$term: Quit did not ask"
  tm send-keys y
  check_restored "$term: Quit" 0
done

# Ended by a signal: the terminal is given back all the same.
for sig in TERM HUP; do
  program_pane xterm-256color
  tm send-keys "Mary"
  wait_for "║Your name       Mary" || fail "SIG$sig: typing does not show"
  kill -"$sig" "$(cat "$WORK/pid")"
  case $sig in TERM) n=143 ;; HUP) n=129 ;; esac
  check_restored "SIG$sig" "$n"
done

# The terminal itself goes away (the pane is killed): the program ends
# instead of waiting on a dead terminal.
program_pane xterm-256color
tm kill-server
expect_hangup_ends "$(cat "$WORK/pid")" 5 "hang-up"

finish
