#!/usr/bin/env bash
# Where prints went when nobody said where: with no --printer the program
# chooses lp or vornforms.prn itself, and at Quit it says on standard error
# which of them took the forms, a line for each. A destination the user
# named, or a run that printed nothing, says nothing.
source "$VORN_SRC/tests/e2e/lib/session.sh"
enter_workdir
copy_example tax
PRINT='/p<Enter><Enter>n<A-x>'  # Print -> Printer -> Current responses, the whole form
# What the program said on standard error, without the block a sanitizer
# build's leak checker adds at the end (the libraries' leaks it suppressed).
said() { sed '/^-\{20,\}$/,/^-\{20,\}$/d' stderr.txt; }

# No lp on the PATH: the forms are appended to vornforms.prn.
mkdir bin
PATH=$work/bin:/usr/bin:/bin
if command -v lp >/dev/null; then
  echo "SKIP: lp is installed outside the test's PATH" >&2
  exit 77
fi
run_keys "$PRINT/qy" TAX
expect_status 0
[ -s vornforms.prn ] || fail "nothing was printed to vornforms.prn"
[ "$(said)" = "vornforms: the printed forms were appended to $work/vornforms.prn" ] ||
  fail "stderr after printing to vornforms.prn: '$(said)'"

# Nothing printed: nothing said.
run_keys '/qy' TAX
expect_status 0
[ -z "$(said)" ] || fail "stderr without a print: '$(said)'"

# A destination the user named is not told back.
run_keys "$PRINT/qy" TAX --printer=named.prn
expect_status 0
[ -s named.prn ] || fail "nothing was printed to named.prn"
[ -z "$(said)" ] || fail "stderr after printing to --printer: '$(said)'"

# lp on the PATH: the forms go to it, and the line says so.
printf '#!/bin/sh\ncat >>"%s/lp.out"\n' "$work" >bin/lp
chmod +x bin/lp
run_keys "$PRINT$PRINT/qy" TAX
expect_status 0
[ -s lp.out ] || fail "nothing was sent to lp"
[ "$(said)" = "vornforms: the printed forms were sent to lp" ] ||
  fail "stderr after printing to lp twice: '$(said)'"
finish
