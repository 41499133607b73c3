#!/bin/bash
# Real key sequences from a terminal arrive as the PC keyboard's keystrokes:
# keyview logs the KeyCode of each key it reads (character byte, or 256 +
# scan code), under the descriptions of xterm, screen (without modified keys),
# tmux and the Linux console.
. "$(dirname "$0")/lib.bash"

# tmux key name, and the KeyCode it must give.
KEYS=(
  F1 315 F2 316 F5 319 F10 324
  C-PageUp 388 C-PageDown 374 C-Left 371 C-Right 372 C-Home 375 C-End 373
  Home 327 End 335 PageUp 329 PageDown 337 IC 338 DC 339
  Up 328 Down 336 Left 331 Right 333
  BTab 271 M-x 301 M-a 286 M-1 315 M-0 324
  Enter 13 C-j 10 BSpace 8 Tab 9 C-c 3 C-z 26 a 97 Z 90
)

for term in xterm-256color screen-256color screen tmux-256color linux; do
  rm -f "$WORK/log"
  keyview_pane "$term" --log "$WORK/log"
  expected=()
  for ((i = 0; i < ${#KEYS[@]}; i += 2)); do
    tm send-keys "${KEYS[i]}"
    expected+=("${KEYS[i + 1]}")
    sleep 0.05
  done
  # Esc alone reaches the program at once, not waiting for more.
  sleep 0.2
  tm send-keys Escape
  expected+=(27)
  sleep 0.2
  # A character outside ASCII: its code page byte (é is 130); an unknown
  # escape sequence is swallowed whole.
  tm send-keys -l "é"
  expected+=(130)
  sleep 0.1
  tm send-keys -l $'\e[99;9~'
  sleep 0.1
  tm send-keys -l "q"
  expected+=(113)
  wait_file "$WORK/log" "113" || fail "$term: the last key did not arrive"
  got=$(tr '\n' ' ' < "$WORK/log")
  want="${expected[*]} "
  if [ "$got" = "$want" ]; then
    pass "$term: every key gave its KeyCode"
  else
    fail "$term: keys gave: $got"
    echo "        expected:   $want"
  fi
  wait_for "key 113" || fail "$term: screen does not show the last key"
  tm send-keys C-q
  check_restored "$term keys" 0
done

# Esc alone comes after the Esc delay (ESCDELAY, when set), once: not after
# a first wait and then a second one of the decoder's own.
rm -f "$WORK/log"
run_pane 100 30 "env LANG=C.UTF-8 TERM=xterm-256color ESCDELAY=400 $KEYVIEW --log $WORK/log; sleep 60"
wait_for "Key viewer" || fail "keyview did not start with ESCDELAY set"
start=$(date +%s%N)
tm send-keys Escape
for _ in $(seq 1 300); do
  grep -qx 27 "$WORK/log" 2>/dev/null && break
  sleep 0.005
done
elapsed=$((($(date +%s%N) - start) / 1000000))
grep -qx 27 "$WORK/log" || fail "ESCDELAY=400: Esc did not arrive"
if [ "$elapsed" -ge 350 ] && [ "$elapsed" -lt 700 ]; then
  pass "ESCDELAY=400: Esc arrived after ${elapsed} ms"
else
  fail "ESCDELAY=400: Esc arrived after ${elapsed} ms (expected one delay, 400 ms)"
fi

finish
