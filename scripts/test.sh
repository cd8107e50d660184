#!/usr/bin/env bash
# Builds zarn and every test in ./build and runs them all. Installs the
# packages that the tests lack when run as root; otherwise names them and
# stops. Fails when GoogleTest cannot be found rather than leave its tests out.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
. scripts/configure.sh
install_missing test "${test_packages[@]}"
configure_build build -DBUILD_TESTING=ON -DZARN_REQUIRE_GTEST=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=OFF ${CMAKE_ARGS:-}
cmake --build build -j "$(nproc)"
ctest --test-dir build --output-on-failure --no-tests=error -j "$(nproc)"
