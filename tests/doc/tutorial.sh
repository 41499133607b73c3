#!/usr/bin/env bash
# doc/TUTORIAL.md as a reader follows it, headless: its files made by its
# own shell blocks, the answers of its table typed, saved, printed and
# quit as it tells, then checked with --check. What the tutorial shows (the
# screen, the printed note, the warnings) must be what the program does.
source "$VORN_SRC/tests/e2e/lib/session.sh"
TUTORIAL="$VORN_SRC/doc/TUTORIAL.md"
enter_workdir
export PATH="$VORN_BIN:$PATH"

# block MARKER : the fenced block after the line <!-- tutorial:MARKER -->.
block() {
  awk -v m="<!-- tutorial:$1 -->" '
    $0 == m { want = 1; next }
    want && /^```/ { if (inside) exit; inside = 1; next }
    inside { print }' "$TUTORIAL"
}

for f in DELIVERY.pro DELIVERY.frm; do
  bash -e <(block "file $f") || fail "the block that makes $f does not run"
  [ -s "$f" ] || fail "the block for $f made no file"
done

# The answers in the order of the table: the second column of its rows.
keys=$(awk -F'|' '/^\| question \| type/ { t = 1; next }
  t && /^\|---/ { next }
  t && /^\|/ { a = $3; gsub(/^ *`|` *$/, "", a); printf "%s<Enter>", a; next }
  t { exit }' "$TUTORIAL")
[ -n "$keys" ] || fail "no answers found in the tutorial's table"
# Save (section 5), print the whole form (6), quit (7).
keys+="<Snap>/<Enter>r<Enter>HARBOR<Enter>Harbor Cafe, December 24<Enter><A-x>"
keys+="/p<Enter><Enter>n<Esc><Esc><Esc>/qy"
printf '%s' "$keys" >keys.txt
status=0
vornforms --headless --keys=keys.txt --dump=dump --printer=delivery.txt DELIVERY \
  >stdout.txt 2>stderr.txt || status=$?
expect_status 0

# The screen as shown, row by row.
n=0
while IFS= read -r want; do
  got=$(snap 1 | sed -n "$((n + 2))p")
  [ "$got" = "$want" ] || fail "screen row $n is '$got', the tutorial shows '$want'"
  n=$((n + 1))
done < <(block screen)
[ "$n" -gt 5 ] || fail "the tutorial's screen block is missing"

# The printed note, without the line ends' carriage returns, the trailing
# blanks and the closing form feed, which the tutorial explains in words.
printf '\f' >ff
tail -c 1 delivery.txt | cmp -s - ff || fail "the printed note does not end with a form feed"
diff <(block printed) <(tr -d '\r\f' <delivery.txt | sed 's/ *$//') ||
  fail "the printed note differs from the tutorial's (< tutorial, > printed)"
[ -f HARBOR ] && [ "$(head -c 24 HARBOR)" = "Harbor Cafe, December 24" ] ||
  fail "HARBOR does not hold the saved answers"

out=$(vornforms --check DELIVERY 2>&1) && [ -z "$out" ] || fail "--check on the tutorial's files: $out"
bash -e <(block mistake) >check.txt 2>&1 && fail "--check passed over the tutorial's mistake"
diff <(block check) check.txt || fail "--check says other than the tutorial (< tutorial, > --check)"
bash -e <(block fix) >fixed.txt 2>&1 || fail "--check after the fix: $(cat fixed.txt)"
[ ! -s fixed.txt ] || fail "--check after the fix says: $(cat fixed.txt)"
finish
