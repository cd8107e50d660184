#!/usr/bin/env bash
# Usage: readme_fit_test.sh ZARN_FIT ZARN_CHECK SOURCE_DIR
# The README's zarn-fit figures are what zarn-fit does: its first command
# prints the summary shown, and each zarn-fit row of its table of the shipped
# data sets (plan, segments, both largest distances, spike warnings, box,
# RMS residual) is what a run on that data set gives now.
set -euo pipefail
zarn_fit=$1
zarn_check=$2
source=$3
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

# | Data set | Run | Plan | Segments | To curve | To data | Spikes | Box | RMS |
rows=0
set_name=
while IFS='|' read -r _ name run plan segments distance departure spikes box rms _; do
  name=$(echo "$name" | tr -d ' `')
  [ -z "$name" ] || set_name=$name
  case $run in
    *'`zarn-fit --smooth`'*) smooth=--smooth ;;
    *'`zarn-fit`'*) smooth= ;;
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
exit $status
