#!/usr/bin/env bash
# Renders the picture of the shipped example to doc/example.png: zarn's curve
# and markers drawn with pict2e through pdflatex, and the input points of
# examples/damped.dat over it as small open red circles, placed with the
# multipliers, angle and shift of examples/replies.txt.
# Needs latex packages texlive-latex-base and texlive-pictures, and pdftoppm
# (poppler-utils). BUILD_DIR (default build) is the build directory of zarn;
# DPI (default 150) the resolution of the image.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${BUILD_DIR:-build}
dpi=${DPI:-150}

. scripts/configure.sh
configure_build "$build"
cmake --build "$build" --target zarn >/dev/null
case $build in
  /*) zarn=$build/zarn ;;
  *) zarn=$root/$build/zarn ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp examples/damped.dat "$work/"
(cd "$work" && "$zarn" <"$root/examples/replies.txt" >/dev/null)

# Replies: input file, output file, option, multipliers, angle, shift.
picture=$(sed -n 2p examples/replies.txt | sed 's/ *$//')
read -r xmult ymult <<<"$(sed -n 4p examples/replies.txt | tr ',' ' ')"
angle=$(sed -n 5p examples/replies.txt)
shift_by=$(sed -n 6p examples/replies.txt)

# The input points in LaTeX units, placed as zarn places its segments:
# scaled, rotated about the origin, then moved horizontally.
awk -v xm="$xmult" -v ym="$ymult" -v angle="$angle" -v sh="$shift_by" '
  NR == 1 { rad = angle * 3.141592653589793 / 180; c = cos(rad); s = sin(rad); next }
  NF >= 2 { x = xm * $1; y = ym * $2
            printf "\\put(%.2f,%.2f){\\circle{1.6}}\n", c * x - s * y + sh, s * x + c * y }
' examples/damped.dat >"$work/points.tex"

# The picture box: every placed value of both files, and a margin of 4 units.
read -r x0 y0 width height < <(
  grep -hE '^\\(qbezier|put)' "$work/$picture" "$work/points.tex" |
    grep -oE '\( *-?[0-9.]+, *-?[0-9.]+ *\)' | tr -d '() ' | awk -F, '
      NR == 1 { x0 = x1 = $1; y0 = y1 = $2 }
      { if ($1 < x0) x0 = $1; if ($1 > x1) x1 = $1
        if ($2 < y0) y0 = $2; if ($2 > y1) y1 = $2 }
      END { x0 = int(x0 - 5); y0 = int(y0 - 5); x1 = int(x1 + 5); y1 = int(y1 + 5)
            print x0, y0, x1 - x0, y1 - y0 }')

cat >"$work/render.tex" <<EOF
\documentclass{article}
\usepackage{pict2e}
\usepackage{color}
\pagestyle{empty}
\setlength{\unitlength}{1mm}
\setlength{\paperwidth}{${width}mm}
\setlength{\paperheight}{${height}mm}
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
\input{$picture}%
{\color{red}\input{points.tex}}%
\end{picture}
\end{document}
EOF
(cd "$work" && pdflatex -interaction=nonstopmode -halt-on-error render.tex >/dev/null) || {
  cat "$work/render.log" >&2
  exit 1
}
mkdir -p doc
pdftoppm -png -r "$dpi" -singlefile "$work/render.pdf" doc/example
echo "Image: doc/example.png (${width}mm x ${height}mm at $dpi dpi)"
