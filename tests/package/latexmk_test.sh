#!/usr/bin/env bash
# Usage: latexmk_test.sh ZARN_FIT_DIR SOURCE_DIR
# Runs latexmk with the README's latexmkrc (its perl block) in a scratch
# directory holding decay.csv, cooling.csv and a document that inputs both
# figures, with zarn-fit from ZARN_FIT_DIR: the first run makes both figures
# and the document, the second does nothing; after one value of decay.csv
# changes, only decay's figure is made again and the document with it.
set -euo pipefail
zarn_fit_dir=$1 source=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zarn_latexmk.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
cp "$source/examples/decay.csv" "$source/examples/cooling.csv" .
sed -n '/^```perl$/,/^```$/p' "$source/README.md" | sed '1d;$d' >latexmkrc
[ -s latexmkrc ] || fail "the README holds no perl block"
printf '%s\n' '\documentclass{article}' '\begin{document}' \
  '\input{decay-figure.tex}' '' '\input{cooling-figure.tex}' '\end{document}' >doc.tex
export PATH=$zarn_fit_dir:$PATH

run_latexmk() {
  latexmk -pdf -interaction=nonstopmode doc.tex >"$1" 2>&1 ||
    { cat "$1" >&2; fail "latexmk failed"; }
}
times() { stat -c '%n %.9Y' cooling-figure.tex cooling.tex cooling.dat; }

run_latexmk first.log
for file in decay-figure.tex decay.tex cooling-figure.tex cooling.tex doc.pdf; do
  [ -s "$file" ] || fail "the first latexmk run wrote no $file"
done
times >before
run_latexmk second.log
! grep -q "applying rule" second.log || fail "the second run did something: $(cat second.log)"

# latexmk knows a file's time in whole seconds and reads its content again only
# when that time or the size differs from what it recorded (or equals a rule's
# run time); this edit keeps the size, so it is made in a second later than
# anything the runs above recorded, with a margin for the file system's clock,
# which lags the system's by a few milliseconds. Made in the same second, as
# a fast machine did now and then, latexmk rightly could not see it.
recorded=$(date +%s)
until [ "$(date +%s%N)" -ge $(((recorded + 1) * 1000000000 + 50000000)) ]; do sleep 0.02; done
sed -i 's/^12\.000,[^,]*,/12.000,0.5000,/' decay.csv
[ "$(stat -c %Y decay.csv)" -gt "$recorded" ] || fail "decay.csv was edited in the second of the runs"
run_latexmk third.log
[ "$(grep -o "applying rule '[^']*'" third.log | paste -sd ' ' -)" = \
  "applying rule 'cusdep csv tex decay' applying rule 'pdflatex'" ] ||
  fail "after decay.csv changed: $(grep "applying rule" third.log)"
times | diff before - >/dev/null || fail "cooling's figure was made again"
grep -q '^Output written on doc.pdf' doc.log || fail "the document did not compile"
echo "latexmk: both figures and the document, then nothing, then only decay's figure and the document"
