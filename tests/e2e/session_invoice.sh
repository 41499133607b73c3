#!/usr/bin/env bash
# A whole session on the invoice example: two invoices typed and saved (the
# files shipped in examples/invoice are exactly what this makes), with the
# item lines asked only when their description is given and the main
# window scrolling; then on the shipped set: all forms printed, Retrieve
# from the pick list, the current form printed, the current and all forms
# shown, help on a menu item, and Quit declined once.
source "$VORN_SRC/tests/e2e/lib/session.sh"
enter_workdir
copy_example invoice

run_session "10231<Enter>031426<Enter>Blue Heron Cafe<Enter>88 Water Street<Enter>Bath ME<Enter>
04530<Enter>2075550142<Enter>
Coffee beans, 5 lb bag<Enter>4<Enter>42.5<Enter>
Paper cups, case of 500<Enter>2<Enter>38.75<Enter>
<Enter><Snap>5.5<Enter>Net 30 days<Snap><Enter><Snap>
/<Enter>r<Enter>HERON.RSP<Enter>Blue Heron Cafe, March supplies<Enter><A-x>
/cy
10232<Enter>032026<Enter>Harbor Light Books<Enter>3 Front Street<Enter>Belfast ME<Enter>
04915<Enter>2075550199<Enter>
Shelf brackets<Enter>12<Enter>3.15<Enter>
Oak boards, 6 ft<Enter>8<Enter>11.4<Enter>
Wood glue, 8 oz<Enter>1<Enter>6.99<Enter>
7.25<Enter>Due on receipt<Enter>
/<Enter>r<Enter>HARBOR.RSP<Enter>Harbor Light Books, shelving<Enter><A-x>
/qy" INVOICE
expect_status 0
# No third item: its quantity and price were skipped.
expect_snap 1 'Field F2:      Data Entry mode'
expect_snap 1 'Sales tax rate in percent, for example 7.25'
# The 18 prompts scroll in the 17 rows of the main window: on the last
# one, the first has gone up; back on the first, it is shown again.
expect_row 2 17 '║Terms           Net 30 days'
expect_row 2 1 '║Invoice date    03/14/26'
expect_row 3 1 '║Invoice number  10231'
expect_row 3 7 '║Telephone       (207) 555-0142'
expect_row 3 17 '║Tax rate %        5.50'
expect_same_file "$VORN_SRC/examples/invoice/HERON.RSP" HERON.RSP
expect_same_file "$VORN_SRC/examples/invoice/HARBOR.RSP" HARBOR.RSP
crlf_file want.rsp <<'EOF'
Blue Heron Cafe, March supplies         
10231
03/14/26
Blue Heron Cafe               
88 Water Street               
Bath ME                  
04530
(207) 555-0142
Coffee beans, 5 lb bag   
    4
        42.50
Paper cups, case of 500  
    2
        38.75
                         
    0
         0.00
  5.50
Net 30 days                   
EOF
expect_same_file want.rsp HERON.RSP
expect_records INVOICE.ndx "HERON.RSP|Blue Heron Cafe, March supplies         
HARBOR.RSP|Harbor Light Books, shelving            "
records=$(ndx_records INVOICE.ndx)
ndx_days=
expect_records "$VORN_SRC/examples/invoice/INVOICE.ndx" "$records"

# --- The shipped set.
rm -f ./*.RSP INVOICE.ndx
copy_example invoice --with-responses
run_keys "/p<Enter>a<Snap>n<A-x>
/<Enter>rr<Down><Snap><Enter><Snap>/p<Enter><Enter>n<A-x>
/ps<Enter>n<Snap>xan<Snap>x<Snap>x<Snap><A-x>
/p<Enter><Right><F1><Snap><Esc><A-x>
/q<Snap>n<Snap><Enter>y" INVOICE --printer=printer.out
expect_status 0
expect_row 1 1 '║ Print only the responses? (Y/N) Y'
# Every saved invoice, in name order, with the control file's codes
# around the number and the total; then the retrieved one, HERON.RSP.
cat "$EXPECTED/invoice.prn" >want.prn
page 2 "$EXPECTED/invoice.prn" >>want.prn
expect_same_file want.prn printer.out
# Down moved the highlight to HERON.RSP.
expect_row 2 6 '║HERON.RSP '
expect_snap 2 'cursor 6 1'
expect_snap 3 'Field A1:      Data Entry mode'
expect_row 3 3 '║Customer        Blue Heron Cafe'
expect_row 3 14 '║Item 3                                 '
# The current invoice on the screen: computed amounts, subtotal, tax and
# total, one page and no control codes.
expect_row 4 1 '  Northwind Supply Company                               No.  10231'
expect_row 4 11 '  Coffee beans, 5 lb bag        4      42.50          170.00'
expect_row 4 12 '  Paper cups, case of 500       2      38.75          77.50'
expect_row 4 13 '                                0      0.00           0.00'
expect_row 4 15 '                                       Subtotal       247.50'
expect_row 4 16 '                                       Tax 5.50  %    13.61'
expect_row 4 17 '                                       TOTAL          261.11'
expect_row 4 24 '                    Press any key to continue'
expect_no_snap 4 'see more'
# All responses: a key other than Esc goes on to the next form.
expect_row 5 1 '  Northwind Supply Company                               No.  10232'
expect_row 5 17 '                                       TOTAL          145.85'
expect_row 6 1 '  Northwind Supply Company                               No.  10231'
expect_snap 7 'VORN Forms Screen Display Menu'
# Help on the item All responses of the printer menu.
expect_snap 8 'HELP SCREEN'
expect_snap 8 'All responses prints one completed form for every set of answers saved in'
expect_row 9 1 '║ Exit to DOS? (Y/N) N'
expect_snap 10 'VORN Forms Main Menu'
expect_no_snap 10 'Exit to DOS'
finish
