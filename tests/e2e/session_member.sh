#!/usr/bin/env bash
# A whole session on the membership example (no control file): three
# records typed and saved (the files shipped in examples/member are exactly
# what this makes), with names and codes put in capitals by their pictures
# and the interests asked only of volunteers; then on the shipped set: all
# forms printed, help and Retrieve by typing the start of a name in the pick
# list, only the responses printed, another form file loaded, printed and
# shown, and Quit.
source "$VORN_SRC/tests/e2e/lib/session.sh"
enter_workdir
copy_example member

run_session "01003<Enter>chen<Enter>li<Enter>021988<Enter>444556666<Enter>
9 Birch Lane<Enter>Maple Grove<Enter>MN<Enter>55369<Enter>7635550103<Enter><Enter>
032626<Enter>30<Enter>y<Enter>Driving, events<Enter><Snap><Enter>
/<Enter>r<Enter>CHEN.RSP<Enter>Li Chen, new member<Enter><A-x>
/cy
01001<Enter>adams<Enter>ruth<Enter>051251<Enter>222334444<Enter>
17 Maple Avenue<Enter>Maple Grove<Enter>mn<Enter>55311<Enter>7635550101<Enter><Enter>
040119<Enter>25<Enter>y<Enter>Spring plant sale, newsletter<Enter>Prefers email<Enter>
/<Enter>r<Enter>ADAMS.RSP<Enter>Ruth Adams, volunteer<Enter><A-x>
/cy
01002<Enter>baker<Enter>tom<Enter>113072<Enter>333445555<Enter>
402 Elm Court<Enter>Osseo<Enter>mn<Enter>55369<Enter>7635550102<Enter>6125550177<Enter>
091523<Enter>25<Enter>n<Enter><Snap>Moved from Duluth<Enter>
/<Enter>r<Enter>BAKER.RSP<Enter>Tom Baker<Enter><A-x>
/qy" MEMBER
expect_status 0
# The pictures: a capital first letter, capitals for the state and the
# volunteer answer; an empty telephone number keeps its literals.
expect_snap 1 'Field C5:'
expect_row 1 2 '║Last name       Chen                '
expect_row 1 3 '║First name      Li              '
expect_row 1 8 '║State           MN'
expect_row 1 11 '║Work phone      (   )    -    '
expect_row 1 14 '║Volunteer (Y/N) Y'
expect_row 1 15 '║Interests       Driving, events'
# Not a volunteer: Enter skips the interests.
expect_snap 2 'Field C5:'
expect_snap 2 'Anything else worth recording'
for f in ADAMS BAKER CHEN; do
  expect_same_file "$VORN_SRC/examples/member/$f.RSP" $f.RSP
done
crlf_file want.rsp <<'EOF'
Tom Baker                               
01002
Baker               
Tom            
11/30/72
333-44-5555
402 Elm Court                      
Osseo               
MN
55369
(763) 555-0102
(612) 555-0177
09/15/23
     25.00
N
                                                            
Moved from Duluth                                           
EOF
expect_same_file want.rsp BAKER.RSP
# Each Save sorts the entries it loaded and appends a new one at the end.
expect_records MEMBER.ndx "ADAMS.RSP|Ruth Adams, volunteer                   
CHEN.RSP|Li Chen, new member                     
BAKER.RSP|Tom Baker                               "
records=$(ndx_records MEMBER.ndx)
ndx_days=
expect_records "$VORN_SRC/examples/member/MEMBER.ndx" "$records"

# --- The shipped set, and a second form file with an unnamed slot (the
# field after A4, that is A5).
rm -f ./*.RSP MEMBER.ndx
copy_example member --with-responses
crlf_file CARD.FRM <<'EOF'
Member card
Card no. ^A1 ^
^A3           ^ ^A2                ^
Born ^A4    ^  SSN ^         ^
EOF
run_keys "/p<Enter>an<A-x>
/<Enter>rr<F1><Snap><Esc>B<Snap><Enter>
/p<Enter><Enter><Enter><A-x>
/<Enter>fCARD.FRM<Enter><Snap>p<Enter><Enter>n<A-x>
/ps<Enter>n<Snap>xan<Snap>x<Snap>x<Snap>x<A-x>/qy" MEMBER --printer=printer.out
expect_status 0
# Help in the pick list, on retrieving; Esc closes the help, not the list.
expect_snap 1 'HELP SCREEN'
expect_snap 1 'Retrieve loads a saved set of answers.'
# The pick list in name order; B moved to BAKER.RSP, the cursor after the B.
expect_row 2 5 '║ADAMS.RSP '
expect_row 2 6 '║BAKER.RSP '
expect_row 2 7 '║CHEN.RSP '
expect_snap 2 'cursor 6 2'
expect_snap 3 'Form File CARD.FRM  Member card'
expect_snap 3 'VORN Forms Main Menu'
# Printed: every record with the form's text; Enter at "Print only the
# responses?" means yes; then the card.
crlf_file card.prn <<'EOF'
Card no. 01002
Tom             Baker               
Born 11/30/72  SSN 333-44-5555
EOF
printf '\f' >>card.prn
cat "$EXPECTED/member.prn" "$EXPECTED/member_baker_responses.prn" card.prn >want.prn
expect_same_file want.prn printer.out
expect_row 4 0 'Card no. 01002   '
expect_row 4 1 'Tom             Baker               '
expect_row 4 2 'Born 11/30/72  SSN 333-44-5555 '
expect_row 4 24 '                    Press any key to continue'
# All responses on the card, one after another in name order.
expect_row 5 1 'Ruth            Adams               '
expect_row 6 1 'Tom             Baker               '
expect_row 7 1 'Li              Chen                '
expect_row 7 2 'Born 02/19/88  SSN 444-55-6666 '
expect_row 7 24 '                    Press any key to continue'
finish
