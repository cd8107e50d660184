#!/usr/bin/env bash
# Usage: readme_fit_test.sh ZARN_FIT ZARN_CHECK ZARN ZARN_POINTS SOURCE_DIR
# The README's zarn-fit figures are what zarn-fit does: its first command
# prints the summary shown, and each row of its table of the shipped data
# sets (plan, segments, both largest distances, spike warnings, box, RMS
# residual) is what a run on that data set gives now: zarn-fit's rows, and
# zarn's at option 0 on the rows thinned (or smoothed) by zarn-points, with
# the multipliers and shift that the README gives for that data set.
set -euo pipefail
zarn_fit=$1
zarn_check=$2
zarn=$3
zarn_points=$4
source=$5
readme=$source/README.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source"/examples/*.csv "$source"/examples/*.dat "$work/"
cd "$work"
status=0

shown=$(sed -n '/^\$ zarn-fit --show-points decay.csv$/,/^```$/p' "$readme" | sed '1d;$d')
[ -n "$shown" ] || { echo "the README shows no zarn-fit --show-points decay.csv" >&2; exit 1; }
if ! printed=$("$zarn_fit" --show-points decay.csv) || [ "$printed" != "$shown" ]; then
  echo "zarn-fit --show-points decay.csv prints:"$'\n'"$printed"$'\n'"the README shows:"$'\n'"$shown" >&2
  status=1
fi

# A zarn row: zarn-points --max 2001 (and --smooth), zarn at option 0 with the
# README's multipliers and shift, zarn-check --replies at \unitlength 1mm.
zarn_row() {
  local data=$1 smooth=$2 placement
  case $data in
    gaussian.csv) placement=$'8 60\n0\n48' ;;
    scope.csv) placement=$'20000 25\n0\n0' ;;
    *) echo "no multipliers for $data in this test" >&2; status=1; return ;;
  esac
  zarn_rows=$((zarn_rows + 1))
  local err
  err=$("$zarn_points" --max 2001 $smooth -o zarn.dat "$data" 2>&1) || true
  printf 'zarn.dat\nzarn.tex\n0\n%s\n' "$placement" >zarn.replies
  "$zarn" <zarn.replies >/dev/null
  "$zarn_check" --replies zarn.replies --unitlength 1mm zarn.tex >check.txt || true
  local got_segments got_distance got_box got_spikes got_rms
  got_segments=$(grep -c '^.qbezier' zarn.tex || true)
  got_distance=$(sed -n 's/^largest distance: .* units (\(.*\)) from data point.*/\1/p' check.txt)
  got_distance+="|$(sed -n 's/^largest distance of the curve: .* units (\(.*\)) at .*/\1/p' check.txt)"
  got_box=$(sed -n '1s/^\\begin{picture}//p' check.txt)
  got_spikes=$(grep -c ': warning: spike:' check.txt || true)
  case $spikes in
    *'up to'*) got_spikes+=", up to $(sed -n 's/.*: warning: spike: the control point lies \([0-9.]*\) units.*/\1/p' check.txt | sort -g | tail -n 1) units" ;;
  esac
  got_rms=$(echo "$err" | sed -n 's/.*residuals: RMS \([^,]*\),.*/\1/p')
  local want got
  want="$(echo "$plan|$segments|$distance|$departure|$spikes|$box|$rms" | sed 's/ *| */|/g; s/^ *//; s/ *$//; s/`//g')"
  got="0|$got_segments|$got_distance|$got_spikes|$got_box|$got_rms"
  if [ "$want" != "$got" ]; then
    echo "zarn on $data${smooth:+ after zarn-points $smooth}: the README says $want, a run gives $got" >&2
    status=1
  fi
}

# | Data set | Run | Plan | Segments | To curve | To data | Spikes | Box | RMS |
rows=0
zarn_rows=0
set_name=
while IFS='|' read -r _ name run plan segments distance departure spikes box rms _; do
  name=$(echo "$name" | tr -d ' `')
  [ -z "$name" ] || set_name=$name
  case $run in
    *'`zarn-fit --smooth`'*) smooth=--smooth ;;
    *'`zarn-fit`'*) smooth= ;;
    *'zarn, option 0'*) zarn_row "$set_name" "" ; continue ;;
    *'zarn after `zarn-points --smooth`'*) zarn_row "$set_name" --smooth ; continue ;;
    *) continue ;;
  esac
  rows=$((rows + 1))
  err=$("$zarn_fit" $smooth -o fit "$set_name" 2>&1 >out.txt) || true
  got_plan=$(sed -n 's/^plan: \(.*\), \([0-9]*\) segments$/\1|\2/p' out.txt)
  got_distance=$(sed -n 's/^largest distances: data to curve .* units (\(.*\)), curve to data .* units (\(.*\)), tolerance .*/\1|\2/p' out.txt)
  got_box=$(sed -n 's/^box: \\begin{picture}\(.*\) at .*/\1/p' out.txt)
  got_spikes=$("$zarn_check" --replies fit.replies fit.tex | grep -c ': warning: spike:' || true)
  got_rms=$(echo "$err" | sed -n 's/.*residuals: RMS \([^,]*\),.*/\1/p')
  want="$(echo "$plan|$segments|$distance|$departure|$spikes|$box|$rms" | sed 's/ *| */|/g; s/^ *//; s/ *$//; s/`//g')"
  got="$got_plan|$got_distance|$got_spikes|$got_box|$got_rms"
  if [ "$want" != "$got" ]; then
    echo "zarn-fit $smooth $set_name: the README says $want, a run gives $got" >&2
    status=1
  fi
done < <(grep '^| ' "$readme")
[ "$rows" -gt 0 ] || { echo "the README has no table of zarn-fit runs" >&2; exit 1; }
[ "$zarn_rows" -gt 0 ] || { echo "the README's table has no row of zarn's" >&2; exit 1; }
exit $status
