# Helpers for the whole-session scripts (session_*.sh), on top of
# snapshots.sh: files compared byte for byte, the response index read
# record by record, and printer output cut into forms.
#   source "$VORN_SRC/tests/e2e/lib/session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/snapshots.sh"
EXPECTED="$VORN_SRC/tests/e2e/expected"

# copy_example NAME [--with-responses] : the prompt, form and control files
# of examples/NAME into the working directory, and with the option also its
# saved response files and index.
copy_example() {
  local dir="$VORN_SRC/examples/$1" f
  for f in "$dir"/*; do
    case "$f" in
      *.PRO | *.FRM | *.CTL) cp "$f" . ;;
      *) [ "${2:-}" = --with-responses ] && cp "$f" . ;;
    esac
  done
  return 0
}

# expect_same_file WANT GOT : byte for byte; on a difference shows both
# with control characters made visible (cat -A).
expect_same_file() {
  if [ ! -f "$2" ]; then
    fail "$2 was not written (expected the bytes of $1)"
  elif ! cmp -s "$1" "$2"; then
    fail "$2 differs from $1 (< expected, > written):"
    diff <(cat -A "$1") <(cat -A "$2") | head -40
  fi
}

# crlf_file FILE : stdin with every line ended by CR LF, written to FILE.
crlf_file() {
  sed 's/$/\r/' >"$1"
}

# page N FILE : the Nth form of printer output FILE, with its form feed.
page() {
  awk -v n="$1" 'BEGIN { RS = "\f"; ORS = "\f" } NR == n' "$2"
}

# ndx_field FILE RECORD OFFSET SIZE : one field of a 77-byte index record,
# up to its terminating zero.
ndx_field() {
  dd if="$1" bs=1 skip=$(($2 * 77 + $3)) count="$4" 2>/dev/null | tr '\0\n' '\n?' | head -n 1
}

# ndx_records FILE : one line per record, "name|title", after checking that
# the file is whole records, that every field ends with its zero, that each
# date is MM/DD/YY (and one of the days in $ndx_days, when that is set) and
# each time is HH:MM.
ndx_records() {
  local size n i name date time title
  size=$(wc -c <"$1")
  if [ $((size % 77)) -ne 0 ]; then
    fail "$1 is $size bytes, expected whole records of 77"
  fi
  n=$((size / 77))
  for ((i = 0; i < n; i++)); do
    name=$(ndx_field "$1" $i 0 21)
    date=$(ndx_field "$1" $i 21 9)
    time=$(ndx_field "$1" $i 30 6)
    title=$(ndx_field "$1" $i 36 41)
    [ ${#name} -lt 21 ] && [ ${#date} -eq 8 ] && [ ${#time} -eq 5 ] && [ ${#title} -lt 41 ] ||
      fail "$1 record $i: a field without its zero ('$name' '$date' '$time' '$title')"
    [[ $date =~ ^(0[1-9]|1[0-2])/(0[1-9]|[12][0-9]|3[01])/[0-9][0-9]$ ]] ||
      fail "$1 record $i: date '$date' is not MM/DD/YY"
    case " ${ndx_days:-$date} " in
      *" $date "*) ;;
      *) fail "$1 record $i: date '$date', expected one of $ndx_days" ;;
    esac
    [[ $time =~ ^([01][0-9]|2[0-3]):[0-5][0-9]$ ]] ||
      fail "$1 record $i: time '$time' is not HH:MM"
    echo "$name|$title"
  done
}

# expect_records FILE LINES : ndx_records of FILE is exactly LINES.
expect_records() {
  local got
  got=$(ndx_records "$1")
  [ "$got" = "$2" ] || fail "$1 holds
$got
expected
$2"
}

# run_session KEYS ARGS... : like run_keys, with the day noted before and
# after (for the dates the index is stamped with; see ndx_records).
run_session() {
  local before
  before=$(date +%m/%d/%y)
  run_keys "$@"
  ndx_days="$before $(date +%m/%d/%y)"
}
