#!/usr/bin/env bash
# Builds zarn and every test with gcov's counters (--coverage, unoptimized) in
# ./build-coverage (or $ZARN_COVERAGE_DIR), runs the whole test suite there
# and prints, for each folder of src/, how many of its lines and functions
# the suite ran (gcovr reads the counters). There is no threshold: it fails
# only where the build or a test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${ZARN_COVERAGE_DIR:-build-coverage}

. scripts/packages.sh
. scripts/configure.sh
install_missing coverage "${test_packages[@]}" "${coverage_packages[@]}"
configure_build "$dir" -DZARN_COVERAGE=ON -DCMAKE_BUILD_TYPE=Debug \
  -DBUILD_TESTING=ON -DZARN_REQUIRE_GTEST=ON ${CMAKE_ARGS:-}
cmake --build "$dir"

# The programs write their counts under a tree of their own (GCOV_PREFIX),
# into empty counter files made beforehand that any user may write: the
# tests run some programs as nobody, who may not enter the build tree (a
# checkout under /root) or write files that root's runs made, and gcov
# would say so on the standard error that the tests compare whole. The
# counts of this run alone are then copied beside gcov's notes.
build=$(cd "$dir" && pwd)
find "$build" -name '*.gcda' -delete
counts=$(mktemp -d "${TMPDIR:-/tmp}/zarn_coverage.XXXXXX")
trap 'rm -rf "$counts"' EXIT
(cd "$build" && find . -name '*.gcno') | while read -r notes; do
  mkdir -p "$counts$build/$(dirname "$notes")"
  : >"$counts$build/${notes%.gcno}.gcda"
done
chmod -R a+rwX "$counts"
GCOV_PREFIX=$counts ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
(cd "$counts$build" && find . -name '*.gcda' -size +0 -exec cp --parents {} "$build" ';')

gcovr --root . --filter 'src/' --object-directory "$dir" -j "$(nproc)" \
  --json-summary "$dir/coverage.json"
python3 scripts/coverage_summary.py "$dir/coverage.json"
