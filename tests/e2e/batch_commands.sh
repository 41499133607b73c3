#!/usr/bin/env bash
# The batch commands on the built binary and the three examples: no
# terminal (standard input is not one), nothing drawn, the documented exit
# statuses.
source "$VORN_SRC/tests/e2e/lib/session.sh"
enter_workdir

# batch ARGS... : runs the program with stdout, stderr and the status kept.
batch() {
  status=0
  "$PROGRAM" "$@" >out.txt 2>err.txt </dev/null || status=$?
  if grep -q $'\e' out.txt err.txt; then fail "$*: terminal codes written"; fi
}

# --- check: the examples are clean; a broken file gives its line.
for example in tax:TAX invoice:INVOICE member:MEMBER; do
  mkdir "${example%%:*}" && cd "${example%%:*}" || exit 1
  copy_example "${example%%:*}" --with-responses
  batch --check "${example##*:}"
  expect_status 0
  [ -s out.txt ] || [ -s err.txt ] && fail "--check ${example##*:}: $(cat out.txt err.txt)"
  cd ..
done
cd tax || exit 1
sed 's/^=B1:B3/=B1:B3+/' TAX.PRO >BAD.PRO
cp TAX.FRM BAD.FRM
batch --check BAD
expect_status 1
[ "$(cat out.txt)" = "BAD.PRO:36: error: The formula for Field B4 on line 36 of BAD.pro is invalid" ] ||
  fail "--check BAD: $(cat out.txt)"
batch --check --keys=k.txt TAX
expect_status 1
head -1 err.txt | grep -q -- "--keys excludes --check" || fail "--check --keys: $(cat err.txt)"
cd ..

# --- export -> import: into a directory with only the prompt, form and
# control files, the same response files byte for byte, and an index
# listing them with their titles.
for example in tax:TAX invoice:INVOICE member:MEMBER; do
  dir=${example%%:*} prompt=${example##*:}
  mkdir "out_$dir" "in_$dir"
  (cd "out_$dir" && copy_example "$dir" --with-responses)
  (cd "in_$dir" && copy_example "$dir")
  cd "out_$dir" || exit 1
  batch --export=../$dir.csv "$prompt"
  expect_status 0
  cd "../in_$dir" || exit 1
  batch --import=../$dir.csv "$prompt"
  expect_status 0
  [ -s err.txt ] && fail "--import $dir.csv: $(cat err.txt)"
  for rsp in ../out_"$dir"/*.RSP; do expect_same_file "$rsp" "$(basename "$rsp")"; done
  [ "$(ndx_records "$prompt.ndx" | cut -d'|' -f1 | sort)" = \
    "$(ndx_records "../out_$dir/$prompt.ndx" | cut -d'|' -f1 | sort)" ] ||
    fail "--import $dir.csv: index $(ndx_records "$prompt.ndx")"
  [ "$(ndx_records "$prompt.ndx" | sort)" = "$(ndx_records "../out_$dir/$prompt.ndx" | sort)" ] ||
    fail "--import $dir.csv: titles differ"
  cd ..
done
# --- a spreadsheet's round trip takes the leading zero off the member
# number (01001 read as the number 1001): the import refuses the value and
# says why, --zero-fill puts the zero back, and --check warns about such an
# answer saved before.
mkdir zeros && cd zeros || exit 1
copy_example member
sed 's/,01001,/,1001,/' ../member.csv >lost.csv
batch --import=lost.csv MEMBER
expect_status 1
grep -q '^lost.csv:2:5: error: "1001" fills 4 of the 5 digit places of "99999": its leading zeros were probably lost (a spreadsheet drops them); give the value with them, or import with --zero-fill to put them back$' err.txt ||
  fail "import of a lost zero: $(cat err.txt)"
[ -e ADAMS.RSP ] && fail "import of a lost zero wrote ADAMS.RSP"
batch --import=lost.csv --zero-fill MEMBER
expect_status 0
expect_same_file ../out_member/ADAMS.RSP ADAMS.RSP
sed -i '2s/^01001/1001 /' ADAMS.RSP
batch --check MEMBER
expect_status 4
[ "$(cat out.txt)" = 'ADAMS.RSP:2: warning: the answer to A1, "1001 ", leaves the last digit places of "99999" empty: its leading zeros were probably lost (a spreadsheet drops them)' ] ||
  fail "--check of a lost zero: $(cat out.txt)"
cd ..
# The CSV: header, UTF-8, formulas computed as printed, CR LF line ends.
head -1 tax.csv | grep -q $'^name,title,date,time,A1,A2,A3,A4,A5,A6,A7,A8,B1,B2,B3,B5,C1,C3,C5,B4,B6,C2,C4\r$' ||
  fail "export header: $(head -1 tax.csv)"
grep -q '^SMITH.RSP,"Mary Smith, single filer",[0-9/]*,[0-9:]*,Mary A Smith,111-22-3333,N,,,7 Oak Lane,Portland OR,97201,41250.75,0.00,1200.00,15000.00,10,2400.00,04/10/26,42450.75,27450.75,2745.08,-345.08' tax.csv ||
  fail "export row: $(grep SMITH tax.csv)"
grep -q ' 2745.08 ' "$EXPECTED/tax.prn" || fail "the printed tax of SMITH is not 2745.08"
# JSON to standard output, the named set only.
cd out_tax || exit 1
batch --export=- --format=json --sets=smith.rsp TAX
expect_status 0
python3 -c 'import json,sys; d=json.load(open("out.txt")); assert [s["name"] for s in d]==["SMITH.RSP"]; f=d[0]["fields"][0]; assert f=={"field":"A1","label":"Your name","kind":"text","value":"Mary A Smith"}, f' ||
  fail "--format=json: $(head -c 300 out.txt)"
# Number and formula values are JSON numbers, their text beside them.
python3 -c 'import json,sys; f={f["field"]: f for f in json.load(open("out.txt"))[0]["fields"]}; assert (f["B1"]["value"], f["B1"]["text"])==(41250.75, "41250.75"), f["B1"]; assert (f["C2"]["value"], f["C2"]["text"])==(2745.08, "2745.08"), f["C2"]; assert "text" not in f["A2"], f["A2"]' ||
  fail "--format=json numbers: $(grep -A6 '"B1"' out.txt)"
# Every kind goes out under its name.
kinds='import json,sys; k={f["field"]: f["kind"] for f in json.load(open("out.txt"))[0]["fields"]}; w=json.loads(sys.argv[1]); assert {f: k[f] for f in w}==w, k'
python3 -c "$kinds" '{"A1":"text","A2":"ssn","A8":"zip","B1":"number","B4":"formula","C5":"date"}' ||
  fail "--format=json kinds of TAX"
(cd ../out_member && batch --export=- --format=json MEMBER && python3 -c "$kinds" '{"A4":"date","B5":"telephone"}') ||
  fail "--format=json kinds of MEMBER"
# The prompts' texts as the header, or under the names: both import back.
for rows in labels both; do
  batch --export=../header_$rows.csv --header=$rows TAX
  expect_status 0
done
head -1 ../header_labels.csv | grep -q '^name,title,date,time,Your name,Your SSN,Married (Y/N),' ||
  fail "--header=labels: $(head -1 ../header_labels.csv)"
[ "$(sed -n 2p ../header_both.csv)" = "$(head -1 ../header_labels.csv)" ] ||
  fail "--header=both: $(head -2 ../header_both.csv)"
for rows in labels both; do
  mkdir "../header_$rows" && (cd "../header_$rows" && copy_example tax &&
    "$PROGRAM" --import="../header_$rows.csv" TAX >out.txt 2>err.txt) ||
    fail "--import of --header=$rows: $(cat "../header_$rows/err.txt")"
  for rsp in SMITH.RSP PUBLIC.RSP; do expect_same_file "$rsp" "../header_$rows/$rsp"; done
done
batch --export=x.csv --sets=NOBODY.RSP TAX
expect_status 1
grep -q "no answer set of TAX.ndx is named NOBODY.RSP" err.txt || fail "--sets NOBODY: $(cat err.txt)"
[ -e x.csv ] && fail "--sets NOBODY: x.csv written"
cd ..

# --- import errors: each bad file gives its FILE:ROW:COLUMN: line, status 1,
# and nothing is written.
mkdir bad && cd bad || exit 1
copy_example tax
ls >before.txt
while IFS='|' read -r csv want; do
  printf "$csv" >bad.csv
  batch --import=bad.csv TAX
  expect_status 1
  [ "$(head -1 err.txt)" = "$want" ] || fail "import of $csv: $(head -1 err.txt) (expected $want)"
  rm bad.csv
  [ "$(ls | grep -v -e '^out.txt$' -e '^err.txt$')" = "$(grep -v -e '^out.txt$' -e '^err.txt$' before.txt)" ] ||
    fail "import of $csv wrote $(ls)"
done <<'CASES'
name,A1\nX.RSP,"Mary\n|bad.csv:2:2: error: a quoted field is not closed before the end of the file
name,A1\nX.RSP,Ma"ry\n|bad.csv:2:2: error: a quote inside a field that does not start with one, or text after a closing quote
name,A1\nX.RSP\n|bad.csv:2:2: error: 1 value where the header names 2 columns
name,A1\nX.RSP,Mary,extra\n|bad.csv:2:3: error: 3 values where the header names 2 columns
name,C5\nX.RSP,13/45/26\n|bad.csv:2:2: error: "13/45/26" is not a valid date (MM/DD/YY)
name,A8\nX.RSP,123456\n|bad.csv:2:2: error: "123456" is longer than the field's picture "99999" has places
name,A2\nX.RSP,12a-45-6789\n|bad.csv:2:2: error: character 3 of "12a-45-6789" cannot be typed under the picture "999-99-9999": a digit goes there
name,B1\nX.RSP,12.345\n|bad.csv:2:2: error: "12.345" has more than the field's 2 decimals
name,B1\nX.RSP,-5\n|bad.csv:2:2: error: "-5": the field takes no negative number
name,A1\nX.RSP,Mary \xe2\x9c\x93\n|bad.csv:2:2: error: character 6: the character ✓ (U+2713) is not in the PC character set
name,A1\n../X.RSP,Mary\n|bad.csv:2:1: error: Unable to write ../X.RSP: not a name of a file in this directory
name,A1\nTAX.ndx,Mary\n|bad.csv:2:1: error: Unable to write TAX.ndx: it is the response index
name,Q9\nX.RSP,Mary\n|bad.csv:1:2: error: "Q9" is neither name, title, date, time nor a field of TAX.pro
name,A1\nX.RSP,Mary\nx.rsp,Ann\n|bad.csv:3:1: error: the name x.rsp is taken by row 2 already
CASES
# What is not a file of rows never keeps the import waiting or takes its
# memory: a named pipe nobody writes to and a device are refused at once,
# standard input is read for "-", and a huge value is stopped where it is,
# with a short message.
mkfifo nobody.fifo
while IFS='|' read -r source input want; do
  status=0
  timeout 20 "$PROGRAM" --import="$source" TAX <"$input" >out.txt 2>err.txt || status=$?
  expect_status 1
  grep -q -- "$want" err.txt || fail "--import=$source <$input: $(head -c 300 err.txt)"
done <<'CASES'
nobody.fifo|/dev/null|cannot read nobody.fifo: Is a named pipe
/dev/zero|/dev/null|cannot read /dev/zero: Is a character device
-|/dev/zero|-:1:1: error: a NUL byte: this is not a text file
CASES
rm nobody.fifo
{ printf 'name,A1\nBIG.RSP,'; head -c 150000000 /dev/zero | tr '\0' v; printf '\n'; } >big.csv
peak=$(python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=open("err.txt", "w"))
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024)' "$PROGRAM" --import=big.csv TAX)
rm big.csv
[ "$peak" -lt 100 ] || fail "a 150 MB value took $peak MiB"
[ "$(cat err.txt)" = "big.csv:2:2: error: a value longer than 4096 bytes" ] ||
  fail "a 150 MB value: $(head -c 300 err.txt)"
printf 'name,A1\nSTDIN.RSP,From standard input\n' |
  "$PROGRAM" --import=- TAX >out.txt 2>err.txt || fail "--import=-: $(cat err.txt)"
grep -q "^From standard input" STDIN.RSP || fail "--import=-: STDIN.RSP holds $(cat -A STDIN.RSP)"
rm STDIN.RSP TAX.ndx

# Every bad row is reported, not only the first; the good row is not
# written unless --skip-bad asks for it.
printf 'name,title,A2,A3\nONE.RSP,One,111-22-3333,y\nTWO.RSP,Two,bad,N\nTHREE.RSP,Three,123456789,N\nFOUR.RSP,Four,,Q\n' >rows.csv
batch --import=rows.csv TAX
expect_status 1
[ "$(cat err.txt)" = 'rows.csv:3:3: error: character 1 of "bad" cannot be typed under the picture "999-99-9999": a digit goes there
vornforms: 1 row has errors: nothing is written' ] || fail "rows.csv: $(cat err.txt)"
[ -e ONE.RSP ] || [ -e TAX.ndx ] && fail "rows.csv: written although a row is bad"
batch --import=rows.csv --skip-bad TAX
expect_status 4
grep -q "^vornforms: 1 row with errors was passed over; 3 answer sets written$" err.txt ||
  fail "--skip-bad: $(cat err.txt)"
[ "$(sed -n 2,4p ONE.RSP | tr -d '\r')" = $'                              \n111-22-3333\nY' ] ||
  fail "--skip-bad: ONE.RSP holds $(cat -A ONE.RSP)"
[ "$(sed -n 3p THREE.RSP | tr -d '\r')" = "123-45-6789" ] || fail "typed SSN: $(cat -A THREE.RSP)"
[ -e TWO.RSP ] && fail "--skip-bad wrote the bad row"
# Titles are kept 40 wide, as the Save dialog's field keeps them.
[ "$(ndx_records TAX.ndx | sed 's/ *$//')" = "ONE.RSP|One
THREE.RSP|Three
FOUR.RSP|Four" ] || fail "--skip-bad index: $(ndx_records TAX.ndx)"
# An answer set that exists is replaced only with --replace.
cp ONE.RSP one.before
printf 'name,A1\nONE.RSP,Someone Else\n' >again.csv
batch --import=again.csv TAX
expect_status 1
grep -q "^again.csv:2:1: error: the answer set ONE.RSP exists already; --replace replaces it$" err.txt ||
  fail "import over ONE.RSP: $(cat err.txt)"
cmp -s ONE.RSP one.before || fail "import over ONE.RSP changed it"
batch --import=again.csv --replace TAX
expect_status 0
grep -q "^Someone Else" ONE.RSP || fail "--replace: $(cat -A ONE.RSP)"
# Without a title column the set keeps its title, as Save offers it; the
# index is written back in name order, as Save writes it.
[ "$(ndx_records TAX.ndx | sed 's/ *$//')" = "FOUR.RSP|Four
ONE.RSP|One
THREE.RSP|Three" ] || fail "--replace index: $(ndx_records TAX.ndx)"
cd ..

# --- print: the bytes of the menu's Print -> Printer -> All responses,
# whole forms and responses only.
cd out_tax || exit 1
printf '/p<Enter>an<A-x>/qy' >all.keys
printf '/p<Enter>ay<A-x>/qy' >only.keys
"$PROGRAM" --headless --keys=all.keys --printer=menu_all.prn TAX >/dev/null 2>&1
"$PROGRAM" --headless --keys=only.keys --printer=menu_only.prn TAX >/dev/null 2>&1
batch --print --printer=batch_all.prn TAX
expect_status 0
[ -s out.txt ] || [ -s err.txt ] && fail "--print wrote $(cat out.txt err.txt)"
expect_same_file menu_all.prn batch_all.prn
expect_same_file "$EXPECTED/tax.prn" batch_all.prn
batch --print --responses-only --printer=batch_only.prn TAX
expect_same_file menu_only.prn batch_only.prn
cmp -s batch_all.prn batch_only.prn && fail "--responses-only printed whole forms"
batch --print=smith.rsp --printer=smith.prn TAX
expect_status 0
page 2 "$EXPECTED/tax.prn" >want_smith.prn
expect_same_file want_smith.prn smith.prn
# The same for a PDF job: the same document, but for the moment it was made.
"$PROGRAM" --headless --keys=all.keys --printer=menu.pdf TAX >/dev/null 2>&1
batch --print --printer=batch.pdf TAX
expect_status 0
sed 's|/CreationDate (D:[0-9]*Z)||' menu.pdf >menu_nodate.pdf
sed 's|/CreationDate (D:[0-9]*Z)||' batch.pdf >batch_nodate.pdf
[ -s batch.pdf ] && cmp -s menu_nodate.pdf batch_nodate.pdf || fail "--print to PDF differs from the menu's"
# The other examples: what their sessions' Print -> All responses printed.
for example in invoice:INVOICE member:MEMBER; do
  cd "../out_${example%%:*}" || exit 1
  batch --print --printer=all.prn "${example##*:}"
  expect_status 0
  expect_same_file "$EXPECTED/${example%%:*}.prn" all.prn
done
cd ../out_tax || exit 1
batch --print=NOBODY.RSP --printer=none.prn TAX
expect_status 1
[ -e none.prn ] && fail "--print=NOBODY.RSP printed"
cd ..

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "batch commands: all checks passed"
