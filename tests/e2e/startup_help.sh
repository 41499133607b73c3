#!/usr/bin/env bash
# The help files are looked for once the first frame is out, before the first
# key is read: F1 as the very first key shows the data-entry screen's help.
source "$VORN_SRC/tests/e2e/lib/snapshots.sh"
enter_workdir
cp "$VORN_SRC"/examples/tax/* .

run_keys '<F1><Snap><Esc><Snap>/qy' TAX
expect_status 0
expect_snap 1 'HELP SCREEN'
expect_snap 1 'You are on the data-entry screen.'
expect_snap 2 'Field A1:      Data Entry mode'
finish
