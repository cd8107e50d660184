#!/usr/bin/env bash
# zarn-preview: typesets a picture file of zarn's alone, in the box that
# zarn-check finds for it, and writes it as a PNG image or a PDF.
set -euo pipefail

me=zarn-preview
version='@PROJECT_VERSION@'

usage() {
  cat <<'TEXT'
Usage: zarn-preview [options] PICTURE
Typesets a picture file that zarn wrote, alone, in the box that zarn-check
finds for it with a margin of 2 units, and writes it as an image.

Options:
  -o OUT             the image: NAME.png, or NAME.pdf for the PDF itself
                     (default: the picture's name with .png)
  --points POINTS    the point file of the run: the data points drawn over
                     the picture as small open red circles
  --mult X Y, --angle A, --shift S
                     with --points: the run's exact placement, where the
                     settings comment's two decimals are not all of it
  --unitlength LEN   the \unitlength to typeset at (default 1mm)
  --plain            plain LaTeX: no pict2e (dotted curves, font discs)
  --dpi N            the resolution of a PNG (default 150)
  --help             show this help and exit
  --version          show the version and exit

Needs pdflatex (with pict2e unless --plain) and, for a PNG, pdftoppm or gs.
Exit status: 0 when the image was written, 1 when LaTeX or the conversion
failed, 2 on bad usage, a file that cannot be read or is not zarn's, or a
program that is missing.
TEXT
}

die() {
  echo "$me: $*" >&2
  exit 2
}
bad_usage() {
  echo "$me: $*" >&2
  echo "Try '$me --help'." >&2
  exit 2
}

picture='' points='' out='' unitlength=1mm dpi=150 plain=0 placement=()
while [ $# -gt 0 ]; do
  arg=$1
  case $arg in
    --points=* | --unitlength=* | --dpi=* | --angle=* | --shift=*)
      shift
      set -- "${arg%%=*}" "${arg#*=}" "$@"
      continue
      ;;
  esac
  case $arg in
    --help) usage; exit 0 ;;
    --version) echo "$me (zarn) $version"; exit 0 ;;
    --plain) plain=1 ;;
    -o | --points | --unitlength | --dpi | --angle | --shift)
      [ $# -ge 2 ] || bad_usage "$arg needs a value"
      case $arg in
        -o) out=$2 ;;
        --points) points=$2 ;;
        --unitlength) unitlength=$2 ;;
        --dpi) dpi=$2 ;;
        *) placement+=("$arg" "$2") ;;
      esac
      shift
      ;;
    --mult)
      [ $# -ge 3 ] || bad_usage "--mult takes two values: --mult X Y"
      placement+=(--mult "$2" "$3")
      shift 2
      ;;
    --)
      shift
      [ $# -le 1 ] || bad_usage "one picture file at a time"
      [ $# -eq 0 ] || [ -z "$picture" ] || bad_usage "one picture file at a time: $picture and $1"
      [ $# -eq 0 ] || picture=$1
      break
      ;;
    -?*) bad_usage "unknown option $arg" ;;
    *)
      [ -z "$picture" ] || bad_usage "one picture file at a time: $picture and $arg"
      picture=$arg
      ;;
  esac
  shift
done

[ -n "$picture" ] || bad_usage "no picture file named"
[[ $unitlength =~ ^([0-9]+\.?[0-9]*|\.[0-9]+)(pt|mm|cm|in|bp|pc|dd|cc|sp)$ ]] ||
  bad_usage "--unitlength $unitlength: not a length: give a positive number and a unit (pt, mm, cm, in, bp, pc, dd, cc or sp), such as 1mm"
[[ $dpi =~ ^[1-9][0-9]{0,4}$ ]] || bad_usage "--dpi $dpi: not a whole number from 1 to 99999"
if [ -z "$points" ] && [ ${#placement[@]} -gt 0 ]; then
  bad_usage "${placement[0]} needs --points"
fi
if [ -z "$out" ]; then
  dir='' base=$picture
  case $picture in */*) dir=${picture%/*}/ base=${picture##*/} ;; esac
  case $base in ?*.*) base=${base%.*} ;; esac
  out=$dir$base.png
fi
case $out in
  *.png) format=png ;;
  *.pdf) format=pdf ;;
  *) bad_usage "-o $out: the name must end in .png or .pdf" ;;
esac

# The programs: zarn-check beside this script or on the PATH, then LaTeX
# and a converter.
here=$(dirname "$0")
if [ -n "${ZARN_CHECK:-}" ]; then
  check=$ZARN_CHECK
elif [ -x "$here/zarn-check" ]; then
  check=$here/zarn-check
elif command -v zarn-check >/dev/null 2>&1; then
  check=zarn-check
else
  die "zarn-check is not installed: it belongs beside $me or on the PATH"
fi
command -v pdflatex >/dev/null 2>&1 ||
  die "pdflatex is not installed (Debian: apt-get install texlive-latex-base)"
if [ "$plain" = 0 ] && command -v kpsewhich >/dev/null 2>&1 &&
   [ -z "$(kpsewhich pict2e.sty)" ]; then
  die "pict2e is not installed (Debian: apt-get install texlive-pictures); --plain typesets without it"
fi
converter=''
if [ "$format" = png ]; then
  if command -v pdftoppm >/dev/null 2>&1; then
    converter=pdftoppm
  elif command -v gs >/dev/null 2>&1; then
    converter=gs
  else
    die "neither pdftoppm (Debian: poppler-utils) nor gs (ghostscript) is installed: a PNG needs one of them; -o NAME.pdf needs neither"
  fi
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zarn-preview.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The box, and the data points placed as the run placed them. Plain LaTeX
# is checked at the unit length it is typeset at.
args=(${placement[@]+"${placement[@]}"})
[ -z "$points" ] || args+=(--points "$points" --put-points "$work/points.tex")
[ "$plain" = 0 ] || args+=(--unitlength "$unitlength")
status=0
"$check" ${args[@]+"${args[@]}"} -- "$picture" >"$work/check.txt" || status=$?
[ "$status" -le 1 ] || exit 2
grep -F ': warning: ' "$work/check.txt" >&2 || true
if [ -n "$points" ]; then
  box=$(sed -n 's/^box with the data points: //p' "$work/check.txt")
else
  box=$(sed -n 1p "$work/check.txt")
fi
[[ $box =~ ^\\begin\{picture\}\((-?[0-9]+),(-?[0-9]+)\)\((-?[0-9]+),(-?[0-9]+)\)$ ]] ||
  die "zarn-check gave no box: $box"
margin=2
width=$((BASH_REMATCH[1] + 2 * margin)) height=$((BASH_REMATCH[2] + 2 * margin))
x0=$((BASH_REMATCH[3] - margin)) y0=$((BASH_REMATCH[4] - margin))

cp -- "$picture" "$work/picture.tex"
{
  echo '\documentclass{article}'
  [ "$plain" = 1 ] || echo '\usepackage{pict2e}'
  cat <<TEXT
\usepackage{color}
\pagestyle{empty}
\setlength{\unitlength}{$unitlength}
\setlength{\paperwidth}{$width\unitlength}
\setlength{\paperheight}{$height\unitlength}
\setlength{\pdfpagewidth}{\paperwidth}
\setlength{\pdfpageheight}{\paperheight}
\setlength{\textwidth}{\paperwidth}
\setlength{\textheight}{\paperheight}
\setlength{\hoffset}{-1in}
\setlength{\voffset}{-1in}
\setlength{\oddsidemargin}{0pt}
\setlength{\topmargin}{0pt}
\setlength{\headheight}{0pt}
\setlength{\headsep}{0pt}
\setlength{\footskip}{0pt}
\setlength{\parindent}{0pt}
\begin{document}
\begin{picture}($width,$height)($x0,$y0)
\input{picture.tex}%
TEXT
  [ -z "$points" ] || echo '{\color{red}\input{points.tex}}%'
  echo '\end{picture}'
  echo '\end{document}'
} >"$work/preview.tex"

if ! (cd "$work" && pdflatex -interaction=nonstopmode -halt-on-error preview.tex \
      </dev/null >/dev/null 2>&1); then
  echo "$me: pdflatex stopped on the picture:" >&2
  if [ -f "$work/preview.log" ]; then
    grep -A 3 '^!' "$work/preview.log" >&2 || tail -n 20 "$work/preview.log" >&2
  fi
  exit 1
fi
case $converter in
  pdftoppm)
    pdftoppm -png -r "$dpi" -singlefile "$work/preview.pdf" "$work/preview" ||
      { echo "$me: pdftoppm failed" >&2; exit 1; }
    ;;
  gs)
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r"$dpi" \
      -sOutputFile="$work/preview.png" "$work/preview.pdf" </dev/null >&2 ||
      { echo "$me: gs failed" >&2; exit 1; }
    ;;
esac
cp -- "$work/preview.$format" "$out" 2>/dev/null || die "$out: cannot be written"
size="$width x $height units at \\unitlength $unitlength"
[ "$format" = pdf ] || size+=", $dpi dpi"
echo "wrote $out ($size)"
