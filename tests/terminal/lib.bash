# Shared by the terminal tests: runs tools/keyview in a real terminal (a tmux
# pane on a private server) and reads the pane back.
set -u

# Without tmux nothing here can run: 77 tells CTest the test was skipped,
# not passed.
if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed: terminal test skipped"
  exit 77
fi

BIN=${VORN_BIN:-$(pwd)}
KEYVIEW=$BIN/keyview
if [ ! -x "$KEYVIEW" ]; then
  echo "FAIL: no keyview program at $KEYVIEW"
  exit 1
fi

SOCK=vorn-$$
WORK=$(mktemp -d)
FAILED=0

cleanup() {
  tmux -L "$SOCK" kill-server 2>/dev/null
  sleep 0.2
  rm -rf "$WORK" 2>/dev/null || { sleep 1; rm -rf "$WORK"; }
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  FAILED=1
}

pass() {
  echo "ok: $*"
}

# die TEXT: a failure after which the checks that follow could only time
# out: the pane is shown and the script ends.
die() {
  fail "$*"
  tm capture-pane -p 2>/dev/null
  finish
}

tm() { tmux -L "$SOCK" "$@"; }

# run_pane COLS ROWS COMMAND: a fresh pane (on a fresh server) running
# COMMAND under sh. The pane stays after the command ends.
run_pane() {
  tm kill-server 2>/dev/null
  sleep 0.1
  tm -f /dev/null new-session -d -x "$1" -y "$2" "$3"
  tm set-option -g remain-on-exit on >/dev/null
}

# checked_pane COLS ROWS TERM PROGRAM [ARGS...]: PROGRAM in a fresh pane
# started in $WORK under TERM, its pid in $WORK/pid; after it ends the pane
# shows its status, the terminal modes are saved again and the shell reads
# a line typed (for check_restored).
checked_pane() {
  local cols=$1 rows=$2 term=$3
  shift 3
  rm -f "$WORK/stty.after"
  run_pane "$cols" "$rows" "cd $WORK; stty -a > $WORK/stty.before; \
env LANG=C.UTF-8 TERM=$term sh -c 'echo \$\$ > $WORK/pid; exec \"\$0\" \"\$@\"' $* ; \
echo \"status=\$?\"; stty -a > $WORK/stty.after; \
printf 'type: '; read line; echo \"got:\$line\"; sleep 60"
}

# keyview_pane TERM [keyview options]: keyview in a 100 x 30 checked pane.
keyview_pane() {
  local term=$1
  shift
  checked_pane 100 30 "$term" "$KEYVIEW" "$@"
  wait_for "Key viewer" || fail "keyview did not start (TERM=$term)"
}

# wait_for TEXT [SECONDS]: until the pane shows TEXT.
wait_for() {
  local i
  for i in $(seq 1 $((${2:-5} * 10))); do
    if tm capture-pane -p 2>/dev/null | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  echo "--- pane:"
  tm capture-pane -p 2>/dev/null
  echo "---"
  return 1
}

# wait_file FILE TEXT: until FILE holds TEXT.
wait_file() {
  local i
  for i in $(seq 1 50); do
    if [ -f "$1" ] && grep -qF -- "$2" "$1"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# wait_ended PID [SECONDS]: until the process PID has ended (a zombie has:
# a dead pane is not always reaped at once).
wait_ended() {
  local i
  for i in $(seq 0 $((${2:-5} * 10))); do
    case $(ps -o stat= -p "$1" 2>/dev/null) in "" | Z*) return 0 ;; esac
    sleep 0.1
  done
  return 1
}

# expect_hangup_ends PID SECONDS WHAT: once its terminal is gone, the
# process PID ends within SECONDS; one that still runs is killed.
expect_hangup_ends() {
  if wait_ended "$1" "$2"; then
    pass "$3: the program ended"
  else
    fail "$3: the program (pid $1) still runs $2 s after its terminal went away"
    kill -KILL "$1"
  fi
}

row() { tm capture-pane -p -S "$1" -E "$1"; }
row_e() { tm capture-pane -p -e -S "$1" -E "$1"; }

# After keyview ended: its status, the terminal modes as before, the normal
# screen back, the cursor visible, and a line typed to the shell echoed.
check_restored() {
  local what=$1 status=$2
  wait_for "status=$status" || fail "$what: exit status is not $status"
  wait_file "$WORK/stty.after" "speed" || fail "$what: no stty after exit"
  if ! cmp -s "$WORK/stty.before" "$WORK/stty.after"; then
    fail "$what: terminal modes differ after exit"
    diff "$WORK/stty.before" "$WORK/stty.after"
  fi
  [ "$(tm display-message -p '#{alternate_on}')" = 0 ] || fail "$what: still on the alternate screen"
  [ "$(tm display-message -p '#{cursor_flag}')" = 1 ] || fail "$what: cursor left hidden"
  tm send-keys "hello there" Enter
  wait_for "got:hello there" || fail "$what: the shell does not read a line after exit"
  [ "$FAILED" = 0 ] && pass "$what: terminal restored"
}

finish() {
  if [ "$FAILED" = 0 ]; then echo "PASS"; else echo "FAILED"; fi
  exit "$FAILED"
}

# cell_look ROW COL: how tmux shows the cell at COL of a row (UTF-8), from
# the attributes in effect there: "fg=N bg=N" (39 and 49 for the terminal's
# own), then any of bold dim underline blink reverse.
cell_look() {
  row_e "$1" | LC_ALL=C awk -v want="$2" '
    function reset() { fg = 39; bg = 49; bold = dim = ul = blink = rev = 0 }
    BEGIN {
      reset(); col = 0; esc = sprintf("%c", 27)
      for (b = 128; b < 192; b++) cont = cont sprintf("%c", b)  # UTF-8 continuation bytes
    }
    {
      line = $0
      while (length(line) > 0 && col <= want) {
        if (substr(line, 1, 2) == esc "[") {
          end = match(line, /[A-Za-z]/)
          if (substr(line, end, 1) == "m") {
            n = split(substr(line, 3, end - 3), p, ";")
            if (n == 0) { n = 1; p[1] = 0 }
            for (i = 1; i <= n; i++) {
              v = p[i] + 0
              if (v == 0) reset()
              else if (v == 1) bold = 1
              else if (v == 2) dim = 1
              else if (v == 4) ul = 1
              else if (v == 5) blink = 1
              else if (v == 7) rev = 1
              else if (v == 22) bold = dim = 0
              else if (v == 24) ul = 0
              else if (v == 25) blink = 0
              else if (v == 27) rev = 0
              else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97) || v == 39) fg = v
              else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107) || v == 49) bg = v
              else if (v == 38 || v == 48) {
                if (v == 38) fg = "38;5;" p[i + 2]; else bg = "48;5;" p[i + 2]
                i += 2
              }
            }
          }
          line = substr(line, end + 1)
          continue
        }
        c = substr(line, 1, 1)
        line = substr(line, 2)
        if (c == sprintf("%c", 14) || c == sprintf("%c", 15) || index(cont, c) > 0) continue
        if (col == want) {
          s = "fg=" fg " bg=" bg
          if (bold) s = s " bold"
          if (dim) s = s " dim"
          if (ul) s = s " underline"
          if (blink) s = s " blink"
          if (rev) s = s " reverse"
          print s
          exit
        }
        col++
      }
    }'
}

# expect_look ROW COL LOOK WHAT
expect_look() {
  local got
  got=$(cell_look "$1" "$2")
  [ "$got" = "$3" ] || { fail "$4: cell ($1, $2) looks '$got', not '$3'"; row_e "$1" | cat -v; }
}
