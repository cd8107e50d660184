#!/usr/bin/env bash
# zarn-preview: typesets a picture file of zarn's alone, in the box that
# zarn-check finds for it, or a figure of zarn-fit's as it stands, and
# writes it as a PNG image or a PDF.
set -euo pipefail

me=zarn-preview

# Signals that the script inherited ignored (as a background job of a
# script ignores INT) or blocked are neither trapped by bash nor felt by
# LaTeX: the script runs itself again, once, with INT, TERM and HUP at their
# defaults and unblocked, so that each ends the run whatever the caller set.
held_signals() {
  local key value mask=0
  if [ -r "/proc/$$/status" ]; then
    while IFS=$'\t' read -r key value; do
      case $key in SigBlk: | SigIgn:) mask=$((mask | 16#$value)) ;; esac
    done <"/proc/$$/status"
    [ $((mask & 0x4003)) != 0 ]  # HUP 1, INT 2, TERM 15
  else
    [ -n "$(trap -p HUP INT TERM)" ]
  fi
}
if [ -z "${ZARN_PREVIEW_SIGNALS_RESET:-}" ] && held_signals; then
  export ZARN_PREVIEW_SIGNALS_RESET=1
  if command -v perl >/dev/null 2>&1; then
    exec perl -MPOSIX -e '
      sigprocmask(SIG_UNBLOCK, POSIX::SigSet->new(SIGHUP, SIGINT, SIGTERM));
      $SIG{$_} = "DEFAULT" for qw(HUP INT TERM);
      exec {$ARGV[0]} @ARGV or exit 126;' -- "$BASH" "$0" "$@"
  fi
  exec env --default-signal=HUP,INT,TERM "$BASH" "$0" "$@"
fi
unset ZARN_PREVIEW_SIGNALS_RESET
version='@PROJECT_VERSION@'

usage() {
  cat <<'TEXT'
Usage: zarn-preview [options] PICTURE
Typesets a picture file that zarn wrote, alone, in the box that zarn-check
finds for it with a margin of 2 units, and writes it as an image. Given a
figure that zarn-fit wrote (NAME-figure.tex), it typesets the figure as it
stands, with the picture file it inputs.

Options:
  -o OUT             the image: NAME.png, or NAME.pdf for the PDF itself
                     (default: the picture's name with .png)
  --points POINTS    the point file of the run: the data points drawn over
                     the picture as small open red circles
  --mult X Y, --angle A, --shift S
                     with --points: the run's exact placement, where the
                     settings comment's two decimals are not all of it
  --replies FILE     the replies of the run (zarn < FILE, as zarn-fit
                     writes them): their point file drawn over the
                     picture, placed exactly as the replies say
  --unitlength LEN   the \unitlength to typeset a picture file at
                     (default 1mm; a figure sets its own)
  --plain            plain LaTeX: no pict2e (dotted curves, font discs)
  --dpi N            the resolution of a PNG (default 150)
  --timeout S        the seconds LaTeX may take, and the checks of a
                     figure's pictures (default 60)
  --help             show this help and exit
  --version          show the version and exit

Needs pdflatex (with pict2e unless --plain) and, for a PNG, pdftoppm or gs.
Exit status: 0 when the image was written, 1 when LaTeX or the conversion
failed or took too long, 2 on bad usage, a file that cannot be read or
written or is not zarn's, or a program that is missing.
TEXT
}

# The same text as every tool's --version (tool/version.h).
version_text() {
  cat <<TEXT
$me (zarn) $version
Copyright (C) 2026-2027 The zarn developers.
License MIT: <https://opensource.org/licenses/MIT>.
There is NO WARRANTY, to the extent permitted by law.
TEXT
}

die() {
  echo "$me: $*" >&2
  exit 2
}
bad_usage() {
  echo "$me: $*" >&2
  echo "Try '$me --help'." >&2
  exit 2
}

picture='' points='' replies='' out='' unitlength='' dpi=150 plain=0
limit=60 placement=()
while [ $# -gt 0 ]; do
  arg=$1
  case $arg in
    --points=* | --replies=* | --unitlength=* | --dpi=* | --timeout=* | \
      --angle=* | --shift=*)
      shift
      set -- "${arg%%=*}" "${arg#*=}" "$@"
      continue
      ;;
  esac
  case $arg in
    --help) usage; exit 0 ;;
    --version) version_text; exit 0 ;;
    --plain) plain=1 ;;
    -o | --points | --replies | --unitlength | --dpi | --timeout | --angle | --shift)
      [ $# -ge 2 ] || bad_usage "$arg needs a value"
      case $arg in
        -o) out=$2 ;;
        --points) points=$2 ;;
        --replies) replies=$2 ;;
        --unitlength) unitlength=$2 ;;
        --dpi) dpi=$2 ;;
        --timeout) limit=$2 ;;
        *) placement+=("$arg" "$2") ;;
      esac
      shift
      ;;
    --mult)
      [ $# -ge 3 ] || bad_usage "--mult takes two values: --mult X Y"
      placement+=(--mult "$2" "$3")
      shift 2
      ;;
    --)
      shift
      [ $# -le 1 ] || bad_usage "one picture file at a time"
      [ $# -eq 0 ] || [ -z "$picture" ] || bad_usage "one picture file at a time: $picture and $1"
      [ $# -eq 0 ] || picture=$1
      break
      ;;
    -?*) bad_usage "unknown option $arg" ;;
    *)
      [ -z "$picture" ] || bad_usage "one picture file at a time: $picture and $arg"
      picture=$arg
      ;;
  esac
  shift
done

length='([0-9]+\.?[0-9]*|\.[0-9]+)(pt|mm|cm|in|bp|pc|dd|cc|sp)'
[ -n "$picture" ] || bad_usage "no picture file named"
[ -z "$unitlength" ] || [[ $unitlength =~ ^$length$ ]] ||
  bad_usage "--unitlength $unitlength: not a length: give a positive number and a unit (pt, mm, cm, in, bp, pc, dd, cc or sp), such as 1mm"
[[ $dpi =~ ^[1-9][0-9]{0,4}$ ]] || bad_usage "--dpi $dpi: not a whole number from 1 to 99999"
[[ $limit =~ ^[1-9][0-9]{0,4}$ ]] ||
  bad_usage "--timeout $limit: not a whole number of seconds from 1 to 99999"
if [ -z "$points" ] && [ -z "$replies" ] && [ ${#placement[@]} -gt 0 ]; then
  bad_usage "${placement[0]} needs --points or --replies"
fi
if [ -z "$out" ]; then
  dir='' base=$picture
  case $picture in */*) dir=${picture%/*}/ base=${picture##*/} ;; esac
  case $base in ?*.*) base=${base%.*} ;; esac
  out=$dir$base.png
fi
case $out in
  *.png) format=png ;;
  *.pdf) format=pdf ;;
  *) bad_usage "-o $out: the name must end in .png or .pdf" ;;
esac

# -o is written as every tool of zarn's writes a file: a device, a FIFO, a
# socket or a descriptor of this process in place; anything else whole, to
# a temporary file beside it that is renamed over it. `target` is the end
# of OUT's chain of symbolic links and `in_place` says which way.
cannot_write() { die "cannot write $out: $1"; }
target=$out in_place=0
for ((links = 0; links <= 40; ++links)); do
  case $target in /proc/* | /dev/fd/* | /dev/std*) in_place=1 ;; esac
  if [ "$in_place" = 1 ] || [ ! -L "$target" ]; then break; fi
  next=$(readlink -- "$target")
  case $next in
    /*) target=$next ;;
    *) case $target in */*) target=${target%/*}/$next ;; *) target=$next ;; esac ;;
  esac
done
[ "$in_place" = 1 ] || [ ! -L "$target" ] || cannot_write "Too many levels of symbolic links"
if [ -d "$target" ]; then
  cannot_write "Is a directory"
elif [ -c "$target" ] || [ -b "$target" ] || [ -p "$target" ] || [ -S "$target" ]; then
  in_place=1
fi
if [ -e "$target" ] && [ ! -w "$target" ]; then
  cannot_write "Permission denied"
fi
if [ "$in_place" = 0 ]; then
  case $target in */*) beside=${target%/*}/ ;; *) beside='' ;; esac
  [ -d "${beside:-.}" ] || cannot_write "No such file or directory"
  [ -w "${beside:-.}" ] && [ -x "${beside:-.}" ] || cannot_write "Permission denied"
fi

# Every file read as a picture or a figure is a regular file, or missing
# (which zarn-check then says): a FIFO would hold the run, a device such as
# /dev/zero or /dev/tty feed it without end, even as a link beside a figure.
regular_file() {
  [ ! -e "$1" ] || [ -f "$1" ] || die "$1: not a regular file"
}
regular_file "$picture"

# A figure of zarn-fit's starts by setting \unitlength; anything else is
# taken for a picture file, which zarn-check reads.
# A figure of coloured curves says so in a comment before it.
first='' second=''
{ IFS= read -r first && IFS= read -r second || true; } 2>/dev/null \
  < <(head -c 256 -- "$picture" 2>/dev/null) || true
[ "$first" != '% This figure uses \color: load the color or xcolor package.' ] ||
  first=$second
figure=0
case $first in '\setlength{\unitlength}'*) figure=1 ;; esac
if [ "$figure" = 1 ] && [ -n "$unitlength" ]; then
  bad_usage "--unitlength: $picture is a figure, which sets its own \\unitlength"
fi
unitlength=${unitlength:-1mm}

# What this run makes is named with its process id, so that a signal at any
# moment, even before mktemp has told the name, finds it: the temporary
# folder, and the temporary file beside OUT. A child that runs long (LaTeX)
# runs in the background while the script waits for it, so that a signal
# is handled at once: the child is ended and waited for before the folder
# goes, and the script then ends by that signal. A signal that comes as
# the child is forked, before in_child has set child, finds it in $!,
# which bash sets in the fork, before any trap can run: the child is told
# from an earlier one by the $! that stood before the fork.
folder_prefix="${TMPDIR:-/tmp}/zarn-preview.$$."
temporary_prefix=''
child='' before_fork=''
written=0
# Ends child $1 and what it started. LaTeX's child, timeout, leads a
# process group of its own with LaTeX in it; a timeout that the signal
# reaches just after its fork, before it has noted LaTeX's process id,
# ends at once and leaves LaTeX to run on. So the group is ended too and
# waited for until it is gone (KILL after 5 s, as timeout -k 5 would).
# Its id cannot be taken by another group while a process of it is left.
end_child() {
  local polls=0
  kill -TERM "$1" 2>/dev/null || true
  kill -TERM -- "-$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
  while kill -0 -- "-$1" 2>/dev/null; do
    [ "$((++polls))" != 100 ] || kill -KILL -- "-$1" 2>/dev/null || true
    sleep 0.05
  done
}
clean_up() {
  if [ -n "$before_fork" ] && [ "${!:-none}" != "$before_fork" ]; then
    child=$!
  fi
  [ -z "$child" ] || end_child "$child"
  rm -rf -- "$folder_prefix"??????
  [ -z "$temporary_prefix" ] || rm -f -- "$temporary_prefix"??????
}
# The script's own standard error, which a signal's message goes to even
# while a child's output is sent elsewhere (in_child ... 2>&1).
exec 9>&2
on_signal() {
  trap - EXIT
  clean_up
  if [ "$written" = 1 ]; then
    echo "$me: stopped by SIG$1 after writing $out" >&9 || true
  else
    echo "$me: stopped by SIG$1; $out is not written" >&9 || true
  fi
  trap - "$1"
  kill -s "$1" $$
}
trap clean_up EXIT
trap 'on_signal INT' INT
trap 'on_signal TERM' TERM
trap 'on_signal HUP' HUP
in_child() {
  before_fork=${!:-none}
  "$@" 9>&- &
  child=$! before_fork=''
  local status=0
  wait "$child" || status=$?
  child=''
  return "$status"
}
work=$(mktemp -d "${folder_prefix}XXXXXX")

# The programs: zarn-check beside this script or on the PATH, then LaTeX
# and a converter.
here=$(dirname "$0")
if [ -n "${ZARN_CHECK:-}" ]; then
  check=$ZARN_CHECK
elif [ -x "$here/zarn-check" ]; then
  check=$here/zarn-check
elif command -v zarn-check >/dev/null 2>&1; then
  check=zarn-check
else
  die "zarn-check is not installed: it belongs beside $me or on the PATH"
fi
command -v pdflatex >/dev/null 2>&1 ||
  die "pdflatex is not installed (Debian: apt-get install texlive-latex-base)"
if [ "$plain" = 0 ] && command -v kpsewhich >/dev/null 2>&1 &&
   [ -z "$(kpsewhich pict2e.sty)" ]; then
  die "pict2e is not installed (Debian: apt-get install texlive-pictures); --plain typesets without it"
fi
converter=''
if [ "$format" = png ]; then
  if command -v pdftoppm >/dev/null 2>&1; then
    converter=pdftoppm
  elif command -v gs >/dev/null 2>&1; then
    converter=gs
  else
    die "neither pdftoppm (Debian: poppler-utils) nor gs (ghostscript) is installed: a PNG needs one of them; -o NAME.pdf needs neither"
  fi
fi

# A figure: zarn-check holds it to exactly what zarn-fit writes (so that
# nothing in it runs as TeX but the picture commands it draws with) and
# writes the copy that LaTeX reads, whose K-th \input names picture-K.tex,
# a copy of the K-th picture file beside the figure. The pictures are
# checked below as any picture file, the first with the data points, and
# zarn-check writes each copy from the text it checked.
pictures=("$picture")
if [ "$figure" = 1 ]; then
  "$check" --figure --put-figure "$work/figure.tex" -- "$picture" \
    >"$work/figure.txt" || exit 2
  box_line='^figure of zarn-fit.s: \\begin\{picture\}\(([0-9]+),([0-9]+)\)\((-?[0-9]+),(-?[0-9]+)\) at \\unitlength ('"$length"')$'
  name_line='^picture: ([A-Za-z0-9_+][A-Za-z0-9_.+-]*\.tex)$'
  pictures=()
  while IFS= read -r line; do
    if [[ $line =~ $box_line ]]; then
      width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]}
      x0=${BASH_REMATCH[3]} y0=${BASH_REMATCH[4]} unitlength=${BASH_REMATCH[5]}
    elif [[ $line =~ $name_line ]]; then
      case $picture in
        */*) pictures+=("${picture%/*}/${BASH_REMATCH[1]}") ;;
        *) pictures+=("${BASH_REMATCH[1]}") ;;
      esac
    else
      die "zarn-check gave no figure: $line"
    fi
  done <"$work/figure.txt"
  [ -n "${width:-}" ] && [ ${#pictures[@]} -gt 0 ] || die "zarn-check gave no figure"
  # The data points of --points or --replies belong to one picture.
  [ ${#pictures[@]} = 1 ] || [ -z "$points$replies" ] ||
    die "$picture inputs ${#pictures[@]} pictures: --points and --replies place the points of one"
  for ((k = 0; k < ${#pictures[@]}; ++k)); do
    regular_file "${pictures[k]}"
  done
fi
named=$picture picture=${pictures[0]}

# The box, and the data points placed as the run placed them. Each picture
# is checked at the unit length it is typeset at, as plain LaTeX or pict2e
# draws it; the data points go with the first. What the checks make is
# bounded as LaTeX's run is: they take at most the time allowed, and the
# copies hold at most 64 MiB together (more than LaTeX typesets), so that
# a figure that inputs one picture a million times fills no disk. The time
# is the clock's in microseconds: SECONDS counts its whole seconds, and with
# --timeout 1 a second that began a moment after the first check would
# have stopped the run.
: >"$work/check.txt"
most_copied=$((64 << 20)) copied=0
deadline=$((${EPOCHREALTIME//[!0-9]/} + limit * 1000000))
for ((k = 0; k < ${#pictures[@]}; ++k)); do
  if [ "${EPOCHREALTIME//[!0-9]/}" -ge "$deadline" ]; then
    echo "$me: the checks of the ${#pictures[@]} pictures did not finish within the $limit s allowed (--timeout)" >&2
    exit 1
  fi
  args=(--unitlength "$unitlength")
  [ "$plain" = 1 ] || args+=(--pict2e)
  copy=$work/picture.tex
  [ "$figure" = 0 ] || copy=$work/picture-$((k + 1)).tex
  args+=(--put-picture "$copy")
  if [ "$k" = 0 ]; then
    args+=(${placement[@]+"${placement[@]}"})
    [ -z "$replies" ] || args+=(--replies "$replies")
    [ -z "$points" ] || args+=(--points "$points")
    [ -z "$points$replies" ] || args+=(--put-points "$work/points.tex")
  fi
  status=0
  "$check" "${args[@]}" -- "${pictures[k]}" >>"$work/check.txt" || status=$?
  [ "$status" -le 1 ] || exit 2
  copied=$((copied + $(stat -c %s -- "$copy")))
  [ "$copied" -le "$most_copied" ] ||
    die "$named: its pictures hold more than 64 MiB together, more than LaTeX typesets"
done

# zarn-check's warnings, counted by kind (the text before the first ": ")
# in the order each kind first appears, then the first three of them.
kinds=() counts=() first_three=() warnings=0
while IFS= read -r line; do
  [[ $line == *': warning: '* ]] || continue
  warnings=$((warnings + 1))
  [ ${#first_three[@]} -ge 3 ] || first_three+=("$line")
  kind=${line#*': warning: '}
  kind=${kind%%': '*}
  for ((k = 0; k < ${#kinds[@]}; ++k)); do
    [ "${kinds[k]}" != "$kind" ] || break
  done
  [ "$k" -lt ${#kinds[@]} ] || { kinds+=("$kind"); counts+=(0); }
  counts[k]=$((counts[k] + 1))
done <"$work/check.txt"
if [ "$warnings" -gt 0 ]; then
  {
    if [ "$warnings" = 1 ]; then
      echo "$me: zarn-check warned once:"
    else
      echo "$me: zarn-check warned $warnings times, by kind:"
    fi
    for ((k = 0; k < ${#kinds[@]}; ++k)); do
      printf '%7d  %s\n' "${counts[k]}" "${kinds[k]}"
    done
    [ "$warnings" -le 3 ] || echo "$me: the first three:"
    printf '%s\n' "${first_three[@]}"
  } >&2
fi

margin=2
if [ "$figure" = 1 ]; then
  # The figure's own box at its own unit length, with the same margin.
  page_width="$width\\unitlength+$((2 * margin))\\unitlength"
  page_height="$height\\unitlength+$((2 * margin))\\unitlength"
  size="the figure, $width x $height units at \\unitlength $unitlength"
else
  if [ -n "$points$replies" ]; then
    box=$(sed -n 's/^box with the data points: //p' "$work/check.txt")
  else
    box=$(sed -n 1p "$work/check.txt")
  fi
  [[ $box =~ ^\\begin\{picture\}\((-?[0-9]+),(-?[0-9]+)\)\((-?[0-9]+),(-?[0-9]+)\)$ ]] ||
    die "zarn-check gave no box: $box"
  width=$((BASH_REMATCH[1] + 2 * margin)) height=$((BASH_REMATCH[2] + 2 * margin))
  x0=$((BASH_REMATCH[3] - margin)) y0=$((BASH_REMATCH[4] - margin))
  page_width="$width\\unitlength" page_height="$height\\unitlength"
  size="$width x $height units at \\unitlength $unitlength"
fi

# Every file LaTeX reads is named ./-relative, so that no file of the same
# name on TEXINPUTS is typeset in its place.
{
  echo '\documentclass{article}'
  [ "$plain" = 1 ] || echo '\usepackage{pict2e}'
  cat <<TEXT
\usepackage{color}
\pagestyle{empty}
\setlength{\unitlength}{$unitlength}
\setlength{\paperwidth}{\dimexpr$page_width\relax}
\setlength{\paperheight}{\dimexpr$page_height\relax}
\setlength{\pdfpagewidth}{\paperwidth}
\setlength{\pdfpageheight}{\paperheight}
\setlength{\textwidth}{\paperwidth}
\setlength{\textheight}{\paperheight}
\setlength{\hoffset}{-1in}
\setlength{\voffset}{-1in}
\setlength{\oddsidemargin}{0pt}
\setlength{\topmargin}{0pt}
\setlength{\headheight}{0pt}
\setlength{\headsep}{0pt}
\setlength{\footskip}{0pt}
\setlength{\parindent}{0pt}
\setlength{\topskip}{0pt}
\begin{document}
TEXT
  if [ "$figure" = 1 ]; then
    # The data points in a picture of the figure's own box laid over it.
    over=''
    [ -z "$points$replies" ] ||
      over="\\hspace*{-$width\\unitlength}\\begin{picture}($width,$height)($x0,$y0){\\color{red}\\input{./points.tex}}\\end{picture}"
    echo "\\hspace*{$margin\\unitlength}\\raisebox{-$margin\\unitlength}[$height\\unitlength][0pt]{\\input{./figure.tex}$over}%"
  else
    echo "\\begin{picture}($width,$height)($x0,$y0)"
    echo '\input{./picture.tex}%'
    [ -z "$points$replies" ] || echo '{\color{red}\input{./points.tex}}%'
    echo '\end{picture}'
  fi
  echo '\end{document}'
} >"$work/preview.tex"

# LaTeX with no shell escape, reading and writing only inside the folder,
# for at most the time allowed; the home and the per-user trees are the
# folder too, so that no name (kpathsea reads ~ as $HOME) reaches a file of
# the user's.
status=0
in_child sh -c 'cd -- "$1" || exit 2; shift; exec "$@"' "$me" "$work" \
  env HOME="$work" TEXMFHOME="$work" TEXMFVAR="$work" TEXMFCONFIG="$work" \
  TEXMFCACHE="$work" shell_escape=f openin_any=p openout_any=p \
  timeout -k 5 "$limit" pdflatex -no-shell-escape -interaction=nonstopmode \
  -halt-on-error ./preview.tex </dev/null >/dev/null 2>&1 || status=$?
if [ "$status" = 124 ] || [ "$status" = 137 ]; then
  echo "$me: pdflatex did not finish within the $limit s allowed (--timeout)" >&2
  exit 1
elif [ "$status" != 0 ]; then
  echo "$me: pdflatex stopped on the picture:" >&2
  if [ -f "$work/preview.log" ]; then
    grep -A 3 '^!' "$work/preview.log" >&2 || tail -n 20 "$work/preview.log" >&2
  fi
  exit 1
elif [ ! -s "$work/preview.pdf" ]; then
  echo "$me: pdflatex made no PDF of the picture" >&2
  exit 1
fi
case $converter in
  pdftoppm)
    in_child pdftoppm -png -r "$dpi" -singlefile "$work/preview.pdf" "$work/preview" ||
      { echo "$me: pdftoppm failed" >&2; exit 1; }
    ;;
  gs)
    in_child gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r"$dpi" \
      -sOutputFile="$work/preview.png" "$work/preview.pdf" </dev/null >&2 ||
      { echo "$me: gs failed" >&2; exit 1; }
    ;;
esac

# The reason of a failed step: the end of its message.
reason() {
  local text
  text=$(head -n 1 "$work/write.err")
  echo "${text##*: }"
}
image=$work/preview.$format
if [ "$in_place" = 1 ]; then
  # Standard output and standard error are this script's own descriptors:
  # opened anew, they would start again at their beginning.
  case $target in
    /dev/stdout | /dev/fd/1 | /proc/self/fd/1) cat -- "$image" 2>"$work/write.err" ;;
    /dev/stderr | /dev/fd/2 | /proc/self/fd/2) cat -- "$image" 2>"$work/write.err" >&2 ;;
    *) cat -- "$image" 2>"$work/write.err" >"$target" ;;
  esac || cannot_write "$(reason)"
else
  if [ -e "$target" ]; then
    mode=$(stat -L -c %a -- "$target")
    mode=$(printf '%o' $((8#$mode & 8#777)))
  else
    mode=$(printf '%o' $((8#666 & ~8#$(umask))))
  fi
  name=${target##*/}
  temporary_prefix=$beside.$name.$$.
  temporary=$(mktemp -- "${temporary_prefix}XXXXXX" 2>"$work/write.err") ||
    cannot_write "$(reason)"
  { chmod -- "$mode" "$temporary" && cat -- "$image" >"$temporary" &&
    sync -- "$temporary" && mv -fT -- "$temporary" "$target"; } 2>"$work/write.err" ||
    { rm -f -- "$temporary"; cannot_write "$(reason)"; }
fi
written=1
[ "$format" = pdf ] || size+=", $dpi dpi"
echo "wrote $out ($size)"
