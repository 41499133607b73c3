#!/usr/bin/env bash
# A spreadsheet's round trip of --format=xlsx: every example's answer sets
# exported as a workbook, opened and saved as CSV by LibreOffice (headless,
# in a profile of its own), imported into a directory holding only the
# prompt, form and control files: the same response files byte for byte.
# The plain CSV through the same spreadsheet loses the member number's
# leading zero, which is why the workbook is there. Skipped (77) where
# LibreOffice is not installed.
source "$VORN_SRC/tests/e2e/lib/session.sh"
command -v soffice >/dev/null 2>&1 || { echo "soffice missing: skipped"; exit 77; }
enter_workdir

# to_csv FILE... : each workbook or CSV opened and saved as CSV (UTF-8,
# commas) in conv/, in one bounded run of the spreadsheet.
to_csv() {
  rm -rf conv
  HOME="$work/home" timeout 240 soffice -env:UserInstallation="file://$work/profile" --headless \
    --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir conv "$@" >soffice.txt 2>&1 ||
    fail "soffice: $(cat soffice.txt)"
}

examples="tax:TAX invoice:INVOICE member:MEMBER"
for example in $examples; do
  dir=${example%%:*} prompt=${example##*:}
  mkdir "out_$dir" "in_$dir"
  (cd "out_$dir" && copy_example "$dir" --with-responses)
  (cd "in_$dir" && copy_example "$dir")
  (cd "out_$dir" && "$PROGRAM" --export="../$dir.xlsx" --format=xlsx "$prompt" 2>../err.txt) ||
    fail "--export $dir.xlsx: $(cat err.txt)"
  (cd "out_$dir" && "$PROGRAM" --export="../plain_$dir.csv" "$prompt")
done
to_csv ./*.xlsx plain_member.csv

for example in $examples; do
  dir=${example%%:*} prompt=${example##*:}
  [ -s "conv/$dir.csv" ] || { fail "no conv/$dir.csv"; continue; }
  cd "in_$dir" || exit 1
  "$PROGRAM" --import="../conv/$dir.csv" "$prompt" >../out.txt 2>../err.txt ||
    fail "--import $dir.csv from the spreadsheet: $(cat ../err.txt)"
  for rsp in ../out_"$dir"/*.RSP; do expect_same_file "$rsp" "$(basename "$rsp")"; done
  cd ..
done

# The CSV itself through the spreadsheet: 01001 comes back as 1001, which
# the import refuses with its remedy.
grep -q '^"ADAMS.RSP",.*,1001,' conv/plain_member.csv ||
  fail "the spreadsheet kept the CSV's 01001: $(grep ADAMS conv/plain_member.csv)"
mkdir lost && cd lost || exit 1
copy_example member
status=0
"$PROGRAM" --import=../conv/plain_member.csv MEMBER >out.txt 2>err.txt || status=$?
expect_status 1
grep -q 'leading zeros were probably lost' err.txt || fail "import of 1001: $(cat err.txt)"
"$PROGRAM" --import=../conv/plain_member.csv --zero-fill MEMBER >out.txt 2>err.txt ||
  fail "--zero-fill: $(cat err.txt)"
expect_same_file ../out_member/ADAMS.RSP ADAMS.RSP
cd ..

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "spreadsheet round trip: all checks passed"
