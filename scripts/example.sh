#!/usr/bin/env bash
# Builds zarn and runs the shipped example in ./out.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target zarn
rm -rf out && mkdir out
cp examples/damped.dat examples/document.tex out/
(cd out && ../build/zarn < ../examples/replies.txt)
echo "Picture file: out/damped.tex"
