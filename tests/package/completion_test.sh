#!/usr/bin/env bash
# Usage: completion_test.sh BUILD_DIR SOURCE_DIR TOOL...
# Sources the bash completion of each TOOL in this non-interactive bash and
# checks COMPREPLY for a table of command lines in a scratch directory; then
# checks that a tool's completion offers the options its --help lists, no
# more and no fewer.
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
shift 2
tools=("$@")
fail() { echo "FAIL: $*" >&2; exit 1; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zarn_completion.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
mkdir figures
touch data.csv notes.txt

completed=()
for tool in "${tools[@]}"; do
  [ -f "$source/completion/$tool" ] || continue
  . "$source/completion/$tool"
  completed+=("$tool")
done
[ ${#completed[@]} -gt 0 ] || fail "no completion file for ${tools[*]}"

# complete_line WORD...: the replies, sorted, one line, for the command line
# of WORDs with the last one being completed (as bash splits it: --axes=l is
# --axes = l), through the function that `complete` registered.
complete_line() {
  local registered function
  registered=$(complete -p "$1") || fail "no completion registered for $1"
  function=${registered#*-F }
  function=${function%% *}
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  "$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' ' -
}

cases=0
# expect REPLIES WORD...
expect() {
  local expected=$1 got
  shift
  got=$(complete_line "$@")
  [ "$got" = "$expected" ] || fail "$* <Tab>: got \"$got\", expected \"$expected\""
  cases=$((cases + 1))
}

has() { [[ " ${completed[*]} " == *" $1 "* ]]; }

# The shared engine with fixed values and no file arguments, on a command of
# the test's own.
_zarn_demo() { _zarn_complete none --axes:box,left,none --flag; }
complete -F _zarn_demo demo
expect "box left none" demo --axes ""
expect "left" demo --axes = l
expect "box left none" demo --axes =
expect "" demo --flag = ""
expect "" demo ""
expect "--axes --flag" demo -

units="2bp 2cc 2cm 2dd 2in 2mm 2pc 2pt 2sp"
if has zarn; then
  expect "--help --version" zarn -
  expect "" zarn ""
fi
if has zarn-check; then
  expect "notes.txt" zarn-check --replies n
  expect "--unitlength" zarn-check --unitl
  expect "$units" zarn-check --unitlength 2
  expect "1.5mm" zarn-check --unitlength 1.5m
  expect "" zarn-check --unitlength ""
  expect "data.csv" zarn-check --points da
  expect "" zarn-check --mult 1 ""
  expect "data.csv figures notes.txt" zarn-check --mult 1 2 ""
  expect "--put-figure --put-picture --put-points" zarn-check --pu
  expect "--put-picture --put-points" zarn-check --put-p
fi
if has zarn-points; then
  expect "notes.txt" zarn-points -o n
  expect "" zarn-points --max ""
  expect "data.csv figures notes.txt" zarn-points --decimal-comma ""
  expect "--separator --smooth --strict" zarn-points --s
  expect "" zarn-points --smooth = ""
fi
if has zarn-preview; then
  expect "3cc 3cm" zarn-preview --unitlength = 3c
  expect "--plain --points" zarn-preview --p
  expect "" zarn-preview --dpi ""
  expect "--timeout" zarn-preview --t
fi
if has zarn-fit; then
  expect "100x62mm" zarn-fit --size 100x62m
  expect "${units//2/4x2.5}" zarn-fit --size 4x2.5
  expect "0.25mm" zarn-fit --tolerance 0.25m
  expect "$units" zarn-fit --unitlength = 2
  expect "--mark-size --markers --max" zarn-fit --ma
  expect "figures" zarn-fit -o fig
  expect "" zarn-fit --option ""
  expect "" zarn-fit --smooth = ""
  expect "data.csv figures notes.txt" zarn-fit --smooth ""
  expect "box left none" zarn-fit --axes ""
  expect "left" zarn-fit --axes = l
  expect "10pc 10pt" zarn-fit --font-size 10p
  expect "1.2mm" zarn-fit --mark-size 1.2m
  expect "" zarn-fit --xlabel ""
  expect "ne none nw" zarn-fit --legend-at n
  expect "--separator --show-points --size --smooth --strict --styles" zarn-fit --s
fi
echo "$cases command lines completed as expected"

# The options offered for "-" against those the tool's --help lists, both
# ways: an option a tool gains or loses is one to add to or take from its
# file in completion/.
for tool in "${completed[@]}"; do
  program=$build/$tool
  [ "$tool" != zarn ] || program=$build/zarn
  "$program" --help >help.txt || fail "$tool --help failed"
  grep -oE '(^|[ ,[])--?[a-z][a-z0-9-]*' help.txt | sed 's/^[ ,[]//' | sort -u >listed
  complete_line "$tool" - | tr ' ' '\n' | sort -u >offered
  extra=$(comm -13 listed offered | paste -sd ' ' -)
  [ -z "$extra" ] || fail "$tool: completion/$tool offers $extra, which --help does not list"
  missing=$(comm -23 listed offered | paste -sd ' ' -)
  [ -z "$missing" ] || fail "$tool: --help lists $missing, which completion/$tool does not offer"
  echo "$tool: $(wc -l <offered) options offered, those --help lists"
done
