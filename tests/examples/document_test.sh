#!/usr/bin/env bash
# Usage: document_test.sh ZARN SOURCE_DIR
# Typesets the shipped examples/document.tex around the picture of the shipped
# example run, plain and with pict2e, and fails when LaTeX stops or the
# picture sticks out of the text width of the article class (an "Overfull
# \hbox" in the log). Status 77 (skipped) where latex is not installed.
set -euo pipefail
zarn=$1
source=$2
command -v latex >/dev/null || { echo "latex not installed" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source/examples/damped.dat" "$work/"
(cd "$work" && "$zarn" <"$source/examples/replies.txt" >/dev/null)
status=0
for variant in plain pict2e; do
  if [ $variant = pict2e ]; then
    sed 's/^\\begin{document}/\\usepackage{pict2e}\n&/' \
      "$source/examples/document.tex" >"$work/document.tex"
  else
    cp "$source/examples/document.tex" "$work/document.tex"
  fi
  (cd "$work" && latex -interaction=nonstopmode -halt-on-error document.tex \
    </dev/null >/dev/null 2>&1) || {
    echo "[$variant] latex stopped: $(grep -m1 '^!' "$work/document.log")" >&2
    status=1
    continue
  }
  if grep -A1 'Overfull \\hbox' "$work/document.log" >&2; then
    echo "[$variant] the picture is wider than the text width" >&2
    status=1
  fi
done
exit $status
