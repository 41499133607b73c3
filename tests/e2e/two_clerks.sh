#!/usr/bin/env bash
# Two clerks in one directory: two programs on the same prompt file save
# answer sets at the same time, several hundred each. Every save must reach
# the index (each one re-reads it under its lock and adds its own entry), and
# the index must stay whole records.
source "$VORN_SRC/tests/e2e/lib/session.sh"
enter_workdir
copy_example tax

saves=300
clerk_keys() {
  local i keys="/<Enter>r<Enter>"
  for ((i = 1; i <= saves; i++)); do
    [ "$i" -gt 1 ] && keys+="<Enter>"
    keys+=$(printf '%s%03d<Enter>clerk %s<Enter>' "$1" "$i" "$1")
  done
  printf '%s<A-x>/qy' "$keys"
}
clerk_keys A >a.keys
clerk_keys B >b.keys
"$PROGRAM" --headless --keys=a.keys TAX >a.out 2>&1 &
a=$!
"$PROGRAM" --headless --keys=b.keys TAX >b.out 2>&1 &
b=$!
wait "$a" || fail "clerk A ended with status $? ($(head -c 200 a.out))"
wait "$b" || fail "clerk B ended with status $? ($(head -c 200 b.out))"

# name|title of every record (ndx_records checks each field with a process
# of its own: too slow for 600 records).
size=$(wc -c <TAX.ndx)
[ $((size % 77)) -eq 0 ] || fail "TAX.ndx is $size bytes, not whole records"
records=$(perl -e 'local $/ = \77;
  while (<STDIN>) { my ($n, $d, $t, $x) = unpack("Z21 Z9 Z6 Z41", $_); print "$n|$x\n"; }' <TAX.ndx)
for clerk in A B; do
  got=$(grep -c "^$clerk[0-9][0-9][0-9]|clerk $clerk" <<<"$records")
  [ "$got" -eq "$saves" ] || fail "clerk $clerk: $got of $saves saves in the index"
  files=$(ls | grep -c "^$clerk[0-9][0-9][0-9]$")
  [ "$files" -eq "$saves" ] || fail "clerk $clerk: $files of $saves response files"
done
[ "$(grep -c . <<<"$records")" -eq $((2 * saves)) ] || fail "the index holds other records"
leftovers=$(ls -A | grep -c 'vorn-')
[ "$leftovers" -eq 0 ] || fail "$leftovers temporary files left behind"
finish
