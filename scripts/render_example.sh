#!/usr/bin/env bash
# Renders the picture of the shipped example to doc/example.png with
# zarn-preview: zarn's curve and markers drawn with pict2e through pdflatex,
# and the input points of examples/damped.dat over them as small open red
# circles, placed as the run placed them.
# Needs latex packages texlive-latex-base and texlive-pictures, and pdftoppm
# (poppler-utils) or gs. BUILD_DIR (default build) is the build directory of
# zarn; DPI (default 150) the resolution of the image.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${BUILD_DIR:-build}
dpi=${DPI:-150}

. scripts/configure.sh
build_targets "$build" zarn zarn-check
build=$built_dir

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp examples/damped.dat "$work/"
(cd "$work" && "$build/zarn" <"$root/examples/replies.txt" >/dev/null)
picture=$(sed -n 2p examples/replies.txt | sed 's/ *$//')
mkdir -p doc
(cd "$work" && "$build/zarn-preview" --points damped.dat --dpi "$dpi" \
  -o "$root/doc/example.png" "$picture")
