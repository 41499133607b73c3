#!/usr/bin/env bash
# The menu tree through the built program: bar geometry, first letters,
# Up and Down, the Alt-X cascade, the empty and idle items, Form files,
# Quit, and help on menus and items.
source "$VORN_SRC/tests/e2e/lib/snapshots.sh"
enter_workdir
cp "$VORN_SRC"/examples/tax/* .
cp TAX.FRM OTHER.FRM
sed -i '1s/.*/Another form\r/' OTHER.FRM

# The main bar: labels at columns 1, 8, 15, 24, 30, 37 of row 1, the title
# from column 30 of row 0, the description from column 3 of row 2.
run_keys '/<Snap><Right><Snap><Esc><Snap>' TAX
expect_row 1 0 '╔═════════════════════════════VORN Forms Main Menu═'
expect_row 1 1 '║Files  Print  Options  Goto  Clear  Quit  '
expect_row 1 2 '║  Save and retrieve Form, Prompt and Response files'
expect_snap 1 'Menu:          Make a selection from the menu at the top of the screen'
expect_snap 1 'cursor 1 1'
expect_snap 2 'cursor 1 8'
expect_row 2 2 '║  Print completed forms on printer or screen'
expect_snap 3 'Field A1:      Data Entry mode'

# Quit found by its first letter; N, Enter and Esc keep the program running
# with the main menu up; Y ends it with status 0.
# (A letter never chooses the current item, so Quit is chosen again with Enter.)
run_keys '/q<Snap>n<Snap><Enter><Enter><Snap><Enter><Esc><Snap><Enter>y' TAX
expect_row 1 1 '║ Exit to DOS? (Y/N) N'
expect_snap 2 'VORN Forms Main Menu'
expect_no_snap 2 'Exit to DOS'
expect_snap 3 'VORN Forms Main Menu'
expect_status 0
expect_snap 4 'VORN Forms Main Menu'
expect_snap 5 'cursor 23 0'

# Down chooses the current item (Files), Up leaves the bar; a letter no
# other item starts with does nothing.
run_keys '/<Down><Snap><Up><Snap>x<Snap>' TAX
expect_snap 1 'Files Menu'
expect_row 1 1 '║Prompt files   Form files  Response files'
expect_snap 2 'VORN Forms Main Menu'
expect_snap 3 'VORN Forms Main Menu'
expect_snap 3 'cursor 1 1'

# Alt-X in the Response Files Menu closes the whole tree; in the main menu
# it closes just the main menu.
run_keys '/<Enter>r<Snap><A-x><Snap>/<A-x><Snap>' TAX
expect_snap 1 'Response Files Menu'
expect_row 1 1 '║Save  Retrieve  Delete'
expect_snap 2 'Data Entry mode'
expect_no_snap 2 'Menu'
expect_snap 3 'Data Entry mode'

# Escape in a submenu goes back to its parent; the empty Options menu closes
# at once; "Prompt files " does nothing and the Files Menu stays open.
run_keys '/<Enter><Esc><Snap>o<Snap>f<Enter><Snap>' TAX
expect_snap 1 'VORN Forms Main Menu'
expect_snap 2 'VORN Forms Main Menu'
expect_snap 3 'Files Menu'
expect_snap 3 'Retrieve a new Prompt File to work with'

# Form files: Esc leaves the form and the status line alone; another form
# file rewrites the line without the colon.
run_keys '/<Enter>f<Snap><Esc><Snap><Enter>OTHER.FRM<Enter><Snap>' TAX
expect_snap 1 'Enter the name of the Form File to retrieve'
expect_snap 2 'Form File: TAX.frm  Income Tax Worksheet, one page'
expect_snap 3 'Form File OTHER.FRM  Another form'
expect_snap 3 'VORN Forms Main Menu'
expect_no_snap 3 'Files Menu'

# Help: F1 on the Save item shows "save responses", in data entry "general
# help"; with a help index that lacks a topic the menus fall back to "menu
# help"; with no help files at all the dialog says so.
run_keys '<F1><Snap><Esc>/<Enter>r<F1><Snap><Esc>' TAX
expect_snap 1 'HELP SCREEN'
expect_snap 1 'You are on the data-entry screen.'
expect_snap 2 'Save writes the current answers to a response file.'
printf 'HDR\0 1\r\nMENU HELP\0 0\r\n' >VRNHELP.NDX
printf 'Only the menu help here.\n@' >VRNHELP.HLP
run_keys '/<F1><Snap><Esc><Esc><F1><Snap>' TAX
expect_snap 1 'Only the menu help here.'
expect_snap 2 "One of the help files VRNHELP.HLP or VRNHELP.NDX can't be found"
finish
