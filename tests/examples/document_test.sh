#!/usr/bin/env bash
# Usage: document_test.sh ZARN ZARN_FIT SOURCE_DIR
# Typesets the shipped examples/document.tex around the picture of the shipped
# example run, and each LaTeX document of the README (```latex blocks) around
# the picture and the zarn-fit figure they input, plain and with pict2e. Fails
# when LaTeX stops or a picture sticks out of the text width of the article
# class (an "Overfull \hbox" in the log). Status 77 (skipped) where latex is
# not installed.
set -euo pipefail
zarn=$1
zarn_fit=$2
source=$3
command -v latex >/dev/null || { echo "latex not installed" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source/examples/damped.dat" "$source/examples/decay.csv" "$work/"
(cd "$work" && "$zarn" <"$source/examples/replies.txt" >/dev/null)
(cd "$work" && "$zarn_fit" --show-points decay.csv >/dev/null)

documents=(shipped)
cp "$source/examples/document.tex" "$work/shipped.tex"
awk -v dir="$work" '
  /^```latex$/ { name = dir "/readme" ++n ".tex"; next }
  /^```$/ { name = ""; next }
  name != "" { print > name }' "$source/README.md"
for file in "$work"/readme*.tex; do
  [ -e "$file" ] || { echo "the README holds no LaTeX document" >&2; exit 1; }
  documents+=("$(basename "$file" .tex)")
done

status=0
for name in "${documents[@]}"; do
  for variant in plain pict2e; do
    # Each document is typeset without pict2e and with it, whether or not it
    # loads the package itself.
    sed '/usepackage{pict2e}/d' "$work/$name.tex" >"$work/doc.tex"
    [ $variant = plain ] ||
      sed -i 's/^\\begin{document}/\\usepackage{pict2e}\n&/' "$work/doc.tex"
    if ! (cd "$work" && latex -interaction=nonstopmode -halt-on-error doc.tex \
      </dev/null >/dev/null 2>&1); then
      echo "$name [$variant]: latex stopped: $(grep -m1 '^!' "$work/doc.log")" >&2
      status=1
    elif grep -A1 'Overfull \\hbox' "$work/doc.log" >&2; then
      echo "$name [$variant]: a picture is wider than the text width" >&2
      status=1
    else
      echo "$name [$variant]: within the text width"
    fi
  done
done
exit $status
