#!/usr/bin/env bash
# The screen as a user meets it through the hot keys and narrow windows:
# help leaves the cursor where it was, the prompt row of the window move
# keeps its text whole, and a window made narrow keeps its view still while
# the cursor stays inside it.
source "$VORN_SRC/tests/e2e/lib/snapshots.sh"
enter_workdir
cp "$VORN_SRC"/examples/tax/* .

# cursor_of N : the cursor line of snapshot N.
cursor_of() {
  snap "$1" | grep '^cursor '
}

# Help from each kind of key loop: the cursor before F1 and after Esc.
while IFS='|' read -r where keys; do
  run_keys "$keys<Snap><F1><Esc><Snap>" TAX
  before=$(cursor_of 1)
  after=$(cursor_of 2)
  [ -n "$before" ] && [ "$before" = "$after" ] ||
    fail "help in $where: '$before' before F1, '$after' after Esc"
done <<'KEYS'
data entry, first field|
data entry, second field|<Down>
data entry, after typing|Ada
dialog, after typing|/gB
menu, second item|/<Right>
pick list, second line|/<Enter>rr<Down>
KEYS

# The move key on the full-screen output of Print, Screen: the frame's
# bottom line lies on the prompt row, and the prompt text covers it whole.
run_keys '/ps<Enter>n<Enter><F2><Snap>' TAX
expect_row 1 24 '└── Use Arrows to Move Window -- Press End to Change Size -- Return to Quit────┘'

# The main window sized down to columns 0-9: typed characters leave the view
# where it is while the cursor stays inside it; past its right edge the view
# jumps, and Left brings it back with the cursor inside the interior.
shrink='<F2><End>'
for _ in $(seq 70); do shrink+='<Left>'; done
run_keys "$shrink<Enter>abc<Snap>defgh<Snap><Left><Snap>" TAX
expect_row 1 1 '║abc     ║'
[ "$(cursor_of 1)" = 'cursor 1 4' ] || fail "after abc: $(cursor_of 1), expected cursor 1 4"
expect_row 2 1 '║        ║'
[ "$(cursor_of 2)" = 'cursor 1 1' ] || fail "after abcdefgh: $(cursor_of 2), expected cursor 1 1"
expect_row 3 1 '║abcdefgh║'
[ "$(cursor_of 3)" = 'cursor 1 8' ] || fail "after Left: $(cursor_of 3), expected cursor 1 8"

finish
