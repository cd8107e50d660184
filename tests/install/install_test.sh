#!/usr/bin/env bash
# Usage: install_test.sh CMAKE BUILD_DIR SOURCE_DIR
# Installs BUILD_DIR into a scratch prefix, runs <prefix>/bin/zarn on the
# shipped example in a scratch directory and checks the picture file, runs
# <prefix>/bin/zarn-points on the example's data, the installed zarn-check
# and zarn-preview on the picture file and the installed zarn-fit on the
# shipped data file (zarn run again on its replies), then checks that each manual page in
# <prefix>/share/man/man1 renders without warnings and that each tool's bash
# completion is installed.
set -euo pipefail
cmake_command=$1 build=$2 source=$3

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zarn_install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$scratch/prefix
"$cmake_command" --install "$build" --prefix "$prefix" >"$scratch/install.log" ||
  { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }
[ -x "$prefix/bin/zarn" ] || fail "no executable $prefix/bin/zarn"

# The installed binary, away from the build tree, on the shipped example.
work=$scratch/work
mkdir "$work"
cp "$source/examples/damped.dat" "$work/"
status=0
(cd "$work" && "$prefix/bin/zarn" <"$source/examples/replies.txt" \
  >console.txt 2>errors.txt) || status=$?
[ "$status" -eq 0 ] || fail "zarn exited with status $status: $(cat "$work/errors.txt")"
[ ! -s "$work/errors.txt" ] || fail "zarn wrote to standard error: $(cat "$work/errors.txt")"
# Prompts leave their line open, so "Done." follows the last one on its line.
[[ "$(tail -n 1 "$work/console.txt")" == *"in LaTeX units: Done." ]] ||
  fail "the console does not end with Done.: $(tail -n 3 "$work/console.txt")"
picture=$work/$(sed -n 2p "$source/examples/replies.txt")
[ -f "$picture" ] || fail "no picture file $picture"
[ ! -e "$work/zarn88.txt" ] || fail "the marker file was left behind"

# 3 nseg + 7 records: nseg curves, nseg + 1 markers, the last record empty.
records=$(wc -l <"$picture")
# A curve that prints as one point is written as a comment, %qbezier.
curves=$(grep -c '^[\\%]qbezier(' "$picture" || true)
markers=$(grep -c '^\\put(.*){\\circle\*{4}}$' "$picture" || true)
[ "$curves" -ge 1 ] || fail "no \\qbezier line in the picture file"
[ "$records" -eq $((3 * curves + 7)) ] ||
  fail "$records records for $curves segments, expected $((3 * curves + 7))"
[ "$markers" -eq $((curves + 1)) ] ||
  fail "$markers markers for $curves segments, expected $((curves + 1))"
[ -z "$(tail -n 1 "$picture")" ] || fail "the picture file does not end with an empty record"
echo "installed zarn: $curves segments, $records records, Done."

# The installed zarn-points: the example's data file (a header line, then
# one pair a line) becomes a point file of the same 31 points.
[ -x "$prefix/bin/zarn-points" ] || fail "no executable $prefix/bin/zarn-points"
status=0
(cd "$work" && "$prefix/bin/zarn-points" -o points.dat damped.dat \
  2>points-errors.txt) || status=$?
[ "$status" -eq 0 ] ||
  fail "zarn-points exited with status $status: $(cat "$work/points-errors.txt")"
[ ! -s "$work/points-errors.txt" ] ||
  fail "zarn-points wrote to standard error: $(cat "$work/points-errors.txt")"
[ "$(head -n 1 "$work/points.dat")" = 31 ] && [ "$(sed -n 2p "$work/points.dat")" = "0 0" ] &&
  [ "$(wc -l <"$work/points.dat")" -eq 32 ] ||
  fail "unexpected point file from zarn-points: $(head -n 3 "$work/points.dat")"
version=$(sed -n 's/^project(zarn VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
# Each tool's --version: its own first line, then the notice that zarn's
# gives after its own (the copyright, the licence and no warranty).
notice=$("$prefix/bin/zarn" --version | tail -n +2)
[[ $notice == *"License MIT:"* ]] || fail "zarn --version names no licence: $notice"
expect_version() {
  [ "$("$prefix/bin/$1" --version)" = "$1 (zarn) $version"$'\n'"$notice" ] ||
    fail "$1 --version: $("$prefix/bin/$1" --version)"
}
expect_version zarn
expect_version zarn-points
echo "installed zarn-points: 31 points"

# The companion tools, installed beside zarn, on the same picture file.
for tool in zarn-check zarn-preview; do
  [ -x "$prefix/bin/$tool" ] || fail "no executable $prefix/bin/$tool"
done
box=$(cd "$work" && "$prefix/bin/zarn-check" "$(basename "$picture")") ||
  fail "the installed zarn-check exited with status $?"
[[ "$box" =~ ^\\begin\{picture\}\([0-9]+,[0-9]+\)\(-?[0-9]+,-?[0-9]+\)$ ]] ||
  fail "the installed zarn-check printed no box: $box"
expect_version zarn-check
expect_version zarn-preview
echo "installed zarn-check: $box"

# The installed zarn-fit on the shipped data file: its four files, and the
# installed zarn on its replies writes the same picture file again, apart
# from the date line and the markers, which zarn-fit writes as comments.
[ -x "$prefix/bin/zarn-fit" ] || fail "no executable $prefix/bin/zarn-fit"
cp "$source/examples/decay.csv" "$work/"
status=0
(cd "$work" && "$prefix/bin/zarn-fit" decay.csv >fit.txt 2>fit-errors.txt) ||
  status=$?
[ "$status" -eq 0 ] ||
  fail "zarn-fit exited with status $status: $(cat "$work/fit-errors.txt")"
[ ! -s "$work/fit-errors.txt" ] ||
  fail "zarn-fit wrote to standard error: $(cat "$work/fit-errors.txt")"
grep -qx 'written: decay.dat decay.tex decay.replies decay-figure.tex' \
  "$work/fit.txt" || fail "zarn-fit's summary names no files written: $(cat "$work/fit.txt")"
for file in decay.dat decay.tex decay.replies decay-figure.tex; do
  [ -s "$work/$file" ] || fail "zarn-fit wrote no $file"
done
grep -q '^\\input{decay.tex}%$' "$work/decay-figure.tex" ||
  fail "decay-figure.tex does not input decay.tex"
undated() { grep -v '^% [0-9][0-9]/[0-9][0-9]/[0-9][0-9]' "$1" | sed 's/^%\\put(/\\put(/'; }
undated "$work/decay.tex" >"$work/fitted.txt"
(cd "$work" && "$prefix/bin/zarn" <decay.replies >/dev/null 2>&1) ||
  fail "zarn on zarn-fit's replies exited with status $?"
undated "$work/decay.tex" >"$work/again.txt"
cmp -s "$work/fitted.txt" "$work/again.txt" ||
  fail "zarn on decay.replies writes another picture: $(diff "$work/fitted.txt" "$work/again.txt" | head -n 4)"
expect_version zarn-fit
echo "installed zarn-fit: $(head -n 1 "$work/fit.txt"); zarn on its replies writes the same picture"

for page in zarn zarn-points zarn-check zarn-preview zarn-fit; do
  manual=$prefix/share/man/man1/$page.1
  [ -f "$manual" ] || fail "no manual page $manual"
done

# The bash completion of each installed tool, where bash-completion looks
# for it: sourced from there, it registers the tool's completion.
completions=$prefix/share/bash-completion/completions
for tool in zarn zarn-points zarn-check zarn-preview zarn-fit; do
  [ -x "$prefix/bin/$tool" ] || continue
  [ -f "$completions/$tool" ] || fail "no bash completion $completions/$tool"
  bash --norc --noprofile -c '. "$1" && complete -p "$2"' _ "$completions/$tool" "$tool" \
    >/dev/null 2>&1 || fail "the installed completion of $tool registers nothing"
  echo "installed bash completion of $tool"
done

if ! command -v groff >/dev/null; then
  echo "groff is not installed: the rendering of the manual pages is not checked"
  exit 0
fi
for page in zarn zarn-points zarn-check zarn-preview zarn-fit; do
  manual=$prefix/share/man/man1/$page.1
  groff -ww -man -Tutf8 "$manual" >"$scratch/manual.txt" 2>"$scratch/groff.txt" ||
    fail "groff failed on $page.1: $(cat "$scratch/groff.txt")"
  [ ! -s "$scratch/groff.txt" ] || fail "groff warns on $page.1: $(cat "$scratch/groff.txt")"
  grep -q '^NAME' <(sed 's/.\x08//g' "$scratch/manual.txt") ||
    fail "the rendered manual page $page.1 has no NAME section"
  echo "installed manual page $page.1 renders without warnings"
done
