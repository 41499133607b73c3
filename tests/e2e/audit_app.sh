#!/usr/bin/env bash
# Start-up failures leave the fixed windows unopened: the loader's message
# stands alone in the dialog on a cleared screen, and the program ends with
# status 1 after a key.
source "$VORN_SRC/tests/e2e/lib/snapshots.sh"
enter_workdir
fixtures="$VORN_SRC/tests/fixtures/app"
cp "$fixtures/small.pro" "$fixtures/badform.frm" .

check_alone() { # N TEXT: snapshot N holds TEXT and nothing of the shell
  expect_snap "$1" "$2"
  expect_snap "$1" 'Press any key to continue'
  for shell_text in 'Status Window' 'VORN Forms - press /' 'Field A1:' 'Prompt File:'; do
    expect_no_snap "$1" "$shell_text"
  done
  [ "$(snap "$1" | sed -n '5,26p' | tr -d ' \n')" = "" ] || fail "snapshot $1: rows below the dialog are not clear"
}

run_keys '<Snap>x' nothere
expect_status 1
check_alone 1 'The prompt File nothere.pro does not exist'

run_keys '<Snap>x' small badform
expect_status 1
check_alone 1 'On line 2 of badform.frm, use of undefined field Z9.'

run_keys '<Snap>x' small
expect_status 1
check_alone 1 "The Form File small.frm doesn't exist"
finish
