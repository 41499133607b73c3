#!/usr/bin/env bash
# What `make install` puts in place, installed into a scratch prefix: the
# documents are there, and every link of an installed document leads to a
# file that is installed too.
source "$VORN_SRC/tests/e2e/lib/session.sh"
enter_workdir
prefix=$work/prefix
cmake --install "$VORN_BIN" --prefix "$prefix" >install.log 2>&1 ||
  { fail "cmake --install: $(cat install.log)"; finish; }
docs=$prefix/share/doc/vornforms

for f in README.md doc/TUTORIAL.md doc/ARCHITECTURE.md examples/tax/TAX.PRO; do
  [ -f "$docs/$f" ] || fail "$f is not installed under share/doc/vornforms"
done

# Markdown links [text](target) to files, and the paths a document names in
# code quotes (`doc/ARCHITECTURE.md`), from the document's own directory.
while IFS= read -r md; do
  dir=$(dirname "$md")
  while IFS= read -r target; do
    target=${target%%#*}
    [ -z "$target" ] && continue
    [ -e "$dir/$target" ] || fail "${md#"$docs"/} links to $target, which is not installed"
  done < <(grep -oE '\]\([^)]+\)' "$md" | sed -E 's/^\]\((.*)\)$/\1/' | grep -vE '^[a-z]+:' ;
    grep -oE '`(doc|examples)/[A-Za-z0-9_./-]+\.md`' "$md" | tr -d '`')
done < <(find "$docs" -name '*.md')
finish
