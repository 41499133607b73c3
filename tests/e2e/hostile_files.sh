#!/usr/bin/env bash
# The built program on files and names another clerk of a shared directory
# could have made: a response file that says it is 64 GiB (sparse, no disk
# space), key scripts without end, an index record full of terminal codes,
# output options that name the program's own files. Each ends at once, with
# nothing of the files on the terminal and nothing of the program's own
# files written.
source "$VORN_SRC/tests/e2e/lib/session.sh"
enter_workdir
copy_example tax --with-responses

# batch ARGS... : runs the program with stdout, stderr and the status kept,
# and fails when a control character other than a line end reached them.
batch() {
  status=0
  timeout 60 "$PROGRAM" "$@" >out.txt 2>err.txt </dev/null || status=$?
  if LC_ALL=C grep -q $'[\x01-\x09\x0b\x0c\x0e-\x1f\x7f]' out.txt err.txt; then
    fail "$*: control characters written: $(cat -A out.txt err.txt | head -5)"
  fi
}

# --- A sparse response file of 64 GiB: its answers, read at once.
truncate -s 64G SMITH.RSP
batch --export=- TAX
expect_status 0
grep -q '^SMITH.RSP,"Mary Smith, single filer"' out.txt || fail "--export of a sparse file: $(head -c 300 out.txt err.txt)"
batch --print=SMITH.RSP --printer=smith.prn TAX
expect_status 0
grep -q 'Mary A Smith' smith.prn || fail "--print of a sparse file: $(cat err.txt)"
batch --check TAX
expect_status 4
grep -q '^SMITH.RSP:17: warning: at least 100000 answers for the 15 prompts' out.txt ||
  fail "--check of a sparse file: $(cat out.txt err.txt)"
run_keys '/<Enter>rrS<Enter><Snap>/qy' TAX
expect_status 0
expect_snap 1 'Mary A Smith'
cp "$VORN_SRC/examples/tax/SMITH.RSP" .

# --- Key scripts: a device without end stops with the reason; a pipe is read.
batch --headless --keys=/dev/zero TAX
expect_status 1
grep -q -- '--keys file /dev/zero: holds more than 4194304 bytes' err.txt || fail "--keys=/dev/zero: $(cat err.txt)"
status=0
timeout 60 "$PROGRAM" --headless --keys=<(printf '/qy') TAX >/dev/null 2>err.txt || status=$?
expect_status 0

# --- An empty value as an argument of its own is a usage error.
for option in --printer --print-format --paper --keys --record --dump; do
  batch "$option" "" TAX
  expect_status 1
  grep -q "option $option needs a value" err.txt || fail "$option \"\": $(cat err.txt)"
done
batch --export=x.csv --sets "" TAX
expect_status 1

# --- Output options never write the program's own files or answer sets.
cp TAX.ndx index.before
cp TAX.PRO prompts.before
cp SMITH.RSP smith.before
for option in --export=tax.NDX --export=smith.rsp --export=.TAX.ndx.lock; do
  batch "$option" TAX
  expect_status 1
  grep -q "cannot write --export file" err.txt || fail "$option: $(cat err.txt)"
done
for option in --printer=tax.pro --dump=Tax.Ndx --record=TAX.NDX; do
  batch --headless "$option" TAX
  expect_status 1
  grep -q "cannot write ${option%%=*} file" err.txt || fail "$option: $(cat err.txt)"
done
expect_same_file index.before TAX.ndx
expect_same_file prompts.before TAX.PRO
expect_same_file smith.before SMITH.RSP
# A name in other letters is another file, written as given.
echo "my notes" >notes.csv
batch --export=NOTES.CSV TAX
expect_status 0
[ "$(cat notes.csv)" = "my notes" ] || fail "--export=NOTES.CSV wrote notes.csv"
head -c 20 NOTES.CSV | grep -q '^name,title,date,time' || fail "NOTES.CSV: $(head -c 100 NOTES.CSV)"

# --- An index record of terminal codes: every message shows them as \xHH.
printf 'Evil\r\n' >$'E\e[2J'
{
  cat TAX.ndx
  printf 'E\033[2J\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0'
  printf '\033]0;x\a\0\0\0'
  printf '\a\b\0\0\0\0'
  printf 'T\033[31m'
  head -c 35 /dev/zero
} >TAX.ndx.new
mv TAX.ndx.new TAX.ndx
batch --check TAX
grep -qF 'record 3 is not well formed: its name holds a control character' out.txt ||
  fail "--check of a record of codes: $(cat -A out.txt | head -5)"
grep -qF 'E\x1b[2J:2: warning: 0 answers' out.txt || fail "--check names the record as: $(cat -A out.txt | head -5)"
batch --export=codes.csv TAX
expect_status 0
LC_ALL=C grep -q $'[\x01-\x09\x0b\x0c\x0e-\x1f\x7f]' codes.csv && fail "the CSV holds control characters: $(cat -A codes.csv | tail -1)"
batch --print=NOBODY$'\e]0;x\a' --printer=none.prn TAX
expect_status 1
grep -qF 'named NOBODY\x1b]0;x\x07' err.txt || fail "--print of a name of codes: $(cat -A err.txt)"

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "hostile files: all checks passed"
