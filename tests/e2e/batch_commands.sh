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

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "batch commands: all checks passed"
