#!/usr/bin/env bash
# scripts/run-fuzz on stand-in targets: they run side by side (each one
# waits until all three have started, and gives up as a failure after 20 s
# alone), every report is printed, and the run fails when one target fails,
# whichever it is.
set -u
SRC=${VORN_SRC:?}
FAILED=0
fail() { echo "FAIL: $*"; FAILED=1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/build" "$dir/started"

target() {  # NAME EXIT-STATUS
  cat >"$dir/build/$1" <<EOT
#!/bin/sh
touch "$dir/started/$1"
i=0
while [ \$(ls "$dir/started" | wc -l) -lt 3 ]; do
  i=\$((i + 1)); [ \$i -le 200 ] || { echo "ran alone"; exit 1; }
  sleep 0.1
done
echo "Done 7 runs in 1 second(s)"
exit $2
EOT
  chmod +x "$dir/build/$1"
}
for bad in none fuzz_a fuzz_c; do
  rm -f "$dir"/build/* "$dir"/started/*
  for t in fuzz_a fuzz_b fuzz_c; do target "$t" "$([ "$t" = "$bad" ] && echo 1 || echo 0)"; done
  out=$(FUZZ_JOBS=3 "$SRC/scripts/run-fuzz" "$dir/build" 1 2>&1)
  rc=$?
  for t in fuzz_a fuzz_b fuzz_c; do
    grep -q "^fuzz: $t for 1s" <<<"$out" || fail "bad=$bad: no report of $t: $out"
  done
  if [ "$bad" = none ]; then
    [ "$rc" -eq 0 ] || fail "all passed, status $rc: $out"
    [ "$(grep -c '^Done 7 runs' <<<"$out")" -eq 3 ] || fail "summaries missing: $out"
  else
    [ "$rc" -ne 0 ] || fail "$bad failed, yet status 0"
    grep -q "^fuzz: $bad found a fault" <<<"$out" || fail "$bad's fault not reported: $out"
  fi
done
exit $FAILED
