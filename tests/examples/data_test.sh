#!/usr/bin/env bash
# Usage: data_test.sh PYTHON SOURCE_DIR
# Fails when scripts/example_data.py no longer writes the shipped data sets
# byte for byte.
set -euo pipefail
python=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$python" "$source/scripts/example_data.py" "$work"
status=0
for name in decay.dat decay.csv resonance.dat gaussian.csv scope.csv; do
  if ! cmp "$source/examples/$name" "$work/$name"; then
    echo "examples/$name differs from what scripts/example_data.py writes" >&2
    status=1
  fi
done
exit $status
