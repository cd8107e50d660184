#!/usr/bin/env bash
# Renders zarn-fit's figures of the shipped examples/decay.csv, with axes,
# ticks, numbers, the header's names as labels and the data rows as open
# circles, to PNG images with zarn-preview, which typesets a figure as it
# stands: doc/fit-example.png (--axes box, shown in the README), and with
# ALL=1 also doc/fit-example-left.png and doc/fit-example-none.png; and
# doc/fit-example-log.png, a decay from 1e3 to 1e-3 over six decades on a
# log y axis (--ylog), from 121 rows written here; and
# doc/fit-example-curves.png, three damped responses of 2001 rows in one
# frame, solid, dashed and dotted, with a legend.
# Needs latex packages texlive-latex-base and texlive-pictures, and pdftoppm
# (poppler-utils) or gs. BUILD_DIR (default build) is the build directory of
# zarn; DPI (default 150) the resolution of the images.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
. scripts/configure.sh
build_targets "${BUILD_DIR:-build}" zarn-fit zarn-check
build=$built_dir

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp examples/decay.csv "$work/"
mkdir -p doc
styles=(box)
[ -z "${ALL:-}" ] || styles=(box left none)
for style in "${styles[@]}"; do
  png=doc/fit-example.png
  [ "$style" = box ] || png=doc/fit-example-$style.png
  (cd "$work" && "$build/zarn-fit" --axes "$style" --show-points \
    --size 100x62mm -y 2 -o decay decay.csv >/dev/null)
  (cd "$work" && "$build/zarn-preview" --dpi "${DPI:-150}" -o "$root/$png" \
    decay-figure.tex)
  echo "$png"
done
# y = 1000 10^-t for t from 0 to 6: a straight line on the log axis.
awk 'BEGIN { print "time_s,signal_V"
  for (i = 0; i <= 120; i++) printf "%.2f,%.6e\n", i * 0.05, 1000 * 10 ^ (-i * 0.05) }' \
  >"$work/six-decades.csv"
(cd "$work" && "$build/zarn-fit" --ylog --size 100x62mm -o six \
  six-decades.csv >/dev/null)
(cd "$work" && "$build/zarn-preview" --dpi "${DPI:-150}" \
  -o "$root/doc/fit-example-log.png" six-figure.tex)
echo doc/fit-example-log.png
# Three damped responses in one frame, each in its own style, with the
# legend in the corner they leave free.
awk 'BEGIN { print "t,weak,medium,strong"
  for (i = 0; i <= 2000; i++) { t = i * 0.005
    printf "%.3f,%.9f,%.9f,%.9f\n", t, exp(-0.2 * t) * cos(3 * t),
      exp(-0.6 * t) * cos(3 * t), exp(-1.5 * t) * cos(3 * t) } }' \
  >"$work/damping.csv"
(cd "$work" && "$build/zarn-fit" -y 2,3,4 --size 100x62mm \
  --legend 'weak,medium,strong' -o damping damping.csv >/dev/null)
(cd "$work" && "$build/zarn-preview" --dpi "${DPI:-150}" \
  -o "$root/doc/fit-example-curves.png" damping-figure.tex)
echo doc/fit-example-curves.png
