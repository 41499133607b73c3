#!/usr/bin/env bash
# A member list kept in a spreadsheet as people type it there (dates as
# M/D/YYYY and ISO, telephone numbers with dashes or dots, a social
# security number with blanks), saved by LibreOffice (headless, a profile
# of its own) as CSV with semicolons: imported, it gives the response files
# of the same answers written as the fields show them. The same text with
# --delimiter given, and a semicolon file in a directory without LibreOffice.
# Skipped (77) where LibreOffice is not installed.
source "$VORN_SRC/tests/e2e/lib/session.sh"
command -v soffice >/dev/null 2>&1 || { echo "soffice missing: skipped"; exit 77; }
enter_workdir

header='name,title,A1,A2,A3,A4,A5,B1,B2,B3,B4,B5,B6,C1,C2,C3'
# The answers as a clerk types them into a sheet ...
crlf_file typed.csv <<EOF
$header
ADAMS.RSP,"Ruth Adams, volunteer",12345,Adams,Ruth,5/12/1951,222 33 4444,17 Maple Avenue,Maple Grove,MN,55311,763-555-0101,,2019-04-01,25,Y
CHEN.RSP,Wei Chen,23456,Chen,Wei,1980-11-30,333-44-5555,4 Oak Court,Plymouth,MN,55441,763.555.0199,612-555-0123,1/5/2026,12.5,N
EOF
# ... and as the fields show them.
crlf_file shown.csv <<EOF
$header
ADAMS.RSP,"Ruth Adams, volunteer",12345,Adams,Ruth,05/12/51,222-33-4444,17 Maple Avenue,Maple Grove,MN,55311,(763) 555-0101,,04/01/19,25.00,Y
CHEN.RSP,Wei Chen,23456,Chen,Wei,11/30/80,333-44-5555,4 Oak Court,Plymouth,MN,55441,(763) 555-0199,(612) 555-0123,01/05/26,12.50,N
EOF

rm -rf conv
HOME="$work/home" timeout 240 soffice -env:UserInstallation="file://$work/profile" --headless \
  --infilter='Text - txt - csv (StarCalc):44,34,76,1' \
  --convert-to 'csv:Text - txt - csv (StarCalc):59,34,76,1' --outdir conv typed.csv \
  >soffice.txt 2>&1 || fail "soffice: $(cat soffice.txt)"
[ -s conv/typed.csv ] || fail "no conv/typed.csv: $(cat soffice.txt)"
head -1 conv/typed.csv | grep -q '^"name";"title";"A1"' ||
  fail "the spreadsheet did not write semicolons: $(head -1 conv/typed.csv)"

mkdir want && cd want || exit 1
copy_example member
"$PROGRAM" --import=../shown.csv MEMBER >out.txt 2>err.txt || fail "--import shown.csv: $(cat err.txt)"
cd ..

run_import() {  # DIR ARGS... : a fresh MEMBER directory, the import, its files checked
  local dir=$1
  shift
  mkdir "$dir" && cd "$dir" || exit 1
  copy_example member
  "$PROGRAM" "$@" MEMBER >out.txt 2>err.txt || fail "$dir: --import $*: $(cat err.txt)"
  for rsp in ADAMS.RSP CHEN.RSP; do expect_same_file "../want/$rsp" "$rsp"; done
  cd ..
}
run_import saved --import=../conv/typed.csv
run_import typed --import=../typed.csv
run_import given --import=../conv/typed.csv '--delimiter=;'
# A value the picture cannot take stays refused: one digit short.
mkdir short && cd short || exit 1
copy_example member
sed 's/763-555-0101/763-555-010/' ../typed.csv >short.csv
status=0
"$PROGRAM" --import=short.csv MEMBER >out.txt 2>err.txt || status=$?
expect_status 1
grep -q '^short.csv:2:12: error: ' err.txt || fail "a short telephone number: $(cat err.txt)"
cd ..

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "spreadsheet habits: all checks passed"
