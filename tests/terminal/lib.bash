# Shared by the terminal tests: runs tools/keyview in a real terminal (a tmux
# pane on a private server) and reads the pane back.
set -u

if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed: terminal test skipped"
  exit 0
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

tm() { tmux -L "$SOCK" "$@"; }

# run_pane COLS ROWS COMMAND: a fresh pane (on a fresh server) running
# COMMAND under sh. The pane stays after the command ends.
run_pane() {
  tm kill-server 2>/dev/null
  sleep 0.1
  tm -f /dev/null new-session -d -x "$1" -y "$2" "$3"
  tm set-option -g remain-on-exit on >/dev/null
}

# keyview_pane TERM [keyview options]: keyview in an 100 x 30 pane; after it
# ends the pane shows its status and checks that the terminal works again.
keyview_pane() {
  local term=$1
  shift
  run_pane 100 30 "stty -a > $WORK/stty.before; \
echo \$\$ > $WORK/shell.pid; \
env LANG=C.UTF-8 TERM=$term sh -c 'echo \$\$ > $WORK/pid; exec \"\$0\" \"\$@\"' $KEYVIEW $* ; \
echo \"status=\$?\"; stty -a > $WORK/stty.after; \
printf 'type: '; read line; echo \"got:\$line\"; sleep 60"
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
