#!/usr/bin/env bash
# The KEYS section of the manual page (and the README's key table), key by
# key, on the tax example: each statement below is one line of the manual.
# The keys that only a terminal sends (Esc and a digit, Ctrl-J) are checked
# in tests/terminal/keys.sh.
source "$VORN_SRC/tests/e2e/lib/session.sh"
enter_workdir
copy_example tax --with-responses

# field N : the field the mode line of snapshot N names.
field() { snap "$1" | grep -o '^Field [A-Z][0-9]*:' | head -1; }
expect_field() {
  [ "$(field "$1")" = "Field $2:" ] || fail "$3: snapshot $1 is on '$(field "$1")', expected $2"
}

run_keys "<Down><Snap><Tab><Snap><Up><Snap><S-Tab><Snap>
<PgDn><Snap><PgUp><Snap><End><Snap><Home><Snap>
<C-PgDn><Snap><C-PgUp><Snap><C-PgDn><Enter><Snap>
Ann<Esc><Snap><C-Enter><Snap>
<PgDn>12.5<Snap><BS><Snap><Enter><C-PgUp>
/<Snap><Right><Snap><Tab><Snap><S-Tab><Left><Snap>
p<Snap><Up><Snap><Down><Snap><Esc><Snap><Esc>
/p<Enter><Snap><A-x><Snap>
/<Enter>rr<Snap><Down><Snap>S<Snap><Enter><Snap>
/g<Snap>c3<C-Enter><Snap>/g<Esc><Snap><Esc>
<Snap><F1><Snap><Esc><Snap>
<F2><Snap><Down><Snap><End><Left><Snap><Enter><Snap>
/qy" TAX
expect_status 0
# "Down, Tab: the next question"; "Up, Shift-Tab: the previous question".
expect_field 1 A2 Down
expect_field 2 A3 Tab
expect_field 3 A2 Up
expect_field 4 A1 Shift-Tab
# "PgDn, PgUp: the first question of the next or the previous letter group";
# "Home, End: the first or the last question of this letter group".
expect_field 5 B1 PgDn
expect_field 6 A1 PgUp
expect_field 7 A8 End
expect_field 8 A1 Home
# "Ctrl-PgUp, Ctrl-PgDn: the first or the last question"; "Enter: the next
# question; after the last one, back to the first".
expect_field 9 C5 Ctrl-PgDn
expect_field 10 A1 Ctrl-PgUp
expect_field 11 A1 "Enter on the last"
# "Esc, Ctrl-Enter: stay on the same question; the answer is kept".
expect_field 12 A1 Esc
expect_row 12 1 '║Your name       Ann '
expect_field 13 A1 Ctrl-Enter
expect_row 13 1 '║Your name       Ann '
# "digits come in from the right; . switches to the decimals; Backspace
# drops the last digit".
expect_row 14 9 '║Wages                  12.50'
expect_row 15 9 '║Wages                  12.00'
# "/ at the first position of a field: open the main menu"; in a menu
# "Left, Right, Tab and Shift-Tab move between the items".
expect_snap 16 'VORN Forms Main Menu'
expect_snap 16 'Save and retrieve Form, Prompt and Response files'
expect_snap 17 'Print completed forms on printer or screen'
expect_snap 18 'Specify options for operation'
expect_snap 19 'Save and retrieve Form, Prompt and Response files'
# "a letter chooses the item that starts with it"; "Up or Esc leaves the
# menu"; "Enter or Down chooses the item".
expect_snap 20 'VORN Forms Print Menu'
expect_no_snap 21 'VORN Forms Print Menu'
expect_snap 21 'VORN Forms Main Menu'
expect_snap 22 'VORN Forms Print Menu'
expect_no_snap 23 'VORN Forms Print Menu'
expect_snap 23 'VORN Forms Main Menu'
# "Alt-X closes every menu".
expect_snap 24 'VORN Forms Printer Menu'
expect_no_snap 25 'Menu'
expect_field 25 A1 Alt-X
# "In the list of saved answer sets: Up, Down and letters move, Enter
# chooses".
expect_snap 26 'Pick a response file from the following list'
expect_snap 28 'SMITH.RSP'
expect_row 29 1 '║Your name       Mary A Smith'
# "In a dialog: Enter or Ctrl-Enter accepts the answer, Esc cancels".
expect_snap 30 'Enter field to go to'
expect_field 31 C3 "Ctrl-Enter in a dialog"
# Esc cancels the Goto dialog: back in the menu it was chosen from.
expect_no_snap 32 'Enter field to go to'
expect_snap 32 'VORN Forms Main Menu'
# "F1 shows help"; "In help, Esc closes it".
[ "$(snap 34 | sed -n 2,26p)" != "$(snap 33 | sed -n 2,26p)" ] || fail "F1 showed nothing"
[ "$(snap 35 | sed -n 2,26p)" = "$(snap 33 | sed -n 2,26p)" ] || fail "Esc did not close help"
# "F2 moves the current window (the arrows move it, End switches to
# resizing, Enter ends)".
expect_snap 36 'Use Arrows to Move Window'
# Down: the window's frame (drawn single while it moves) one row lower.
expect_row 37 1 '┌───'
expect_row 38 1 '┌───'
[ "$(snap 38 | sed -n 3p)" != "$(snap 37 | sed -n 3p)" ] || fail "End and Left did not resize"
expect_no_snap 39 'Use Arrows to Move Window'
finish
