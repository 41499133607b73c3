#!/usr/bin/env bash
# Letters beyond ASCII typed in a real UTF-8 terminal (tmux): with --accents
# "Zoë Müller" is taken as typed, X upper-cases "Malmö", Save writes the code
# page bytes, and "€", which the code page lacks, beeps with the note on the
# message line; a stray byte that is not UTF-8 is refused as well. Without the
# option the same typing gives "Zo Mller".
source "$(dirname "$0")/lib.bash"
cd "$WORK"
printf 'Names\r\nA1 Name\r\n"xxxxxxxxxxxx"\r\nYour name as you write it\r\nA2 Town\r\n"XXXXXXXX"\r\n\r\n' >NAMES.pro
printf 'Names\r\n^A1         ^ ^A2     ^\r\n' >NAMES.frm

start() {  # OPTIONS...
  rm -f status
  run_pane 80 25 "LANG=C.UTF-8 TERM=xterm '$BIN/vornforms' $* NAMES; echo \"exit=\$?\" >'$WORK/status'; sleep 60"
  wait_for "Field A1:      Data Entry mode" || die "$*: the data-entry screen did not come up"
}
quit() {
  tm send-keys Enter / q y
  wait_file status "exit=" || die "Quit did not end the program"
  [ "$(cat status)" = "exit=0" ] || die "status after Quit: $(cat status)"
}

start --accents
tm send-keys -l "Zoë Müller"
tm send-keys Enter
tm send-keys -l "Malmö€"
wait_for "Town            MALMÖ" || die "--accents: Malmö was not typed in capitals"
wait_for "Name            Zoë Müller" || die "--accents: Zoë Müller was not typed"
wait_for "The PC character set (code page 437) has no such character" ||
  die "--accents: € did not bring the note"
[ "$(tm display-message -p '#{cursor_y} #{cursor_x}')" = "2 22" ] ||
  die "--accents: the cursor left the field: $(tm display-message -p '#{cursor_y} #{cursor_x}')"
tm send-keys Enter
wait_for "Field A1:" || die "Enter did not go back to the first prompt"
tm capture-pane -p | grep -qF "has no such character" && die "the note stayed after the field"
# Save as ZOE: Files, Response files, Save; the name and the title; Alt-X.
tm send-keys / Enter r Enter
wait_for "Enter the name of the file in which to store responses" || die "Save did not ask"
tm send-keys ZOE Enter
wait_for "Enter a title for these responses" || die "Save did not ask for a title"
tm send-keys Zoe Enter Escape x
wait_for "Data Entry mode" || die "Alt-X did not close the menus"
quit
want=$(printf 'Zoe%37s\r\nZo\x89 M\x81ller  \r\nMALM\x99   \r\n' '' | od -An -c)
got=$(od -An -c ZOE 2>/dev/null)
[ "$got" = "$want" ] || die "ZOE holds $got, expected $want"

# Stray bytes that are not UTF-8 (0xE9, é in Latin-1, before an e; a lone
# continuation byte) are no letters: refused.
start --accents
tm send-keys -l "Zo"
tm send-keys -H e9 65 80
wait_for "Name            Zoe " || die "--accents: a stray byte was taken as a letter"
quit

start
tm send-keys -l "Zoë Müller"
wait_for "Name            Zo Mller" || die "without --accents: the accented letters were taken"
quit
pass "accents terminal"
finish
