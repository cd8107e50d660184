#!/usr/bin/env bash
# Builds the libFuzzer targets under fuzz/ with clang (-fsanitize=fuzzer,
# address,undefined) and runs every target at once, each for
# ${FUZZ_SECONDS:-30} seconds on a copy of its seed corpus in fuzz/corpus/.
# Fails when a target reports a crash, a leak, a timeout, a sanitizer report
# or a wrong result; the inputs that did it are kept in
# <build>/fuzz-artifacts/<target>/. Without clang's fuzzer runtime it says so
# and exits 0.
#
#   scripts/fuzz.sh                          every target, 30 s each
#   FUZZ_SECONDS=600 scripts/fuzz.sh         the longer local run
#   FUZZ_SECONDS=60 scripts/fuzz.sh write    some targets only
#
# FUZZ_BUILD_DIR (default build-fuzz) is the build directory; FUZZ_WORK, when
# set, is a directory that keeps the grown corpora and the logs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${FUZZ_SECONDS:-30}
build=${FUZZ_BUILD_DIR:-build-fuzz}
cxx=${FUZZ_CXX:-clang++}
if [ $# -gt 0 ]; then targets=("$@"); else targets=(free_form free_form_scan line_read write dialogue datafile picture fit figure figure_check); fi

for t in "${targets[@]}"; do
  if [ ! -d "fuzz/corpus/$t" ]; then
    echo "fuzz: no target $t (targets: free_form free_form_scan line_read write dialogue datafile picture fit figure figure_check)" >&2
    exit 2
  fi
done

# Inputs up to this size: whole point files of many points need room.
declare -A max_len=([free_form]=16384 [free_form_scan]=4096 [line_read]=16384 [write]=4096 [dialogue]=32768 [datafile]=16384 [picture]=32768 [fit]=1024 [figure]=4096 [figure_check]=16384)

probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
cat >"$probe/probe.cc" <<'EOF'
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
EOF
if ! command -v "$cxx" >/dev/null 2>&1 ||
   ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe/probe.cc" -o "$probe/probe" >/dev/null 2>&1; then
  echo "== fuzz: skipped: $cxx with clang's fuzzer runtime (-fsanitize=fuzzer) is not installed"
  exit 0
fi

echo "== fuzz: building the targets in $build"
CXX=$cxx cmake -S . -B "$build" -G Ninja -DZARN_FUZZ=ON -DZARN_WERROR=ON >/dev/null
cmake --build "$build" --target fuzz_targets

if [ -n "${FUZZ_WORK:-}" ]; then
  work=$FUZZ_WORK
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$probe" "$work"' EXIT
fi
work=$(cd "$work" && pwd)

export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
echo "== fuzz: ${targets[*]}, ${seconds} s each"
pids=()
for t in "${targets[@]}"; do
  dir=$work/$t
  mkdir -p "$dir/corpus" "$dir/artifacts" "$dir/tmp"
  cp -n fuzz/corpus/"$t"/* "$dir/corpus/"
  (cd "$dir" && TMPDIR="$dir/tmp" "$root/$build/fuzz/fuzz_$t" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="${max_len[$t]}" -print_final_stats=1 \
    -artifact_prefix="$dir/artifacts/" "$dir/corpus" >"$dir/log" 2>&1) &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  dir=$work/$t
  status=0
  wait "${pids[$i]}" || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)
  progress=$(grep -E '^#[0-9]+' "$dir/log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [^ ]+' || true)
  if [ "$status" -eq 0 ]; then
    echo "fuzz_$t: ok, ${runs:-?} runs, $progress"
  else
    failed=1
    echo "fuzz_$t: FAILED (status $status) after ${runs:-?} runs"
    tail -n 60 "$dir/log"
    mkdir -p "$root/$build/fuzz-artifacts/$t"
    cp "$dir"/artifacts/* "$root/$build/fuzz-artifacts/$t/" 2>/dev/null || true
    echo "fuzz_$t: inputs kept in $build/fuzz-artifacts/$t/"
  fi
done
exit "$failed"
