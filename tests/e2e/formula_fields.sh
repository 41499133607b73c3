#!/usr/bin/env bash
# Formula fields in the built program: a formula nested too deep for the
# parser ends the start-up with its one line and status 2; a formula field
# defined twice prints by its second definition and, in the sanitizer
# build, the first record is freed like every other (a leak there ends the
# program with the sanitizer's status instead of 0).
source "$VORN_SRC/tests/e2e/lib/snapshots.sh"
enter_workdir

# dos FILE LINE... : the lines ended by CR LF.
dos() {
  local file=$1
  shift
  printf '%s\r\n' "$@" >"$file"
}

dos DEEP.PRO "Too deep" "A1 Fine" "=((1))" "" "A2 Deep" "=$(printf '(%.0s' {1..18})1$(printf ')%.0s' {1..18})" ""
dos DEEP.FRM "Form" "^A1^"
printf 'x' >any.keys
"$PROGRAM" --headless --keys=any.keys DEEP.PRO >out.txt 2>err.txt </dev/null
status=$?
[ "$status" = 2 ] || fail "too deep: status $status"
printf '\nParser stack overflow.' >want.txt
cmp -s want.txt out.txt || fail "too deep: output $(od -c out.txt)"
[ ! -s err.txt ] || fail "too deep: standard error $(cat err.txt)"

dos TWICE.PRO "Twice" "A1 Number" "2" "" "B1 Sum" "=A1+1" "" "B1 Again" "=a1*2" ""
dos TWICE.FRM "Form" "A1 ^A1   ^ B1 ^B1       ^"
printf '21<Enter>/p<Enter><Enter>n<A-x>/qy' >print.keys
"$PROGRAM" --headless --keys=print.keys --printer=printer.out TWICE.PRO >out.txt 2>err.txt </dev/null
status=$?
[ "$status" = 0 ] || fail "defined twice: status $status: $(head -5 err.txt)"
printf 'A1 21.00   B1 42.00      \r\n\f' >want.txt
cmp -s want.txt printer.out || fail "defined twice: printed $(cat -A printer.out)"

finish
