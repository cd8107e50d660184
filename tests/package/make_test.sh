#!/usr/bin/env bash
# Usage: make_test.sh ZARN_FIT SOURCE_DIR
# Runs examples/Makefile in a scratch copy with ZARN_FIT: the first make
# writes both figures and typesets the document, the second does nothing;
# after one data file is touched, make writes that figure's files again,
# leaves the other figure's alone, and the document compiles again.
set -euo pipefail
zarn_fit=$1 source=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zarn_make.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
cp "$source/examples/Makefile" "$source/examples/two-figures.tex" \
  "$source/examples/decay.csv" "$source/examples/cooling.csv" .
decay=(figures/decay-figure.tex figures/decay.tex figures/decay.dat figures/decay.replies)
cooling=(figures/cooling-figure.tex figures/cooling.tex figures/cooling.dat
         figures/cooling.replies)

run_make() {
  make ZARN_FIT="$zarn_fit" >"$1" 2>&1 || { cat "$1" >&2; fail "make failed"; }
}
# The modification times, to the nanosecond, of the given files.
times() { stat -c '%n %.9Y' "$@"; }

# Data older than anything made from it, so that a touch later is newer than
# every output even where file times are coarse.
touch -d "-2 hours" Makefile two-figures.tex decay.csv cooling.csv
run_make first.log
[ "$(grep -c "^$zarn_fit " first.log)" -eq 2 ] || fail "zarn-fit did not run twice: $(cat first.log)"
for file in "${decay[@]}" "${cooling[@]}" two-figures.pdf; do
  [ -s "$file" ] || fail "the first make wrote no $file"
done
touch -d '-1 hour' "${decay[@]}" "${cooling[@]}" two-figures.pdf

times "${decay[@]}" "${cooling[@]}" two-figures.pdf >before
run_make second.log
[ "$(cat second.log)" = "make: Nothing to be done for 'all'." ] ||
  fail "the second make did something: $(cat second.log)"
times "${decay[@]}" "${cooling[@]}" two-figures.pdf | diff before - >/dev/null ||
  fail "the second make changed files"

touch decay.csv
run_make third.log
[ "$(grep "^$zarn_fit " third.log)" = "$zarn_fit -o figures/decay decay.csv" ] ||
  fail "after decay.csv changed, zarn-fit ran as: $(grep "^$zarn_fit " third.log)"
times "${decay[@]}" "${cooling[@]}" two-figures.pdf >after
changed=$({ diff before after || true; } | sed -n 's/^> \([^ ]*\) .*/\1/p' | sort | paste -sd ' ' -)
[ "$changed" = "figures/decay-figure.tex figures/decay.dat figures/decay.replies figures/decay.tex two-figures.pdf" ] ||
  fail "after decay.csv changed, make rewrote: $changed"
grep -q '^Output written on two-figures.pdf (1 page' two-figures.log ||
  fail "the document did not compile to one page: $(tail -n 5 two-figures.log)"
! grep -q 'LaTeX Warning\|Overfull' two-figures.log ||
  fail "LaTeX warned: $(grep 'LaTeX Warning\|Overfull' two-figures.log)"
echo "make: both figures and the document, then nothing, then only decay's figure and the document"
