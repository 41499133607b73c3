#!/usr/bin/env bash
# Printing to PDF: the shipped examples printed to FILE.pdf and to a
# stand-in for lp, read back with pdftotext, pdffonts and pdfinfo; the
# numbering of a run's PDF files; raw output where it stays the default;
# paper sizes; and the failures (no font, an unwritable file, a failing lp),
# each a notice that leaves nothing under the file's name.
source "$VORN_SRC/tests/e2e/lib/session.sh"
enter_workdir
copy_example tax --with-responses
ALL_TAX='/p<Enter>an<A-x>'
# ... and the notice it brings up, taken as a snapshot.
FAILING_TAX='/p<Enter>an<Snap><Enter><A-x>/qy'
# The failing print with its snapshot. A job that takes longer than the
# printing notice's half second (a loaded machine starting lp) is snapped
# while its notice is up, before the failure: such a run says nothing of
# the failure, and is made again, three times at most.
run_failing() {
  local try
  for try in 1 2 3; do
    run_keys "$FAILING_TAX" "$@"
    snap 1 | grep -q 'Printing \.\.\.  Press Esc to cancel' || return 0
  done
}

# The text of printer output without its codes, and of a PDF, as lines of
# words with "=page=" where a form feed or a page ends: the same whatever
# pdftotext makes of the spacing between columns.
words() { tr '\f' '\036' | sed 's/\x1e/\n=page=\n/g; s/[[:space:]][[:space:]]*/ /g; s/^ //; s/ $//' | grep -v '^$'; }
raw_text() { sed 's/\x1b[EF]//g' "$1" | tr -d '\r' | words; }
pdf_text() { pdftotext -layout "$1" - | words; }
pages_of() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }
expect_pages() {
  local got
  got=$(pages_of "$1")
  [ "$got" = "$2" ] || fail "$1 has ${got:-no} pages, expected $2"
}
expect_text() {
  diff <(raw_text "$2") <(pdf_text "$1") >text.diff || {
    fail "the text of $1 is not that of $2 (< raw, > PDF):"
    head -20 text.diff
  }
}

# --- All responses twice in one run, to a name ending in .PDF: two files.
run_keys "$ALL_TAX$ALL_TAX/qy" TAX --printer=forms.PDF --paper=a4
expect_status 0
expect_pages forms.PDF 2
expect_pages forms-2.PDF 2
expect_text forms.PDF "$EXPECTED/tax.prn"
expect_text forms-2.PDF "$EXPECTED/tax.prn"
pdfinfo forms.PDF | grep -q '^Title: *Income Tax Worksheet, one page$' || fail "forms.PDF: no title"
pdfinfo forms.PDF | grep -q '^Page size: *595.* x 841.* (A4)' || fail "forms.PDF is not A4"
# Every character on the printer's grid: at 10 per inch, the columns of the
# raw output. A4 draws the frame at 97.4% to keep 6 mm at each side: a
# column is 7.016 points, and the left margin a little over two columns.
pdftotext -fixed 7.016 forms.PDF - | tr -d '\f' | sed 's/ *$//' | grep -v '^$' >columns.txt
sed 's/\x1b[EF]//g' "$EXPECTED/tax.prn" | tr -d '\r\f' | sed 's/^/  /; s/ *$//' | grep -v '^$' >want_columns.txt
cmp -s want_columns.txt columns.txt || fail "the columns of forms.PDF are not those of the raw output"
# The fonts: DejaVu Sans Mono, and its bold face for the fields the control
# file makes bold (A1, C4); both embedded as subsets.
pdffonts forms.PDF >fonts.txt
for face in DejaVuSansMono DejaVuSansMono-Bold; do
  grep -Eq "^[A-Z]{6}\+$face +.* yes +yes +yes " fonts.txt || fail "forms.PDF: $face not embedded as a subset"
done
[ "$(grep -c '+DejaVu' fonts.txt)" = 2 ] || fail "forms.PDF: other fonts than the two faces: $(cat fonts.txt)"

# --- A form longer than a page: 54 lines a page, each form on its own.
{ cat TAX.FRM; for i in $(seq 1 40); do printf 'line %d\r\n' "$i"; done; } >LONG.FRM
cp TAX.CTL LONG.CTL
run_keys "$ALL_TAX/qy" TAX LONG.FRM --printer=long.pdf
expect_status 0
expect_pages long.pdf 4
pdftotext -f 2 -l 2 long.pdf - | grep -q '^line 30$' || fail "long.pdf: page 2 does not start at template line 55"

# --- The default destination when lp is on the PATH: PDF through lp. A
# stand-in lp keeps what it was given.
mkdir bin
cat >bin/lp <<'LP'
#!/bin/sh
cat >"$LP_OUT"
LP
chmod +x bin/lp
export LP_OUT=$work/lp.out
PATH=$work/bin:$PATH run_keys "$ALL_TAX/qy" TAX
expect_status 0
expect_pages lp.out 2
expect_text lp.out "$EXPECTED/tax.prn"
# ... raw for a real printer on a raw queue.
PATH=$work/bin:$PATH run_keys "$ALL_TAX/qy" TAX --print-format=raw
expect_same_file "$EXPECTED/tax.prn" lp.out
# A file or command the user names stays raw unless the option says so.
run_keys "$ALL_TAX/qy" TAX "--printer=|cat >piped.out"
expect_same_file "$EXPECTED/tax.prn" piped.out
run_keys "$ALL_TAX/qy" TAX "--printer=|cat >piped.out" --print-format=PDF
expect_pages piped.out 2
rm -f plain.prn
run_keys "$ALL_TAX/qy" TAX --printer=plain.prn
expect_same_file "$EXPECTED/tax.prn" plain.prn

# --- Paper: PAPERSIZE, overridden by --paper; an unknown size is refused.
PAPERSIZE=letter run_keys "$ALL_TAX/qy" TAX --printer=letter.pdf
pdfinfo letter.pdf | grep -q '^Page size: *612 x 792 pts' || fail "letter.pdf is not letter size"
PAPERSIZE=letter run_keys "$ALL_TAX/qy" TAX --printer=legal.pdf --paper=Legal
pdfinfo legal.pdf | grep -q '^Page size: *612 x 1008 pts' || fail "legal.pdf is not legal size"
run_keys "/qy" TAX --paper=foolscap-ish
expect_status 1
grep -q 'foolscap-ish' stderr.txt || fail "no message naming the unknown paper: $(cat stderr.txt)"

# --- Failures: a notice naming the cause, the program going on, nothing
# under the file's name.
PATH=$work/bin:$PATH
cat >bin/lp <<'LP'
#!/bin/sh
cat >/dev/null
echo "lp: The printer or class does not exist." >&2
exit 1
LP
run_failing TAX
expect_status 0
expect_row 1 1 '║ printer command "lp" failed with ... The printer or class does not exist.'
expect_snap 1 'The printer or class does not exist.'
run_failing TAX --printer=missing/out.pdf
expect_row 1 1 '║ cannot write PDF file "missing/out.pdf": No such file or directory'
[ ! -e missing ] || fail "missing/ was made"
mkdir taken.pdf
run_failing TAX --printer=taken.pdf
expect_row 1 1 '║ cannot write PDF file "taken.pdf": Is a directory'
[ -z "$(ls -A taken.pdf)" ] || fail "taken.pdf/ is not empty"
ls taken.pdf.* >/dev/null 2>&1 && fail "a temporary was left: $(ls taken.pdf.*)"
# What another user may have put under the name, in a directory every
# clerk writes to (not sticky, so a rename there replaces anything): their
# file is not replaced, and their link is not followed to the file it
# names; a device takes the document as a printer does and stays a device.
mkdir shared
chmod 0777 shared
chmod 0755 .
cd shared
copy_example tax --with-responses
printf 'theirs' >theirs.pdf
printf 'victim' >../victim
setpriv --reuid=65534 --regid=65534 --clear-groups ln -s ../victim planted.pdf
printf '%s' "$FAILING_TAX" >keys.txt
chmod 0666 keys.txt
setpriv --reuid=65534 --regid=65534 --clear-groups \
  "$PROGRAM" --headless --keys=keys.txt --dump=dump TAX --printer=theirs.pdf >/dev/null 2>&1
expect_row 1 1 '║ cannot write PDF file "theirs.pdf": Is read-only'
[ "$(cat theirs.pdf)" = theirs ] || fail "another user's theirs.pdf was replaced"
run_failing TAX --printer=planted.pdf
expect_row 1 1 '║ cannot write PDF file "planted.pdf": Is a symbolic link another user m'
[ "$(cat ../victim)" = victim ] || fail "the file behind another user's link was replaced"
[ -L planted.pdf ] || fail "another user's link was replaced"
ls -A | grep -q 'vorn-' && fail "a temporary was left: $(ls -A | grep vorn-)"
# A device node of the test's own (a /dev/null), where the system lets it
# be made (as root).
if mknod null.pdf c 1 3 2>/dev/null; then
  run_keys "$ALL_TAX/qy" TAX --printer=null.pdf
  expect_status 0
  [ -c null.pdf ] || fail "the device null.pdf was replaced"
fi
cd ..
# No font: fontconfig with a configuration that knows no fonts.
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >nofonts.conf
rm -f nofont.pdf
FONTCONFIG_FILE=$work/nofonts.conf run_failing TAX --printer=nofont.pdf
expect_status 0
expect_row 1 1 '║ cannot print: no font of the family "DejaVu Sans Mono" is installed'
ls nofont.pdf* >/dev/null 2>&1 && fail "nofont.pdf was written: $(ls nofont.pdf*)"
finish
