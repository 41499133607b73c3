#!/usr/bin/env bash
# Shell completion as a user gets it, in a clean HOME: the bash script that
# `make install` puts in place is found where bash-completion looks, makes
# `complete -p vornforms` answer, offers every option of --help and nothing
# hidden, and completes values and file names; the zsh script offers the same
# options.
source "$VORN_SRC/tests/e2e/lib/session.sh"
enter_workdir
prefix=$work/prefix
cmake --install "$VORN_BIN" --prefix "$prefix" >install.log 2>&1 ||
  { fail "cmake --install: $(cat install.log)"; finish; }
bash_script=$prefix/share/bash-completion/completions/vornforms
zsh_script=$prefix/share/zsh/site-functions/_vornforms
[ -f "$bash_script" ] || { fail "no bash completion installed"; finish; }
[ -f "$zsh_script" ] || fail "no zsh completion installed"
mkdir home forms forms/sub
cd forms || exit 1
touch TAX.PRO TAX.FRM notes.txt keys.txt

# complete WORD... : what bash offers for the command line WORD... (the last
# word being completed), split at = as bash splits it, one reply a line.
complete_words() {
  env -i HOME="$work/home" PATH=/usr/bin:/bin LC_ALL=C bash --norc --noprofile -c '
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    _vornforms 2>/dev/null
    printf "%s\n" "${COMPREPLY[@]}" | sort' bash "$bash_script" "$@"
}

got=$(env -i HOME="$work/home" PATH=/usr/bin:/bin bash --norc --noprofile -c \
  'source "$1" && complete -p vornforms' bash "$bash_script")
[ "$got" = "complete -F _vornforms vornforms" ] || fail "complete -p vornforms: $got"

# Every option of --help, and nothing else, for a lone "-".
want=$("$VORN_BIN/vornforms" --help | grep -oE '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,' | sort -u)
got=$(complete_words vornforms - | sed 's/=$//' | sort -u)
[ "$want" = "$got" ] || fail "the options offered are not those of --help:
$(diff <(echo "$want") <(echo "$got"))"

# Cases: the words typed, then the replies expected (one line each).
check() {
  local expected=$1
  shift
  local replies
  replies=$(complete_words "$@")
  [ "$replies" = "$expected" ] || fail "$* -> '$replies', expected '$expected'"
}
check $'--print\n--print-format=\n--print=\n--printer=' vornforms --prin
check "" vornforms --compl
check $'csv\njson\nxlsx' vornforms --export=x.csv --format = ""
check "raw" vornforms --print-format = r
check "raw" vornforms --print-format r
check "--print-format=raw" vornforms --print-format=r
check $'keep\nquote' vornforms --formulas ""
check "keys.txt" vornforms --keys = k
check "notes.txt" vornforms --printer n
check $'TAX.FRM\nTAX.PRO' vornforms T
check $'TAX.FRM\nTAX.PRO\nsub' vornforms ""

# zsh: each option of --help in the _arguments specs, the values it knows.
for option in $want; do
  grep -q -- "'$option[=[]\|[{,]$option[=,}[]" "$zsh_script" || fail "_vornforms lacks $option"
done
grep -q -- "--print-format=\[.*\]:FORMAT:(pdf raw)'" "$zsh_script" || fail "_vornforms: no values of --print-format"
if command -v zsh >/dev/null; then
  zsh -n "$zsh_script" || fail "_vornforms is not valid zsh"
fi
finish
