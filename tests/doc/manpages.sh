#!/usr/bin/env bash
# The manual pages in doc/ format without a warning from groff or man (as
# lintian formats them), name themselves as their file does, and every page
# they refer to is one of ours or an ordinary system page; vornforms(1)
# refers to every page of the file formats.
set -u
SRC=${VORN_SRC:?}
FAILED=0
fail() { echo "FAIL: $*"; FAILED=1; }

pages=("$SRC"/doc/*.[1-9])
for page in "${pages[@]}"; do
  name=$(basename "$page")
  out=$(groff -ww -man -Tutf8 -z "$page" 2>&1)
  [ -z "$out" ] || fail "groff -ww $name: $out"
  out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$out" ] || fail "man --warnings $name: $out"
  # .TH NAME SECTION matches the file name.
  read -r _ th_name th_section _ < <(grep -m1 '^\.TH ' "$page")
  th_name=${th_name//\\/}
  [ "${th_name,,}.$th_section" = "$name" ] || fail "$name: .TH says $th_name $th_section"
  # References with a section (.BR vornforms\-forms (5) and the like).
  while read -r ref; do
    [ -e "$SRC/doc/$ref" ] && continue
    case $ref in vornforms*) fail "$name refers to $ref, which doc/ lacks" ;; esac
  done < <(tr -d '\\' <"$page" | grep -oE '^\.BR [a-z0-9_.-]+ \([1-9]\)' |
    sed -E 's/^\.BR ([^ ]+) \(([1-9])\)/\1.\2/')
done

for page in "$SRC"/doc/*.5; do
  [ -e "$page" ] || continue
  name=$(basename "$page" .5)
  tr -d '\\' <"$SRC/doc/vornforms.1" | grep -qE "^\.BR $name \(5\)" ||
    fail "vornforms.1 does not refer to $name(5)"
done

[ $FAILED -eq 0 ] && echo "ok: ${#pages[@]} manual pages"
exit $FAILED
