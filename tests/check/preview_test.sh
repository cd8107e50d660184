#!/usr/bin/env bash
# Usage: preview_test.sh usage|latex PREVIEW ZARN SOURCE_DIR
# Runs the real zarn-preview in scratch directories. "usage": its options,
# errors and the programs it says are missing, byte for byte; "latex": the
# images it makes with pdflatex (status 77, skipped, where pdflatex or
# pdftoppm is missing).
set -euo pipefail
mode=$1
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
preview=$(absolute "$2") zarn=$(absolute "$3") source=$(cd "$4" && pwd)

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zarn_preview_test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failed=0
ok() { echo "ok    $*"; }
bad() { echo "FAIL  $*"; failed=1; }

# Runs the preview in the scratch work directory with a private TMPDIR;
# sets out, err and status.
tmp=$scratch/tmp
work=$scratch/work
mkdir -p "$tmp" "$work"
run() {
  status=0
  (cd "$work" && TMPDIR=$tmp "$@" >"$scratch/out" 2>"$scratch/err") || status=$?
  out=$(cat "$scratch/out")
  err=$(cat "$scratch/err")
}
# expect NAME STATUS OUT ERR: the last run, whole.
expect() {
  if [ "$status" = "$2" ] && [ "$out" = "$3" ] && [ "$err" = "$4" ]; then
    ok "$1"
  else
    bad "$1: status $status, out [$out], err [$err]"
  fi
}
no_temporaries() {
  if [ -z "$(ls -A "$tmp")" ]; then ok "$1: no temporary file left"; else
    bad "$1: left in TMPDIR: $(ls -A "$tmp")"; fi
}

cp "$source/examples/damped.dat" "$work/"
(cd "$work" && "$zarn" <"$source/examples/replies.txt" >/dev/null)
picture=damped.tex

if [ "$mode" = usage ]; then
  try="Try 'zarn-preview --help'."
  run "$preview" --help
  [ "$status" = 0 ] && [[ $out == "Usage: zarn-preview [options] PICTURE"* ]] &&
    [ -z "$err" ] && ok "--help" || bad "--help: status $status, err [$err]"
  run "$preview" --version
  expect "--version" 0 "zarn-preview (zarn) $(sed -n 's/^project(zarn VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")" ""
  while IFS='|' read -r args message; do
    # shellcheck disable=SC2086
    run "$preview" $args
    expect "usage: $args" 2 "" "zarn-preview: $message
$try"
  done <<'CASES'
|no picture file named
--bogus damped.tex|unknown option --bogus
a.tex b.tex|one picture file at a time: a.tex and b.tex
-o|-o needs a value
-o x.jpg damped.tex|-o x.jpg: the name must end in .png or .pdf
--unitlength 1em damped.tex|--unitlength 1em: not a length: give a positive number and a unit (pt, mm, cm, in, bp, pc, dd, cc or sp), such as 1mm
--dpi 0 damped.tex|--dpi 0: not a whole number from 1 to 99999
--mult 10|--mult takes two values: --mult X Y
--mult 10 25 damped.tex|--mult needs --points
--shift=3 damped.tex|--shift needs --points
CASES

  # What zarn-check refuses, with its own message.
  printf 'not a picture\n' >"$work/other.tex"
  run "$preview" other.tex
  expect "not zarn's" 2 "" "zarn-check: other.tex:1: not a picture file of zarn's: the first line is not the heading of zarn's segment table"
  run "$preview" --points none.dat damped.tex
  expect "no point file" 2 "" "zarn-check: none.dat: No such file or directory"
  no_temporaries "refused inputs"

  # Programs that are missing: a PATH with only what the script needs.
  bin=$scratch/bin
  mkdir "$bin"
  for p in bash dirname mktemp rm grep sed cp cat tail; do
    ln -s "$(command -v "$p")" "$bin/$p"
  done
  export ZARN_CHECK
  ZARN_CHECK=$(dirname "$preview")/zarn-check
  run env PATH="$bin" "$preview" damped.tex
  expect "no pdflatex" 2 "" "zarn-preview: pdflatex is not installed (Debian: apt-get install texlive-latex-base)"
  printf '#!/bin/sh\nexit 1\n' >"$bin/pdflatex"
  printf '#!/bin/sh\necho\n' >"$bin/kpsewhich"  # finds nothing
  chmod +x "$bin/pdflatex" "$bin/kpsewhich"
  run env PATH="$bin" "$preview" damped.tex
  expect "no pict2e" 2 "" "zarn-preview: pict2e is not installed (Debian: apt-get install texlive-pictures); --plain typesets without it"
  run env PATH="$bin" "$preview" --plain damped.tex
  expect "no converter" 2 "" "zarn-preview: neither pdftoppm (Debian: poppler-utils) nor gs (ghostscript) is installed: a PNG needs one of them; -o NAME.pdf needs neither"
  run env PATH="$bin" "$preview" --plain -o x.pdf damped.tex
  [ "$status" = 1 ] && [[ $err == *"zarn-preview: pdflatex stopped on the picture:" ]] &&
    ok "a PDF needs no converter (the stand-in pdflatex fails)" ||
    bad "a PDF without a converter: status $status, err [$err]"
  unset ZARN_CHECK
  cp "$preview" "$bin/zarn-preview"  # with no zarn-check beside it
  run env PATH="$bin" "$bin/zarn-preview" damped.tex
  expect "no zarn-check" 2 "" "zarn-preview: zarn-check is not installed: it belongs beside zarn-preview or on the PATH"
  no_temporaries "missing programs"
  exit "$failed"
fi

for p in pdflatex pdftoppm kpsewhich python3; do
  if ! command -v "$p" >/dev/null; then
    echo "$p not found: skipping the previews (install texlive-latex-base, texlive-pictures, poppler-utils)"
    exit 77
  fi
done

# The PNG's width and height from its header.
png_size() {
  python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]) if d[:8]==b"\x89PNG\r\n\x1a\n" else "not a PNG")' "$1"
}
# Pixels of a PDF's page that are red, at 20 dpi.
red_pixels() {
  pdftoppm -r 20 -singlefile "$1" "$scratch/page" >/dev/null
  python3 - "$scratch/page.ppm" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
# P6, width, height, maxval, then RGB bytes.
fields, at = [], 2
while len(fields) < 3:
    while data[at:at + 1].isspace():
        at += 1
    start = at
    while not data[at:at + 1].isspace():
        at += 1
    fields.append(int(data[start:at]))
pixels = data[at + 1:]
print(sum(1 for i in range(0, len(pixels), 3)
          if pixels[i] > 180 and pixels[i + 1] < 120 and pixels[i + 2] < 120))
PY
}

run "$preview" "$picture"
expect "PNG of the example" 0 "wrote damped.png (128 x 66 units at \\unitlength 1mm, 150 dpi)" ""
# 128mm x 66mm at 150 dpi: 755.9 x 389.8 pixels.
size=$(png_size "$work/damped.png")
case $size in
  "755 389" | "755 390" | "756 389" | "756 390") ok "PNG of 128mm x 66mm at 150 dpi: $size" ;;
  *) bad "PNG size: $size" ;;
esac
no_temporaries "PNG"

run "$preview" --points damped.dat --dpi 72 -o with.pdf "$picture"
expect "PDF with the data points" 0 "wrote with.pdf (128 x 66 units at \\unitlength 1mm)" ""
run "$preview" -o without.pdf "$picture"
with=$(red_pixels "$work/with.pdf") without=$(red_pixels "$work/without.pdf")
[ "$with" -gt 0 ] && [ "$without" = 0 ] && ok "data points in red: $with red pixels, none without" ||
  bad "red pixels: $with with the points, $without without"

run "$preview" --plain --unitlength 0.25mm -o plain.png "$picture"
[ "$status" = 0 ] && [ "$out" = "wrote plain.png (128 x 66 units at \\unitlength 0.25mm, 150 dpi)" ] &&
  [ -z "$err" ] && [ "$(png_size "$work/plain.png")" != "not a PNG" ] &&
  ok "plain LaTeX at 0.25mm" || bad "plain: status $status, out [$out], err [$err]"

run "$preview" --plain "$picture"
[ "$status" = 0 ] && [[ $err == *"damped.tex:16: warning: plain LaTeX draws it with too few dots"* ]] &&
  ok "plain LaTeX at 1mm: zarn-check's warnings on standard error" ||
  bad "plain warnings: status $status, err [$err]"

# A picture that LaTeX stops on: TeX's error lines, status 1.
sed 's/^\\qbezier(     0.0,     0.0 )/\\qbezier(999999.0,     0.0 )/' "$work/$picture" >"$work/far.tex"
run "$preview" -o far.png far.tex
[ "$status" = 1 ] && [[ $err == *"zarn-preview: pdflatex stopped on the picture:"*"! Dimension too large."* ]] &&
  [ ! -e "$work/far.png" ] && ok "LaTeX stops: its error, no image" ||
  bad "LaTeX stops: status $status, err [$err]"
no_temporaries "LaTeX stops"

run "$preview" -o nodir/x.png "$picture"
expect "unwritable output" 2 "" "zarn-preview: nodir/x.png: cannot be written"
no_temporaries "unwritable output"
exit "$failed"
