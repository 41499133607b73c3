#!/usr/bin/env bash
# A whole session on the tax example: two sets of answers typed and saved
# (the files shipped in examples/tax are exactly what this makes), Clear,
# Retrieve from the pick list, printing the current and all responses with
# the control file's codes, showing forms on the screen, Goto, help, Delete
# and Quit.
source "$VORN_SRC/tests/e2e/lib/session.sh"
enter_workdir
copy_example tax

# --- Typing and saving: a single filer (the spouse prompts are skipped),
# Clear, then a joint return.
run_session "Mary A Smith<Enter>111223333<Enter>N<Enter>
7 Oak Lane<Enter>Portland OR<Enter>97201<Enter>
41250.75<Enter><Enter>1200<Enter>15000<Enter>10<Enter>2400<Enter>041026<Enter><Snap>
/<Enter>r<Enter>SMITH.RSP<Enter><Snap>Mary Smith, single filer<Enter><Snap><A-x>
/cy<Snap>
John Q Public<Enter>123456789<Enter>Y<Enter><Snap>Jane R Public<Enter>987654321<Enter>
42 Elm Street<Enter>Springfield IL<Enter>62704<Enter>
52000<Enter>125.5<Enter><Enter>30000<Enter>12<Enter>3100<Enter>041526<Enter>
/<Enter>r<Enter>PUBLIC.RSP<Enter>John and Jane Public, joint return<Enter>
<Enter>smith.rsp<Enter><Snap>n<Esc><A-x>
/qy" TAX
expect_status 0
# Enter on the last prompt went back to the first; the answers as typed,
# with the pictures' literals.
expect_snap 1 'Field A1:      Data Entry mode'
expect_row 1 2 '║Your SSN        111-22-3333'
expect_row 1 4 '║Spouse'"'"'s name                   '
expect_row 1 9 '║Wages               41250.75'
expect_row 1 15 '║Signed on       04/10/26'
expect_row 2 1 '║ Enter a title for these responses'
expect_snap 3 'Response Files Menu'
# Clear blanked every field and went back to the first prompt.
expect_snap 4 'Field A1:      Data Entry mode'
expect_row 4 1 '║Your name                                                                     ║'
expect_row 4 2 '║Your SSN           -  -         '
expect_row 4 9 '║Wages                   0.00'
# Married answered Y: Enter goes on to the spouse's name.
expect_snap 5 'Field A4:'
expect_row 6 1 "║ The file smith.rsp already exists.  Okay to delete it? (Y/N) N"
# The files are those shipped with the example, byte for byte.
expect_same_file "$VORN_SRC/examples/tax/SMITH.RSP" SMITH.RSP
expect_same_file "$VORN_SRC/examples/tax/PUBLIC.RSP" PUBLIC.RSP
crlf_file want.rsp <<'EOF'
Mary Smith, single filer                
Mary A Smith                  
111-22-3333
N
                              
   -  -    
7 Oak Lane                         
Portland OR              
97201
    41250.75
        0.00
     1200.00
    15000.00
  10
     2400.00
04/10/26
EOF
expect_same_file want.rsp SMITH.RSP
# The index: in the order saved, each stamped today; declining the
# overwrite changed nothing.
expect_records TAX.ndx "SMITH.RSP|Mary Smith, single filer                
PUBLIC.RSP|John and Jane Public, joint return      "
# The shipped index holds the same entries (saved on another day).
records=$(ndx_records TAX.ndx)
ndx_days=
expect_records "$VORN_SRC/examples/tax/TAX.ndx" "$records"

# --- The shipped set: Retrieve, print, show, Goto, help, Delete, Quit.
rm -f ./*.RSP TAX.ndx
copy_example tax --with-responses
cp TAX.ndx shipped.ndx
run_keys "/<Enter>rr<Snap>S<Enter><Snap>
/p<Enter><Enter><Snap>n<Snap><Enter>yan<Snap><A-x>
/ps<Enter>n<Snap><Enter><Snap>xan<Snap><Enter><Snap><Esc><Snap><A-x>
<F1><Snap><Esc><Snap>
/gc3<Enter><Snap>
/<Enter>rd<Enter><Snap>y<Snap><Esc>q<Snap>y" TAX --printer=printer.out
expect_status 0
# The pick list, sorted by name: name, date, time and title in columns
# 0, 21, 30 and 36 of the window.
expect_snap 1 'Pick a response file from the following list'
expect_row 1 5 "║PUBLIC.RSP           $(ndx_field TAX.ndx 1 21 9) $(ndx_field TAX.ndx 1 30 6) John and Jane Public, joint return"
expect_row 1 6 "║SMITH.RSP            $(ndx_field TAX.ndx 0 21 9) $(ndx_field TAX.ndx 0 30 6) Mary Smith, single filer"
# S chose SMITH.RSP; the menus closed at the first prompt.
expect_snap 2 'Field A1:      Data Entry mode'
expect_row 2 1 '║Your name       Mary A Smith'
expect_row 2 13 '║Tax rate %        10'
expect_row 3 1 '║ Print only the responses? (Y/N) Y'
expect_snap 4 'VORN Forms Printer Menu'
# Printed: the current form with its text, the same with only the
# responses, then every saved form in name order.
{
  page 2 "$EXPECTED/tax.prn"
  cat "$EXPECTED/tax_smith_responses.prn" "$EXPECTED/tax.prn"
} >want.prn
expect_same_file want.prn printer.out
# On the screen, 24 lines a page; the codes of the control file are not
# shown.
expect_row 6 3 '  Your name     Mary A Smith                      SSN 111-22-3333'
expect_row 6 18 '    8  Tax (line 6 times line 7) .....................  2745.08'
expect_row 6 20 '   10  Refund (line 9 less line 8; negative: you owe)   -345.08'
expect_row 6 24 '                    Press any key to see more'
expect_row 7 0 '  Signed ______________________________    Date 04/10/26'
expect_row 7 24 '                    Press any key to continue'
expect_no_snap 7 'INCOME'
# All responses: the first form is PUBLIC.RSP; Esc after it stops.
expect_row 8 3 '  Your name     John Q Public                     SSN 123-45-6789'
expect_row 9 0 '  Signed ______________________________    Date 04/15/26'
expect_snap 10 'VORN Forms Screen Display Menu'
# Help on the data-entry screen, and back.
expect_snap 11 'HELP SCREEN'
expect_snap 11 'You are on the data-entry screen.'
expect_no_snap 12 'HELP SCREEN'
# Goto C3 (Withheld).
expect_snap 13 'Field C3:      Data Entry mode'
expect_snap 13 'Federal income tax withheld, from box 2 of your W-2 forms'
# Delete PUBLIC.RSP, the first in the list: the file goes, the index stays.
expect_row 14 1 '║ Okay to delete PUBLIC.RSP? (Y/N) N'
expect_snap 15 'Files Menu'
[ ! -e PUBLIC.RSP ] || fail "PUBLIC.RSP is still there after Delete"
expect_same_file "$VORN_SRC/examples/tax/SMITH.RSP" SMITH.RSP
expect_same_file shipped.ndx TAX.ndx
expect_row 16 1 '║ Exit to DOS? (Y/N) N'
expect_snap 17 'cursor 23 0'
finish
