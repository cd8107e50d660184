#!/usr/bin/env bash
# Builds zarn and every test in ./build and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja ${CMAKE_ARGS:-} >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"
