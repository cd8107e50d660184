#!/usr/bin/env bash
# Measures how far zarn's drawn curve strays from the data: runs zarn on each
# shipped data set with the settings of its replies file and, in turn, each
# option of OPTIONS in place of the file's own, and prints a Markdown table of
# the largest distances that `zarn-check --points` finds both ways, from a
# data point to the drawn curve and from the drawn curve to the curve
# through the data, in units and at \unitlength UNITLENGTH, with the number
# of segments, the number of spike warnings and the picture box (a box far
# larger than the data's shows a curve that strays from them).
#
# BUILD_DIR (default build) is the build directory, in which zarn and
# zarn-check are built first; ZARN and ZARN_CHECK, when both are set, name
# the programs to use instead, and nothing is built. OPTIONS (default
# "0 1 5 10 20 40 100 400") are the options; UNITLENGTH (default 1mm, the
# README's) the \unitlength.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
options=${OPTIONS:-0 1 5 10 20 40 100 400}
unitlength=${UNITLENGTH:-1mm}

if [ -n "${ZARN:-}" ] && [ -n "${ZARN_CHECK:-}" ]; then
  zarn=$ZARN
  zarn_check=$ZARN_CHECK
else
  . scripts/configure.sh
  build_targets "$build" zarn zarn-check
  zarn=$built_dir/zarn
  zarn_check=$built_dir/zarn-check
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Data set and its replies file (input file, output file, option,
# multipliers, angle, shift).
sets=("damped.dat replies.txt" "decay.dat decay-replies.txt"
      "resonance.dat resonance-replies.txt")

echo "| Data set | Multipliers | Option | Segments | Data to curve (units) | At \\unitlength $unitlength | Curve to data (units) | At \\unitlength $unitlength | Spike warnings | Box |"
echo "|---|---|---:|---:|---:|---:|---:|---:|---:|---|"
for set in "${sets[@]}"; do
  read -r points replies <<<"$set"
  picture=$(sed -n 2p "examples/$replies" | sed 's/ *$//')
  multipliers=$(sed -n 4p "examples/$replies")
  cp "examples/$points" "$work/"
  for option in $options; do
    sed "3s/.*/$option/" "examples/$replies" >"$work/replies"
    last=$(cd "$work" && "$zarn" <replies | tail -n 1 | sed 's/.*: //') || true
    if [ "$last" != Done. ]; then
      echo "accuracy.sh: zarn did not complete on $points, option $option: $last" >&2
      exit 1
    fi
    segments=$(($(grep -c '^\\put' "$work/$picture") - 1))
    status=0
    "$zarn_check" --points "$work/$points" --unitlength "$unitlength" \
      "$work/$picture" >"$work/check" 2>&1 || status=$?
    if [ "$status" -gt 1 ]; then
      cat "$work/check" >&2
      exit 1
    fi
    # "largest distance: D units (L) from data point ..."
    read -r units length < <(sed -n \
      's/^largest distance: \([0-9.]*\) units (\([0-9.]*[a-z]*\)) .*/\1 \2/p' \
      "$work/check") || true
    # "largest distance of the curve: D units (L) at ..."
    read -r back back_length < <(sed -n \
      's/^largest distance of the curve: \([0-9.]*\) units (\([0-9.]*[a-z]*\)) .*/\1 \2/p' \
      "$work/check") || true
    box=$(sed -n '1s/^\\begin{picture}//p' "$work/check")
    if [ -z "${length:-}" ] || [ -z "${back_length:-}" ] || [ -z "$box" ]; then
      echo "accuracy.sh: no box or no largest distance from zarn-check on $points, option $option:" >&2
      cat "$work/check" >&2
      exit 1
    fi
    spikes=$(grep -c ': warning: spike' "$work/check" || true)
    echo "| \`$points\` | $multipliers | $option | $segments | $units | $length | $back | $back_length | $spikes | \`$box\` |"
  done
done
