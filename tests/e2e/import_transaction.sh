#!/usr/bin/env bash
# The import as one change in a directory that several clerks share: it
# writes its files while others save, holds the index's lock only to put
# them in place, takes a set saved meanwhile for what it is, and an import
# killed at any moment is completed or taken back by the next start, never
# left half done.
source "$VORN_SRC/tests/e2e/lib/session.sh"
enter_workdir

# state : what a clerk sees of the directory: every file but the lock file
# and the program's temporaries (".NAME.vorn-XXXXXX", which the next save
# removes) with its bytes and permissions, and the index as names and
# titles.
state() {
  local files
  files=$(find . -mindepth 1 -maxdepth 1 -regextype posix-extended \
    ! -regex '\./\..+\.vorn-[A-Za-z0-9]{6}' ! -name .TAX.ndx.lock ! -name TAX.ndx \
    ! -name out.txt ! -name err.txt -printf '%f\n' | sort)
  # shellcheck disable=SC2086
  stat -c '%n %a %F' $files && md5sum $files
  # The records without their date and time (bytes 21 to 35).
  od -An -v -c -w77 TAX.ndx | cut -c1-84,145- | sort
}

mkdir pristine && cd pristine || exit 1
copy_example tax --with-responses
cd .. || exit 1
printf '/qy' >quit.keys
# 120 new sets and the two there are, replaced.
{
  echo "name,title,A1,A2,A8"
  echo "SMITH.RSP,Smith again,Mary B Smith,111-22-3334,97202"
  for ((i = 1; i <= 120; i++)); do printf 'R%03d.RSP,Row %d,Person %d,123-45-%04d,%05d\n' $i $i $i $i $i; done
  echo "PUBLIC.RSP,Public again,John Q Public Jr,123-45-6780,62705"
} >rows.csv

cp -a pristine before && cd before && before=$(state) && cd .. || exit 1
cp -a pristine after && cd after || exit 1
start=$(date +%s%N)
"$PROGRAM" --import=../rows.csv --replace TAX >out.txt 2>err.txt || fail "the import: $(cat err.txt)"
took=$((($(date +%s%N) - start) / 1000000))
after=$(state)
cd .. || exit 1
[ "$before" != "$after" ] || fail "the import changed nothing"

# --- kill -9 at 40 moments of the import's run: each ends, after the next
# start, as before the import or as after it.
taken_back=0 completed=0 cut=0
for ((run = 1; run <= 40; run++)); do
  rm -rf run && cp -a pristine run && cd run || exit 1
  delay=$((RANDOM % (took + 20)))
  "$PROGRAM" --import=../rows.csv --replace TAX >/dev/null 2>&1 &
  pid=$!
  sleep "$(printf '0.%03d' "$delay")"
  kill -9 "$pid" 2>/dev/null && cut=$((cut + 1))
  wait "$pid" 2>/dev/null
  "$PROGRAM" --headless --keys=../quit.keys TAX >/dev/null 2>&1
  now=$(state)
  if [ "$now" = "$before" ]; then
    taken_back=$((taken_back + 1))
  elif [ "$now" = "$after" ]; then
    completed=$((completed + 1))
  else
    fail "killed after $delay ms: neither before nor after the import:"
    diff <(echo "$before") <(echo "$now") | head -20
  fi
  cd .. || exit 1
done
echo "import of $took ms killed 40 times ($cut while it ran): $taken_back taken back, $completed completed"
[ "$cut" -ge 10 ] || fail "only $cut of 40 kills came while the import ran"

# An import of new sets killed on the way and run again, which finishes
# the first: unless the first got as far as its index, no set is found
# "existing already", and the second goes in whole.
grep -v -e SMITH -e PUBLIC rows.csv >new.csv
for delay in $((took / 4)) $((took / 2)); do
  rm -rf run && cp -a pristine run && cd run || exit 1
  "$PROGRAM" --import=../new.csv TAX >/dev/null 2>&1 &
  pid=$!
  sleep "$(printf '0.%03d' "$delay")"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  indexed=$(($(wc -c <TAX.ndx) / 77))
  status=0
  "$PROGRAM" --import=../new.csv TAX >out.txt 2>err.txt || status=$?
  if [ "$indexed" -eq 122 ]; then
    expect_status 1
  else
    [ "$status" -eq 0 ] || fail "the import again after $delay ms: $(head -3 err.txt)"
  fi
  [ "$(ls R*.RSP | wc -l)" -eq 120 ] && [ "$(wc -c <TAX.ndx)" -eq $((122 * 77)) ] ||
    fail "the import again after $delay ms: $(ls R*.RSP | wc -l) sets, $(wc -c <TAX.ndx) bytes of index"
  cd .. || exit 1
done

# --- Another clerk holds the index's lock (saving) while the import runs:
# the import writes its files meanwhile, and a set saved under one of its
# names meanwhile is not replaced: the import writes nothing.
rm -rf run && cp -a pristine run && cd run || exit 1
printf 'name,A1\nNEW.RSP,From the import\nOTHER.RSP,Also\n' >two.csv
python3 - "$PROGRAM" <<'PY' || fail "the import beside a clerk's save"
import fcntl, glob, os, subprocess, sys, time
lock = open(".TAX.ndx.lock", "a+")
fcntl.lockf(lock, fcntl.LOCK_EX, 1, 0)
importing = subprocess.Popen([sys.argv[1], "--import=two.csv", "TAX"],
                             stdout=subprocess.DEVNULL, stderr=open("err.txt", "w"))
# The import's own files are written while the lock is held by another.
deadline = time.time() + 1.5
while not glob.glob(".NEW.RSP.vorn-*") and time.time() < deadline:
    time.sleep(0.01)
if not glob.glob(".NEW.RSP.vorn-*"):
    sys.exit("no file written while another clerk held the lock")
with open("NEW.RSP", "w") as f:
    f.write("Saved by a clerk\r\n")
fcntl.lockf(lock, fcntl.LOCK_UN, 1, 0)
status = importing.wait(timeout=10)
if status != 1:
    sys.exit("the import ended with %d" % status)
PY
grep -q "^two.csv:2:1: error: the answer set NEW.RSP was saved while the import ran; --replace replaces it$" err.txt ||
  fail "the set saved meanwhile: $(cat err.txt)"
[ "$(cat NEW.RSP)" = $'Saved by a clerk\r' ] || fail "the set saved meanwhile was replaced: $(cat -A NEW.RSP)"
[ -e OTHER.RSP ] && fail "a row was written although another was refused"
ls -a | grep -q -e '\.vorn-' -e '\.import$' && fail "left behind: $(ls -a | grep -e '\.vorn-' -e '\.import$')"
cd .. || exit 1

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "import transaction: all checks passed"
