#!/usr/bin/env bash
# Usage: accuracy_test.sh ZARN ZARN_CHECK SOURCE_DIR
# Runs scripts/accuracy.sh on two options and checks its table: the header,
# then one row per data set and option with a segment count, both distances
# in units and in mm, a spike count and a box.
set -euo pipefail
table=$(ZARN=$1 ZARN_CHECK=$2 OPTIONS="1 40" bash "$3/scripts/accuracy.sh")
echo "$table"
row='^\| `[a-z]+\.dat` \| [0-9. ]+ \| (1|40) \| [0-9]+ \| [0-9]+\.[0-9]{3} \| [0-9]+\.[0-9]{3}mm \| [0-9]+\.[0-9]{3} \| [0-9]+\.[0-9]{3}mm \| [0-9]+ \| `\([0-9]+,[0-9]+\)\(-?[0-9]+,-?[0-9]+\)` \|$'
status=0
[ "$(echo "$table" | wc -l)" -eq 8 ] || { echo "expected 8 lines" >&2; status=1; }
if echo "$table" | tail -n +3 | grep -vE "$row" >&2; then
  echo "rows above are not in the table's form" >&2
  status=1
fi
# The shipped example at option 1: 11 segments, 0.339 units from the data
# and 0.337 back.
# (From a here-string: bash's echo writes a line at a time, and grep -q,
# gone after the third, would end it by SIGPIPE, which pipefail counts.)
grep -qF '| `damped.dat` | 10 25 | 1 | 11 | 0.339 | 0.339mm | 0.337 | 0.337mm | 0 | `(124,62)(-2,-22)` |' <<<"$table" ||
  { echo "no row of the shipped example at option 1 as measured" >&2; status=1; }
exit $status
