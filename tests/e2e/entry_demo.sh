#!/usr/bin/env bash
# The data-entry engine's demo list, played headless: a refused letter, a
# telephone field that leaves by itself, a date corrected after the check,
# a number with decimals, a signed count and a choice from the popup.
source "$VORN_SRC/tests/e2e/lib/snapshots.sh"
out=$("$VORN_BIN/entry_demo" --headless 2>&1) || fail "entry_demo ended with status $?"
for want in "ended with key 13" "phone     '(555) 123-4567'" "date      '12/01/88'" \
            "amount    ' 1234.50'" "count     -42" "size      'Large   '"; do
  grep -qF -- "$want" <<<"$out" || fail "entry_demo output lacks: $want"
done
out=$("$VORN_BIN/entry_demo" --headless --keys 'ab<Esc>' 2>&1)
grep -qF "ended with key 27" <<<"$out" || fail "Esc did not end the run with 27"
finish
