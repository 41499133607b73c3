#!/usr/bin/env bash
# Letters beyond ASCII typed into a headless run (a key script gives code
# page bytes as <N>): with --accents or VORNFORMS_ACCENTS=1 the text fields
# take them, X upper-cases them, and Save writes the code page bytes; without
# it they beep as ever. A character the code page lacks (<511>, what the
# terminal sends for one) beeps and the message line says why.
source "$VORN_SRC/tests/e2e/lib/session.sh"
enter_workdir

crlf_file NAMES.pro <<'EOF2'
Names
A1 Name
"xxxxxxxxxxxx"
Your name as you write it
A2 Town
"XXXXXXXX"

EOF2
crlf_file NAMES.frm <<'EOF2'
Names
^A1         ^ ^A2     ^
EOF2

# Zoë Müller, Malmö; Save as ZOE.
keys='Zo<137> M<129>ller<Enter>Malm<148><Enter><Snap>/<Enter>r<Enter>ZOE<Enter>Zoe<Enter><A-x>/qy'
printf 'Zo\x89 M\x81ller  \r\nMALM\x99   \r\n' >want.lines

check_saved() {  # WHAT : ZOE holds the title and the two answers
  if [ "$(tail -n +2 ZOE 2>/dev/null)" != "$(cat want.lines)" ]; then
    fail "$1: ZOE holds"
    cat -A ZOE
  fi
  rm -f ZOE NAMES.ndx
}

run_session "$keys" --accents NAMES
expect_status 0
expect_row 1 1 '║Name            Zoë Müller'
expect_row 1 2 '║Town            MALMÖ'
check_saved --accents

VORNFORMS_ACCENTS=1 run_session "$keys" NAMES
expect_status 0
expect_row 1 1 '║Name            Zoë Müller'
check_saved VORNFORMS_ACCENTS=1

# Without the option (and with the variable at any other value) every
# byte above 127 beeps: three of them here.
VORNFORMS_ACCENTS=yes run_session "$keys" NAMES
expect_status 0
expect_row 1 1 '║Name            Zo Mller '
expect_row 1 2 '║Town            MALM '
snap 1 | grep -q '^beeps 3$' || fail "without --accents: $(snap 1 | grep '^beeps')"

# A character the code page lacks, twice: two beeps, the note once on the
# message line of the status window, gone when the field is left.
run_keys 'Zo<511><511>e<Snap><Enter><Snap><511><Snap>/qy' --accents NAMES
expect_status 0
expect_row 1 1 '║Name            Zoe '
expect_snap 1 'The PC character set (code page 437) has no such character'
snap 1 | grep -q '^beeps 2$' || fail "untypeable: $(snap 1 | grep '^beeps')"
expect_no_snap 2 'has no such character'
expect_no_snap 3 'has no such character'
snap 3 | grep -q '^beeps 3$' || fail "untypeable in the second field: $(snap 3 | grep '^beeps')"

finish
