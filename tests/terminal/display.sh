#!/bin/bash
# What the terminal shows of the PC's screen: CP437 glyphs (never control
# characters), the PC's colours, the monochrome attributes, line drawing in a
# non-UTF-8 locale, a viewport on a small terminal, a redraw on resize, and
# only the changed cells sent for one typed key.
. "$(dirname "$0")/lib.bash"

expect_row() {  # ROW TEXT WHAT
  local got
  got=$(row "$1")
  [ "$got" = "$2" ] || { fail "$3: row $1 reads '$got'"; echo "        expected   '$2'"; }
}
expect_in_row_e() {  # ROW BYTES WHAT
  row_e "$1" | grep -qF -- "$2" || { fail "$3"; row_e "$1" | cat -v; }
}

eq() { printf '═%.0s' $(seq 1 "$1"); }
TOP="╔$(eq 32) Key viewer $(eq 34)╗"
GLYPHS="  Glyphs:   ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼ ⌂»░▒▓█▄▀┌─┐└┘│┼ß°■ "

# UTF-8 and 256 colours.
keyview_pane xterm-256color
expect_row 0 "$TOP" "glyphs"
expect_row 12 "╚$(eq 78)╝" "glyphs"
expect_row 16 "$(printf '%s\u00a0' "$GLYPHS")" "glyphs of 1-31, 127 and the high half"
expect_row 24 "$(printf '%79s#' '')" "bottom-right cell"
# PC blue (1) is ANSI blue (4): white on blue, yellow on red, blink as a
# bright background, black on white.
# The colour cells of row 14: " 1f " at column 12, then every 5 columns.
expect_look 14 13 "fg=97 bg=44" "0x1F is bright white on blue"
expect_look 14 18 "fg=93 bg=41" "0x4E is yellow on red"
expect_look 14 38 "fg=97 bg=101" "0xCF has a bright red background"
expect_look 14 28 "fg=30 bg=47" "0x70 is black on white"
# One typed key sends only the cells it changed.
tm pipe-pane -o "cat > $WORK/frame"
sleep 0.2
tm send-keys a
wait_for "key 97" || fail "key not shown"
sleep 0.2
tm pipe-pane
bytes=$(wc -c < "$WORK/frame")
[ "$bytes" -gt 0 ] && [ "$bytes" -lt 300 ] || fail "one key sent $bytes bytes to the terminal"
tm send-keys C-q
check_restored "xterm-256color" 0

# Eight colours: bright foregrounds through bold, blink dropped.
keyview_pane xterm
expect_look 14 13 "fg=37 bg=44 bold" "8 colours: 0x1F is bold on blue"
expect_look 14 38 "fg=37 bg=41 bold" "8 colours: 0xCF is bold on red, not blinking"
tm send-keys C-q
check_restored "xterm (8 colours)" 0

# The Linux console shows blink as a bright background: it is kept there.
keyview_pane linux
expect_look 14 38 "fg=37 bg=41 bold blink" "Linux console: 0xCF keeps its blink bit"
tm send-keys C-q
check_restored "linux" 0

# The monochrome adapter.
keyview_pane xterm-256color --mono
expect_row 0 "$TOP" "mono: glyphs"
expect_look 14 28 "fg=39 bg=49 reverse" "mono: 0x70 is reverse"
expect_look 14 43 "fg=39 bg=49 underline" "mono: 0x01 is underlined"
expect_look 14 48 "fg=39 bg=49 bold" "mono: 0x0F is bold"
tm send-keys C-q
check_restored "monochrome" 0

# No UTF-8: line drawing through the terminal's alternate character set
# and ASCII look-alikes.
run_pane 100 30 "env LANG=C LC_ALL=C TERM=xterm-256color $KEYVIEW; sleep 60"
wait_for "Key viewer" || fail "keyview did not start in the C locale"
expect_in_row_e 0 $'\x0elqqqq' "C locale: the frame is drawn with line-drawing characters"
row 16 | grep -qF "  Glyphs:   ooo*+++#o#MFdd*><|!PS_|^v><L-^v ^>" || fail "C locale: look-alikes"

# A small terminal shows the part around the cursor (row 2), and a resize
# redraws.
run_pane 50 2 "env LANG=C.UTF-8 TERM=xterm-256color $KEYVIEW; sleep 60"
wait_for "Keys:" || fail "small terminal: the cursor's row is not shown"
expect_row 0 "║" "small terminal: viewport follows the cursor"
tm resize-window -x 100 -y 30
wait_for "╚" || fail "resize: screen not redrawn"
expect_row 0 "$TOP" "resize: full screen after growing"
# The program itself: one character typed into a field sends its colours,
# when they are not the last ones sent, and the character; the next one the
# character alone (the terminal keeps the colours between updates).
VORN=$BIN/vornforms
if [ -x "$VORN" ] && [ -d "${VORN_SRC:-}/examples/tax" ]; then
  cp "$VORN_SRC"/examples/tax/TAX.* "$WORK/"
  for term in xterm-256color tmux-256color screen linux; do
    run_pane 100 30 "cd $WORK && exec env LANG=C.UTF-8 TERM=$term $VORN TAX"
    wait_for "Data Entry mode" || fail "$term: vornforms did not start"
    sleep 0.3
    for typed in x:12 y:2; do
      ch=${typed%:*} most=${typed#*:}
      tm pipe-pane -o "cat > $WORK/typed"
      sleep 0.2
      tm send-keys "$ch"
      sleep 0.3
      tm pipe-pane
      bytes=$(wc -c < "$WORK/typed")
      [ "$bytes" -gt 0 ] && [ "$bytes" -le "$most" ] ||
        { fail "$term: typing $ch sent $bytes bytes (at most $most)"; cat -v "$WORK/typed"; echo; }
    done
    row 1 | grep -qF "║Your name       xy" || fail "$term: the typed characters are not shown"
  done
  # Waiting for a key costs no CPU: the program sleeps in the kernel.
  pid=$(tm display-message -p '#{pane_pid}')
  [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = vornforms ] || fail "$term: no vornforms process to measure"
  ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
  before=$(ticks)
  sleep 2
  after=$(ticks)
  [ $((after - before)) -le 2 ] || fail "waiting for a key used $((after - before)) clock ticks in 2 s"
  [ "$FAILED" = 0 ] && pass "typing in the program sends at most 12 bytes a character, 2 once its colours are set"

  # A printer command that writes to the terminal itself (and moves its
  # cursor): once it has ended, the terminal shows the program's screen
  # exactly, as its final snapshot has it.
  printf '%s\n' 'cat > /dev/null; printf "\033[10;30HXYZZY" > /dev/tty' > "$WORK/print-to-tty"
  run_pane 100 30 "cd $WORK && exec env LANG=C.UTF-8 TERM=xterm-256color sh -c 'echo \$\$ > $WORK/pid; exec $VORN TAX --dump=$WORK/print.dump \"--printer=|sh $WORK/print-to-tty\"'"
  wait_for "Data Entry mode" || fail "printer command: vornforms did not start"
  tm send-keys / p Enter Enter
  wait_for "Print only the responses?" || fail "printer command: the print did not ask"
  tm send-keys n
  wait_for "Make a selection from the menu" || fail "printer command: no menu after the print"
  sleep 0.5
  tm capture-pane -p | head -25 | sed "s/ *$//" > "$WORK/print.pane"
  kill -TERM "$(cat "$WORK/pid")"
  wait_file "$WORK/print.dump" "end" || fail "printer command: no final snapshot"
  sleep 0.3
  # The 25 rows of the last snapshot.
  last=$(grep -n '^screen$' "$WORK/print.dump" | tail -1 | cut -d: -f1)
  sed -n "$((last + 1)),$((last + 25))p" "$WORK/print.dump" | sed 's/ *$//' > "$WORK/print.screen"
  cmp -s "$WORK/print.pane" "$WORK/print.screen" ||
    { fail "printer command: the terminal does not show the program's screen"; diff "$WORK/print.screen" "$WORK/print.pane"; }
fi

# Without colours the terminal has the monochrome adapter: reverse, bold,
# underline and no colour at all.
keyview_pane vt100
expect_look 14 28 "fg=39 bg=49 reverse" "no colours: 0x70 is reverse"
row_e 14 | grep -q $'\e\[[34][0-7]m' && fail "no colours: colour sent to a terminal without colours"
tm send-keys C-q
check_restored "vt100 (no colours)" 0

[ "$FAILED" = 0 ] && pass "display"

finish
