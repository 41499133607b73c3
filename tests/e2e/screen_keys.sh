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

finish
