#!/usr/bin/env bash
# The program's start-up and exits, run on the built binary: usage errors,
# load errors shown in the dialog, answers typed from a key script, and the
# exit statuses.
source "$VORN_SRC/tests/e2e/lib/snapshots.sh"
fixtures="$VORN_SRC/tests/fixtures/app"
enter_workdir

# run NAME ARGS...: runs the binary, leaving stdout, stderr and status.
run() {
  "$PROGRAM" "$@" >out.txt 2>err.txt </dev/null
  status=$?
}

# No argument: the message on standard output, nothing drawn, status 1.
run
[ "$status" = 1 ] || fail "no argument: status $status"
[ "$(cat out.txt)" = "You must specify the name of the Prompt file to be loaded." ] ||
  fail "no argument: output $(cat out.txt)"
if grep -q $'\e' out.txt err.txt; then fail "no argument: terminal codes written"; fi

# Option errors: one line naming the option, then the usage line; status 1.
for args in "--frobnicate TAX" "--keys=$work/none.keys TAX" "--dump= TAX" "--headless=1 TAX" \
  "--printer= TAX" "TAX --keys"; do
  # shellcheck disable=SC2086
  run $args
  [ "$status" = 1 ] || fail "$args: status $status"
  opt=${args%% *}
  [ "$opt" = TAX ] && opt=${args##* }
  opt=${opt%%=*}
  head -1 err.txt | grep -q -- "$opt" || fail "$args: error does not name $opt: $(cat err.txt)"
  [ "$(sed -n 2p err.txt)" = "Usage: vornforms [options] PROMPTFILE [FORMFILE]" ] ||
    fail "$args: no usage line"
done

# More than PROMPTFILE and FORMFILE: the extra argument named, the usage line.
run TAX A B
[ "$status" = 1 ] || fail "extra argument: status $status"
head -1 err.txt | grep -q "unexpected argument B" || fail "extra argument: $(cat err.txt)"
[ "$(sed -n 2p err.txt)" = "Usage: vornforms [options] PROMPTFILE [FORMFILE]" ] ||
  fail "extra argument: no usage line"

run --help
[ "$status" = 0 ] && grep -q -- "--headless" out.txt || fail "--help: status $status"
run --version
[ "$status" = 0 ] && grep -q "^vornforms " out.txt || fail "--version: status $status"

# A missing prompt file: the dialog shows the message; after a key, status 1.
printf '<Snap>x' >snap-then-key.keys
run --headless --keys=snap-then-key.keys --dump=missing.dump TAX
[ "$status" = 1 ] || fail "missing prompt file: status $status"
first=$(sed -n '1,/^end$/p' missing.dump)
grep -q "^  The prompt File TAX.pro does not exist" <<<"$first" ||
  fail "missing prompt file: message not in the dialog"
grep -q "^  Press any key to continue" <<<"$first" || fail "missing prompt file: no key prompt"
grep -q "^beeps 1$" <<<"$first" || fail "missing prompt file: no beep"
[ "$(head -c 1 out.txt | od -An -c | tr -d ' ')" = '\n' ] ||
  fail "missing prompt file: no line end before the screen"

# Headless with no key left for the notice: still the load failure's status,
# and the message on standard error for the script that ran it.
run --headless TAX
[ "$status" = 1 ] || fail "missing prompt file, no keys: status $status"
grep -q "The prompt File TAX.pro does not exist" err.txt ||
  fail "missing prompt file, no keys: no message on stderr: $(cat err.txt)"

# A form file with an undefined field: its message, then status 1.
cp "$fixtures/small.pro" "$fixtures/badform.frm" .
run --headless --keys=snap-then-key.keys --dump=badform.dump small badform
[ "$status" = 1 ] || fail "bad form file: status $status"
grep -q "undefined field Z9" badform.dump || fail "bad form file: message not shown"

# Answers typed from the key script appear on the screen; keys used up: 3.
cp "$fixtures/small.frm" .
printf 'Smith<Enter>010203<Enter>42<Enter><Snap>' >answers.keys
run --headless --keys=answers.keys --dump=answers.dump small
[ "$status" = 3 ] || fail "answers: status $status (keys used up should give 3)"
snap=$(sed -n '1,/^end$/p' answers.dump)
grep -q "Name            Smith " <<<"$snap" || fail "answers: name not shown"
grep -q "Born            01/02/03 " <<<"$snap" || fail "answers: date not shown"
grep -q "Amount  *42.00 " <<<"$snap" || fail "answers: amount not shown"
grep -q "Prompt File: small.pro  Small test form" <<<"$snap" || fail "answers: prompt-file line"
grep -q "Form File: small.frm  Small form" <<<"$snap" || fail "answers: form-file line"
grep -q "^Field A1:      Data Entry mode" <<<"$snap" || fail "answers: mode line"
[ "$(grep -c '^end$' answers.dump)" = 2 ] || fail "answers: no final snapshot"

# --dump empties an existing file first; --record refuses an existing file
# (an earlier recording is never lost) and records the --keys keys too, so
# that the recording alone plays the session again.
echo "old snapshots" >answers.dump
echo "earlier session" >taken.rec
run --headless --keys=answers.keys --dump=answers.dump --record=taken.rec small
[ "$status" = 1 ] || fail "--record over a file: status $status"
head -1 err.txt | grep -q -- "--record file taken.rec already exists" ||
  fail "--record over a file: $(cat err.txt)"
[ "$(cat taken.rec)" = "earlier session" ] || fail "--record over a file: file changed"
run --headless --keys=answers.keys --dump=answers.dump --record=new.rec small
[ "$status" = 3 ] || fail "--record: status $status"
[ "$(head -1 answers.dump)" = screen ] || fail "--dump: the old content was kept"
[ "$(grep -c '^end$' answers.dump)" = 2 ] || fail "--dump: $(grep -c '^end$' answers.dump) snapshots"
[ "$(tr -d '\n' <new.rec)" = "Smith<Enter>010203<Enter>42<Enter>" ] ||
  fail "--record: recorded $(cat new.rec)"
run --headless --keys=new.rec --dump=replay.dump small
[ "$(sed -n '1,/^end$/p' replay.dump)" = "$(sed -n '/^end$/,$p' answers.dump | sed 1d)" ] ||
  fail "--record: the recording does not replay the session"

# A refused date comes back to the field; the keys run out: status 3.
printf 'x<Enter>139903<Enter><Snap>' >baddate.keys
run --headless --keys=baddate.keys --dump=baddate.dump small
[ "$status" = 3 ] || fail "bad date: status $status"
grep -q "^Field A2:" baddate.dump || fail "bad date: left the date field"

# --mono: the monochrome adapter's attributes instead of the colour ones.
printf '<Snap>' >snap.keys
run --headless --keys=snap.keys --dump=colour.dump small
run --headless --mono --keys=snap.keys --dump=mono.dump small
[ "$status" = 3 ] || fail "--mono: status $status"
colour_attrs=$(sed -n '/^attributes$/,/^end$/p' colour.dump | head -27)
mono_attrs=$(sed -n '/^attributes$/,/^end$/p' mono.dump | head -27)
[ -n "$mono_attrs" ] && [ "$colour_attrs" != "$mono_attrs" ] || fail "--mono: same attributes"
[ "$(sed -n 1,26p colour.dump)" = "$(sed -n 1,26p mono.dump)" ] || fail "--mono: other text"

# A prompt file with only its title: an empty screen whose keys beep.
cp "$fixtures/empty.pro" "$fixtures/empty.frm" .
printf 'a<Snap>' >empty.keys
run --headless --keys=empty.keys --dump=empty.dump empty
[ "$status" = 3 ] || fail "empty prompt file: status $status"
grep -q "^beeps 1$" empty.dump || fail "empty prompt file: the key did not beep"

# More prompts than rows: the main window scrolls to keep the field in view.
{
  echo "Many prompts"
  for i in $(seq 1 30); do printf 'A%d Prompt %d\n"xxxx"\nMessage %d\n' "$i" "$i" "$i"; done
} >many.pro
printf 'Many form\n' >many.frm
printf 'one<C-PgDn>last<Snap>' >many.keys
run --headless --keys=many.keys --dump=many.dump many
[ "$status" = 3 ] || fail "many prompts: status $status"
snap=$(sed -n '1,/^end$/p' many.dump)
grep -q "Prompt 30       last" <<<"$snap" || fail "many prompts: last prompt not in view"
grep -q "^Field A30:" <<<"$snap" || fail "many prompts: mode line"

finish
