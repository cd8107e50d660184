#!/usr/bin/env bash
# Builds zarn and its companion tools and runs the shipped example in ./out. Installs the packages
# that the build lacks when run as root; otherwise names them and stops.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
. scripts/configure.sh
install_missing example "${build_packages[@]}"
configure_build build -DZARN_REQUIRE_GTEST=OFF
cmake --build build -j "$(nproc)" --target zarn zarn-points zarn-check zarn-fit
rm -rf out && mkdir out
cp examples/damped.dat examples/document.tex out/
(cd out && ../build/zarn < ../examples/replies.txt)
echo "Picture file: out/damped.tex"
