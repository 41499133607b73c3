# Helpers for end-to-end scripts: run the built program headless on a key
# script and look into the snapshots it dumped.
#   source "$VORN_SRC/tests/e2e/lib/snapshots.sh"
#   enter_workdir
#   run_keys 'abc<Snap>/q<Snap>y' TAX      # sets $status, writes $work/dump
#   expect_snap 1 'Field A1:'              # snapshot 1 contains the text
set -u
VORN_BIN=${VORN_BIN:-$(pwd)}
VORN_SRC=${VORN_SRC:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)}
PROGRAM="$VORN_BIN/vornforms"
failures=0

# enter_workdir : makes a scratch directory, enters it, removes it at exit.
enter_workdir() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/vorn_e2e.XXXXXX") || exit 1
  trap 'rm -rf "$work"' EXIT
  cd "$work" || exit 1
}

# run_keys KEYS ARGS... : plays KEYS headless; the dump goes to ./dump.
run_keys() {
  local keys=$1
  shift
  printf '%s' "$keys" >keys.txt
  rm -f dump
  status=0
  "$PROGRAM" --headless --keys=keys.txt --dump=dump "$@" >stdout.txt 2>stderr.txt || status=$?
}

# snap N : the Nth snapshot (1-based) of ./dump.
snap() {
  awk -v n="$1" '/^screen$/{i++} i==n' dump
}

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

expect_status() {
  [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"
}

expect_snap() {
  snap "$1" | grep -qF -- "$2" || {
    fail "snapshot $1 lacks: $2"
    snap "$1" | sed -n '1,26p'
  }
}

expect_no_snap() {
  if snap "$1" | grep -qF -- "$2"; then fail "snapshot $1 has: $2"; fi
}

# expect_row N ROW TEXT : row ROW (0-based) of snapshot N starts with TEXT.
expect_row() {
  local line
  line=$(snap "$1" | sed -n "$(($2 + 2))p")
  case "$line" in
    "$3"*) ;;
    *) fail "snapshot $1 row $2 is '$line', expected it to start with '$3'" ;;
  esac
}

finish() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "all checks passed"
}
