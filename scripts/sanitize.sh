#!/usr/bin/env bash
# Builds zarn and every test with AddressSanitizer and UndefinedBehaviorSanitizer
# in ./build-asan (or $ZARN_ASAN_DIR) and runs the whole test suite there.
#
# Any sanitizer report fails its test. Many tests expect the program to abort
# (SIGABRT) after a failure report, so a report must never look like that:
# both sanitizers exit with a status of their own (86 and 87) and are not
# allowed to abort. Their text on standard error also breaks every run of the
# real binary, whose standard error is compared whole.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${ZARN_ASAN_DIR:-build-asan}

. scripts/configure.sh
configure_build "$dir" -DZARN_SANITIZE=ON -DZARN_WERROR=ON -DZARN_REQUIRE_GTEST=ON \
  ${CMAKE_ARGS:-}
cmake --build "$dir"

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:exitcode=86:detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=0:exitcode=87:print_stacktrace=1"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
