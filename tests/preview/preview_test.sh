#!/usr/bin/env bash
# Usage: preview_test.sh usage|latex PREVIEW ZARN SOURCE_DIR
# Runs the real zarn-preview in scratch directories. "usage": its options,
# errors and the programs it says are missing, byte for byte; "latex": the
# images it makes with pdflatex (status 77, skipped, where pdflatex or
# pdftoppm is missing).
set -euo pipefail
mode=$1
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
preview=$(absolute "$2") zarn=$(absolute "$3") source=$(cd "$4" && pwd)

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zarn_preview_test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failed=0
ok() { echo "ok    $*"; }
bad() { echo "FAIL  $*"; failed=1; }

# Runs the preview in the scratch work directory with a private TMPDIR;
# sets out, err and status.
tmp=$scratch/tmp
work=$scratch/work
mkdir -p "$tmp" "$work"
run() {
  status=0
  (cd "$work" && TMPDIR=$tmp "$@" >"$scratch/out" 2>"$scratch/err") || status=$?
  out=$(cat "$scratch/out")
  err=$(cat "$scratch/err")
}
# expect NAME STATUS OUT ERR: the last run, whole.
expect() {
  if [ "$status" = "$2" ] && [ "$out" = "$3" ] && [ "$err" = "$4" ]; then
    ok "$1"
  else
    bad "$1: status $status, out [$out], err [$err]"
  fi
}
no_temporaries() {
  if [ -z "$(ls -A "$tmp")" ]; then ok "$1: no temporary file left"; else
    bad "$1: left in TMPDIR: $(ls -A "$tmp")"; fi
}

cp "$source/examples/damped.dat" "$work/"
(cd "$work" && "$zarn" <"$source/examples/replies.txt" >/dev/null)
picture=damped.tex

# A figure as zarn-fit writes it, with axes around the picture file.
figure_lines=(
  '\setlength{\unitlength}{1mm}%'
  '\begin{picture}(130,70)(-5,-35)%'
  '\put(0,-30){\line(1,0){120}}'
  '\put(0,-30){\vector(0,1){60}}'
  '\put(0,-32){\makebox(0,0)[t]{$0$}}'
  '\put(60,-32){\makebox(0,0)[t]{time\_s $\times 10^{3}$ {\small\,(s)} \textless{}a\^{}b\~{}\textbar{}}}'
  '\put(10,10){\circle{1.2}}'
  '\put(20,10){\circle{2}}'
  '\input{damped.tex}%'
  '\end{picture}%'
)
printf '%s\n' "${figure_lines[@]}" >"$work/fig-figure.tex"

if [ "$mode" = usage ]; then
  try="Try 'zarn-preview --help'."
  run "$preview" --help
  [ "$status" = 0 ] && [[ $out == "Usage: zarn-preview [options] PICTURE"* ]] &&
    [ -z "$err" ] && ok "--help" || bad "--help: status $status, err [$err]"
  # The version line, then the notice that zarn gives after its own.
  run "$zarn" --version
  notice=$(tail -n +2 <<<"$out")
  run "$preview" --version
  expect "--version" 0 "zarn-preview (zarn) $(sed -n 's/^project(zarn VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
$notice" ""
  while IFS='|' read -r args message; do
    # shellcheck disable=SC2086
    run "$preview" $args
    expect "usage: $args" 2 "" "zarn-preview: $message
$try"
  done <<'CASES'
|no picture file named
--bogus damped.tex|unknown option --bogus
a.tex b.tex|one picture file at a time: a.tex and b.tex
-o|-o needs a value
-o x.jpg damped.tex|-o x.jpg: the name must end in .png or .pdf
--unitlength 1em damped.tex|--unitlength 1em: not a length: give a positive number and a unit (pt, mm, cm, in, bp, pc, dd, cc or sp), such as 1mm
--dpi 0 damped.tex|--dpi 0: not a whole number from 1 to 99999
--mult 10|--mult takes two values: --mult X Y
--mult 10 25 damped.tex|--mult needs --points or --replies
--shift=3 damped.tex|--shift needs --points or --replies
--timeout 0 damped.tex|--timeout 0: not a whole number of seconds from 1 to 99999
--timeout=1.5 damped.tex|--timeout 1.5: not a whole number of seconds from 1 to 99999
--unitlength 2mm fig-figure.tex|--unitlength: fig-figure.tex is a figure, which sets its own \unitlength
CASES

  # -o that names a directory, given or by default: refused, nothing
  # written inside it.
  mkdir "$work/dir.png" "$work/damped.png"
  run "$preview" -o dir.png damped.tex
  expect "-o a directory" 2 "" "zarn-preview: cannot write dir.png: Is a directory"
  run "$preview" damped.tex
  expect "the default name a directory" 2 "" "zarn-preview: cannot write damped.png: Is a directory"
  inside=$(ls -A "$work/dir.png")$(ls -A "$work/damped.png")
  [ -z "$inside" ] && ok "nothing written in a directory" || bad "written in a directory: $inside"
  rm -rf "$work/dir.png" "$work/damped.png"

  # A figure's text: zarn-check holds it to what zarn-fit writes (its own
  # tests hold each form) and the preview stops with its message, status 2,
  # typesetting nothing. The reproducers: ^^ that rebuilds \jobname and
  # \input{~/secret.txt}, and a unit length that ran as TeX beside a
  # picture named "-9 decay.tex". Line N of the figure above replaced by
  # TEXT ("-" drops the line, "+" adds it at the end).
  echo 'the secret' >"$scratch/secret.txt"
  printf '\\put(0,0){\\circle*{100}}\n' >"$work/-9 decay.tex"
  not_zarns="zarn-check: bad-figure.tex:%s: not a figure of zarn-fit's: %s"
  while IFS='|' read -r n text message; do
    lines=("${figure_lines[@]}")
    case $n in
      -*) unset "lines[${n#-}-1]" ;;
      +) lines+=("$text") ;;
      *) lines[n - 1]=$text ;;
    esac
    printf '%s\n' "${lines[@]}" | sed 's/<CR>/\r/; s/<CSI>/\x9b/' >"$work/bad-figure.tex"
    run env HOME="$scratch" "$preview" bad-figure.tex
    # shellcheck disable=SC2059
    expect "figure: $text" 2 "" "$(printf "$not_zarns" "${message%%:*}" "${message#*:}")"
    [ ! -e "$work/bad-figure.png" ] && [[ $out$err != *"the secret"* ]] &&
      ok "figure: nothing typeset" || bad "figure: $text: typeset"
  done <<'CASES'
6|\put(0,0){\makebox(0,0)[t]{\^^6aobname}}|6:^^, which TeX reads as another character
6|\put(0,0){\makebox(0,0)[t]{\^^69nput{~/secret.txt}}}|6:^^, which TeX reads as another character
1|\setlength{\unitlength}{1mm \message INJECTED 130 70 -5 -35 -9 decay.tex}%|1:the unit length '1mm \message INJECTED 130 70 -5 -35 -9 decay.tex': not a length: give a positive number and a unit, such as 1mm
9|\input{~/secret.tex}%|9:'~/secret.tex' is not a plain file name ending in .tex (letters, digits and ._+-/, its last part not starting with . or -)
9|\input{/etc/passwd}%|9:'/etc/passwd' is not a plain file name ending in .tex (letters, digits and ._+-/, its last part not starting with . or -)
3|\immediate\write18{touch pwned}|3:not a picture command of zarn's figures
3|\put(0,0){\makebox(0,0)[t]{\input{secret}}}|3:\input in a text
3|\put(0,0){\makebox(0,0)[t]{a<CR>\input{x}}}|3:a control character (U+000D)
9|\input{damped<CSI>31m.tex}%|9:a byte that is not UTF-8
-9||9:the picture inputs no picture file
+|\input{x.tex}%|11:text after \end{picture}
CASES
  no_temporaries "refused figures"

  # A picture or a figure that is not a regular file is refused before
  # anything reads it: a FIFO (which would hold the run) or a link to a
  # device (which would feed it without end), named or beside a figure.
  mkdir "$work/odd"
  cp "$work/fig-figure.tex" "$work/odd/"
  mkfifo "$work/odd/damped.tex"
  run "$preview" odd/fig-figure.tex
  expect "a figure's picture a FIFO" 2 "" "zarn-preview: odd/damped.tex: not a regular file"
  run "$preview" -o x.png odd/damped.tex
  expect "a picture a FIFO" 2 "" "zarn-preview: odd/damped.tex: not a regular file"
  rm "$work/odd/damped.tex"
  ln -s /dev/zero "$work/odd/damped.tex"
  run "$preview" odd/fig-figure.tex
  expect "a figure's picture a link to /dev/zero" 2 "" "zarn-preview: odd/damped.tex: not a regular file"
  ln -s /dev/zero "$work/odd/zero-figure.tex"
  run "$preview" -o x.png odd/zero-figure.tex
  expect "a figure a link to /dev/zero" 2 "" "zarn-preview: odd/zero-figure.tex: not a regular file"
  rm -r "$work/odd"
  no_temporaries "not regular files"

  # The checks of a figure's pictures are bounded as LaTeX is: within the
  # time allowed, and their copies within 64 MiB together. A stand-in runs
  # the real zarn-check and then, as ZARN_TEST_CHECK says, takes 1.2 s or
  # makes its copy a sparse file of 40 MiB.
  cat >"$scratch/bounded-check" <<STUB
#!/bin/sh
status=0
"$(dirname "$preview")/zarn-check" "\$@" || status=\$?
copy=
while [ \$# -gt 0 ]; do
  [ "\$1" != --put-picture ] || copy=\$2
  shift
done
case \${ZARN_TEST_CHECK:-} in
  slow) sleep 1.2 ;;
  grow) [ -z "\$copy" ] || truncate -s 40M "\$copy" ;;
esac
exit \$status
STUB
  chmod +x "$scratch/bounded-check"
  lines=("${figure_lines[@]}")
  lines[8]='\input{damped.tex}%'$'\n''\input{damped.tex}%'$'\n''\input{damped.tex}%'
  printf '%s\n' "${lines[@]}" >"$work/three-figure.tex"
  run env ZARN_CHECK="$scratch/bounded-check" ZARN_TEST_CHECK=slow "$preview" --timeout 1 three-figure.tex
  expect "checks beyond the time allowed" 1 "" "zarn-preview: the checks of the 3 pictures did not finish within the 1 s allowed (--timeout)"
  run env ZARN_CHECK="$scratch/bounded-check" ZARN_TEST_CHECK=grow "$preview" three-figure.tex
  expect "copies beyond 64 MiB" 2 "" "zarn-preview: three-figure.tex: its pictures hold more than 64 MiB together, more than LaTeX typesets"
  no_temporaries "bounded checks"

  # A figure of several pictures (zarn-fit's of several curves) takes no
  # data points: they are placed for one picture.
  lines=("${figure_lines[@]}")
  lines[2]='\input{damped.tex}%'
  printf '%s\n' "${lines[@]}" >"$work/two-figure.tex"
  run "$preview" --points damped.dat two-figure.tex
  expect "figure of two pictures with --points" 2 "" "zarn-preview: two-figure.tex inputs 2 pictures: --points and --replies place the points of one"

  # What zarn-check refuses, with its own message.
  printf 'not a picture\n' >"$work/other.tex"
  run "$preview" other.tex
  expect "not zarn's" 2 "" "zarn-check: other.tex:1: not a picture file of zarn's: the first line is not the heading of zarn's segment table"
  run "$preview" --points none.dat damped.tex
  expect "no point file" 2 "" "zarn-check: none.dat: No such file or directory"
  no_temporaries "refused inputs"

  # A stand-in pdflatex before the real programs: it notes how it was run
  # and then, as ZARN_TEST_LATEX says, makes a PDF of one line, makes none,
  # or hangs (noting its process id first).
  fake=$scratch/fake
  mkdir "$fake"
  cat >"$fake/pdflatex" <<STUB
#!/bin/sh
echo "\$* | openin_any=\$openin_any openout_any=\$openout_any shell_escape=\$shell_escape" >"$scratch/latex_run"
for tree in HOME TEXMFHOME TEXMFVAR TEXMFCONFIG TEXMFCACHE; do
  eval "[ \"\\\$\$tree\" = \"\$PWD\" ]" || echo "\$tree is not the folder" >>"$scratch/latex_run"
done
case \${ZARN_TEST_LATEX:-} in
  none) exit 0 ;;
  hang) echo \$\$ >"$scratch/latex_pid"; exec sleep 60 ;;
esac
echo '%PDF stand-in' >preview.pdf
STUB
  chmod +x "$fake/pdflatex"
  stub="%PDF stand-in"
  # Runs the preview of damped.tex as a PDF OUT with the stand-in.
  fake_run() { run env PATH="$fake:$PATH" "$@" "$preview" --plain --unitlength 0.25mm -o "$out_name" damped.tex; }
  wrote() { echo "wrote $1 (128 x 66 units at \\unitlength 0.25mm)"; }
  # expect_file NAME PATH TYPE MODE: PATH holds the stand-in's PDF, is of
  # TYPE (f, p, c for find's -type) and, for a regular file, of MODE.
  expect_file() {
    local got
    got=$(find "$2" -maxdepth 0 -printf '%y %m')
    if [ "$(cat "$2" 2>/dev/null || true)" = "$stub" ] || [ "$3" != f ]; then
      [ "$got" = "$3${4:+ $4}" ] || [ "$3" != f ] && [ "${got%% *}" = "$3" ] &&
        ok "$1: $got" && return
    fi
    bad "$1: $got, holding [$(cat "$2" 2>/dev/null || true)]"
  }

  out_name=x.pdf
  fake_run
  expect "LaTeX's run" 0 "$(wrote x.pdf)" ""
  [ "$(cat "$scratch/latex_run")" = "-no-shell-escape -interaction=nonstopmode -halt-on-error ./preview.tex | openin_any=p openout_any=p shell_escape=f" ] &&
    ok "pdflatex without shell escape, reading and writing only beside" ||
    bad "pdflatex was run as: $(cat "$scratch/latex_run")"

  # -o as every tool writes a file: a new file gets 0666 less the umask; an
  # old one keeps its mode less setuid and setgid; a link is followed, a
  # dangling one creates its target; a FIFO, a device or a link to standard
  # output is written in place.
  rm -f "$work/x.pdf"
  (umask 027 && fake_run)
  expect "-o a new file" 0 "$(wrote x.pdf)" ""
  expect_file "the new file" "$work/x.pdf" f 640
  printf 'old and longer than the new\n' >"$work/x.pdf"
  chmod 6751 "$work/x.pdf"
  fake_run
  expect "-o an old file" 0 "$(wrote x.pdf)" ""
  expect_file "the old file, replaced" "$work/x.pdf" f 751
  ln -s made.pdf "$work/dangling.pdf"
  ln -s x.pdf "$work/link.pdf"
  for out_name in dangling.pdf link.pdf; do
    fake_run
    expect "-o $out_name" 0 "$(wrote $out_name)" ""
    [ -L "$work/$out_name" ] && ok "$out_name is still a link" || bad "$out_name replaced"
  done
  expect_file "the dangling link's target" "$work/made.pdf" f 644
  mkfifo "$work/fifo.pdf"
  cat "$work/fifo.pdf" >"$scratch/from_fifo" &
  out_name=fifo.pdf
  fake_run
  wait $!
  expect "-o a FIFO" 0 "$(wrote fifo.pdf)" ""
  [ "$(cat "$scratch/from_fifo")" = "$stub" ] && [ -p "$work/fifo.pdf" ] &&
    ok "the FIFO read what was written" || bad "the FIFO gave [$(cat "$scratch/from_fifo")]"
  ln -s /dev/stdout "$work/stdout.pdf"
  out_name=stdout.pdf
  fake_run
  expect "-o a link to standard output" 0 "$stub
$(wrote stdout.pdf)" ""
  if [ "$(id -u)" = 0 ]; then
    mknod "$work/fakenull.pdf" c 1 3
    out_name=fakenull.pdf
    fake_run
    expect "-o a device" 0 "$(wrote fakenull.pdf)" ""
    expect_file "the device is still one" "$work/fakenull.pdf" c
    rm "$work/fakenull.pdf"
  fi
  out_name=nodir/x.pdf
  fake_run
  expect "-o in no folder" 2 "" "zarn-preview: cannot write nodir/x.pdf: No such file or directory"
  # A file the user could not open for writing, as a user other than root.
  printf 'kept\n' >"$work/ro.pdf"
  chmod 444 "$work/ro.pdf"
  out_name=ro.pdf
  if [ "$(id -u)" = 0 ]; then
    # The user runs copies of zarn-preview and zarn-check in a folder of the
    # scratch directory, which it can enter, as it may not the checkout's
    # (a home of mode 700).
    public=$scratch/public
    mkdir "$public"
    cp "$preview" "$(dirname "$preview")/zarn-check" "$public/"
    chmod 755 "$scratch" "$public"
    chmod 777 "$work" "$tmp"
    preview=$public/zarn-preview fake_run setpriv --reuid=65534 --regid=65534 --clear-groups
  else
    fake_run
  fi
  expect "-o a read-only file" 2 "" "zarn-preview: cannot write ro.pdf: Permission denied"
  [ "$(cat "$work/ro.pdf")" = kept ] && ok "the read-only file kept" || bad "ro.pdf replaced"
  rm -f "$work/ro.pdf" "$work"/*.pdf
  temporaries=$(cd "$work" && ls -A | grep '^\.' || true)
  [ -z "$temporaries" ] && ok "-o: no temporary file left beside" || bad "-o left $temporaries"
  no_temporaries "-o"

  # zarn-check's warnings counted by kind, then the first three of them.
  sed 's/^\\put(........,/\\put(********,/' "$work/$picture" >"$work/many.tex"
  out_name=many.pdf
  run env PATH="$fake:$PATH" "$preview" --plain -o many.pdf many.tex
  expect "warnings by kind" 0 "wrote many.pdf (124 x 62 units at \\unitlength 1mm)" \
    "zarn-preview: zarn-check warned 15 times, by kind:
      3  plain LaTeX draws it with too few dots (gaps may show)
     12  LaTeX stops with \"Missing number, treated as zero\"
zarn-preview: the first three:
$(cd "$work" && "$(dirname "$preview")/zarn-check" --unitlength 1mm many.tex | grep -m 3 ': warning: ')"
  run env PATH="$fake:$PATH" "$preview" --plain -o many.pdf damped.tex
  [[ $err == "zarn-preview: zarn-check warned 3 times, by kind:
      3  plain LaTeX draws it with too few dots (gaps may show)
damped.tex:16: warning: "* ]] && [ "$(echo "$err" | wc -l)" = 5 ] &&
    ok "three warnings: all of them" || bad "three warnings: [$err]"

  # LaTeX that makes no PDF, and LaTeX that hangs, stopped by the time
  # limit: status 1.
  out_name=x.pdf
  fake_run ZARN_TEST_LATEX=none
  expect "no PDF made" 1 "" "zarn-preview: pdflatex made no PDF of the picture"
  start=$SECONDS
  run env PATH="$fake:$PATH" ZARN_TEST_LATEX=hang "$preview" --plain --unitlength 0.25mm --timeout 1 -o x.pdf damped.tex
  expect "LaTeX that hangs" 1 "" "zarn-preview: pdflatex did not finish within the 1 s allowed (--timeout)"
  [ $((SECONDS - start)) -le 10 ] && ok "stopped in $((SECONDS - start)) s" ||
    bad "the time limit took $((SECONDS - start)) s"
  no_temporaries "time limit"

  # A signal while LaTeX runs ends LaTeX and the preview by that signal,
  # which says so, with no temporary folder left: whether the preview was
  # started keeping the signals (job control), in the background of a
  # script (INT ignored) with TERM and HUP ignored too, or with all three
  # blocked; and where timeout ends at once on TERM and leaves LaTeX in its
  # process group, as it does when the signal reaches it just after its
  # fork.
  lost=$scratch/lost
  mkdir "$lost"
  cat >"$lost/timeout" <<'STUB'
#!/bin/sh
shift 3
exec setsid sh -c 'trap "exit 143" TERM; "$@" & wait $!' sh "$@"
STUB
  chmod +x "$lost/timeout"
  for start in kept ignored blocked lost; do
    path=$fake:$PATH how=()
    case $start in
      ignored) how=(--ignore-signal=HUP,INT,TERM) ;;
      blocked) how=(--block-signal=HUP,INT,TERM) ;;
      lost) path=$lost:$path ;;
    esac
    for signal in INT TERM HUP; do
      rm -f "$scratch/latex_pid"
      [ "$start" = ignored ] || set -m  # job control keeps INT
      (cd "$work" && exec env "${how[@]}" TMPDIR="$tmp" PATH="$path" \
        ZARN_TEST_LATEX=hang "$preview" --plain --unitlength 0.25mm -o x.pdf \
        damped.tex >/dev/null 2>"$scratch/signal_err") &
      pid=$!
      set +m
      # Until LaTeX runs, or the preview ended without it (a fault the
      # lines below report), however long a loaded machine takes.
      until [ -s "$scratch/latex_pid" ] || [ -z "$(jobs -rp)" ]; do sleep 0.05; done
      kill -s "$signal" "$pid" 2>/dev/null || true
      status=0
      wait "$pid" || status=$?
      latex=$(cat "$scratch/latex_pid" 2>/dev/null || echo none)
      said=$(cat "$scratch/signal_err")
      [ "$status" = $((128 + $(kill -l "$signal"))) ] && ! kill -0 "$latex" 2>/dev/null &&
        [ "$said" = "zarn-preview: stopped by SIG$signal; x.pdf is not written" ] &&
        ok "$start $signal: ended by it, and LaTeX with it; said so" ||
        bad "$start $signal: status $status, LaTeX $(kill -0 "$latex" 2>/dev/null && echo still runs), said [$said]"
      kill "$latex" 2>/dev/null || true
      no_temporaries "$start $signal"
    done
  done

  # Programs that are missing: a PATH with only what the script needs.
  bin=$scratch/bin
  mkdir "$bin"
  for p in bash dirname mktemp rm grep sed cp cat tail head sh env timeout; do
    ln -s "$(command -v "$p")" "$bin/$p"
  done
  export ZARN_CHECK
  ZARN_CHECK=$(dirname "$preview")/zarn-check
  run env PATH="$bin" "$preview" damped.tex
  expect "no pdflatex" 2 "" "zarn-preview: pdflatex is not installed (Debian: apt-get install texlive-latex-base)"
  printf '#!/bin/sh\nexit 1\n' >"$bin/pdflatex"
  printf '#!/bin/sh\necho\n' >"$bin/kpsewhich"  # finds nothing
  chmod +x "$bin/pdflatex" "$bin/kpsewhich"
  run env PATH="$bin" "$preview" damped.tex
  expect "no pict2e" 2 "" "zarn-preview: pict2e is not installed (Debian: apt-get install texlive-pictures); --plain typesets without it"
  run env PATH="$bin" "$preview" --plain damped.tex
  expect "no converter" 2 "" "zarn-preview: neither pdftoppm (Debian: poppler-utils) nor gs (ghostscript) is installed: a PNG needs one of them; -o NAME.pdf needs neither"
  run env PATH="$bin" "$preview" --plain -o x.pdf damped.tex
  [ "$status" = 1 ] && [[ $err == *"zarn-preview: pdflatex stopped on the picture:" ]] &&
    ok "a PDF needs no converter (the stand-in pdflatex fails)" ||
    bad "a PDF without a converter: status $status, err [$err]"
  unset ZARN_CHECK
  cp "$preview" "$bin/zarn-preview"  # with no zarn-check beside it
  run env PATH="$bin" "$bin/zarn-preview" damped.tex
  expect "no zarn-check" 2 "" "zarn-preview: zarn-check is not installed: it belongs beside zarn-preview or on the PATH"
  no_temporaries "missing programs"
  exit "$failed"
fi

for p in pdflatex pdftoppm kpsewhich python3; do
  if ! command -v "$p" >/dev/null; then
    echo "$p not found: skipping the previews (install texlive-latex-base, texlive-pictures, poppler-utils)"
    exit 77
  fi
done

# The PNG's width and height from its header.
png_size() {
  python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]) if d[:8]==b"\x89PNG\r\n\x1a\n" else "not a PNG")' "$1"
}
# Pixels of a PDF's page that are red, at 20 dpi or the dpi given.
red_pixels() {
  pdftoppm -r "${2:-20}" -singlefile "$1" "$scratch/page" >/dev/null
  python3 - "$scratch/page.ppm" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
# P6, width, height, maxval, then RGB bytes.
fields, at = [], 2
while len(fields) < 3:
    while data[at:at + 1].isspace():
        at += 1
    start = at
    while not data[at:at + 1].isspace():
        at += 1
    fields.append(int(data[start:at]))
pixels = data[at + 1:]
print(sum(1 for i in range(0, len(pixels), 3)
          if pixels[i] > 180 and pixels[i + 1] < 120 and pixels[i + 2] < 120))
PY
}

run "$preview" "$picture"
expect "PNG of the example" 0 "wrote damped.png (128 x 66 units at \\unitlength 1mm, 150 dpi)" ""
# 128mm x 66mm at 150 dpi: 755.9 x 389.8 pixels.
size=$(png_size "$work/damped.png")
case $size in
  "755 389" | "755 390" | "756 389" | "756 390") ok "PNG of 128mm x 66mm at 150 dpi: $size" ;;
  *) bad "PNG size: $size" ;;
esac
no_temporaries "PNG"

run "$preview" --points damped.dat --dpi 72 -o with.pdf "$picture"
expect "PDF with the data points" 0 "wrote with.pdf (128 x 66 units at \\unitlength 1mm)" ""
run "$preview" -o without.pdf "$picture"
with=$(red_pixels "$work/with.pdf") without=$(red_pixels "$work/without.pdf")
[ "$with" -gt 0 ] && [ "$without" = 0 ] && ok "data points in red: $with red pixels, none without" ||
  bad "red pixels: $with with the points, $without without"

run "$preview" --plain --unitlength 0.25mm -o plain.png "$picture"
[ "$status" = 0 ] && [ "$out" = "wrote plain.png (128 x 66 units at \\unitlength 0.25mm, 150 dpi)" ] &&
  [ -z "$err" ] && [ "$(png_size "$work/plain.png")" != "not a PNG" ] &&
  ok "plain LaTeX at 0.25mm" || bad "plain: status $status, out [$out], err [$err]"

run "$preview" --plain "$picture"
[ "$status" = 0 ] && [[ $err == *"damped.tex:16: warning: plain LaTeX draws it with too few dots"* ]] &&
  ok "plain LaTeX at 1mm: zarn-check's warnings on standard error" ||
  bad "plain warnings: status $status, err [$err]"

# The data points of a replies file: placed as the replies say, the same
# image as with the point file and that placement given.
cp "$source/examples/replies.txt" "$work/replies.txt"
run "$preview" --replies replies.txt -o replies.png "$picture"
expect "--replies" 0 "wrote replies.png (128 x 66 units at \\unitlength 1mm, 150 dpi)" ""
run "$preview" --points damped.dat --mult 10 25 --angle 0 --shift 0 -o given.png "$picture"
run "$preview" -o bare.png "$picture"
cmp -s "$work/replies.png" "$work/given.png" && ! cmp -s "$work/replies.png" "$work/bare.png" &&
  ok "--replies draws the points as --points with their placement" ||
  bad "--replies: not the image of --points with the replies' placement"

# With pict2e, zarn-check judges the picture as pict2e draws it, at the
# unit length typeset: at 1mm nothing (the example's run above), at 50mm
# what stops LaTeX with pict2e too.
run "$preview" --unitlength 50mm -o big.pdf "$picture"
[ "$status" = 1 ] && [[ $err == "zarn-preview: zarn-check warned 3 times, by kind:
      2  LaTeX stops with \"Dimension too large\"
      1  LaTeX stops with \"Dimension too large\" on the box
$picture:26: warning: "*"zarn-preview: pdflatex stopped on the picture:"* ]] &&
  ok "pict2e's limits at 50mm" || bad "pict2e at 50mm: status $status, err [$err]"

# A picture that LaTeX stops on: TeX's error lines, status 1.
sed 's/^\\qbezier(     0.0,     0.0 )/\\qbezier(999999.0,     0.0 )/' "$work/$picture" >"$work/far.tex"
run "$preview" -o far.png far.tex
[ "$status" = 1 ] && [[ $err == *"zarn-preview: pdflatex stopped on the picture:"*"! Dimension too large."* ]] &&
  [ ! -e "$work/far.png" ] && ok "LaTeX stops: its error, no image" ||
  bad "LaTeX stops: status $status, err [$err]"
no_temporaries "LaTeX stops"

# Files on TEXINPUTS named as the ones the preview makes are not read in
# their place: the same image as without them.
mkdir "$scratch/decoy"
for f in preview picture picture-1 points figure; do
  printf '\\put(0,0){\\circle*{100}}\n' >"$scratch/decoy/$f.tex"
done
run "$preview" --points damped.dat -o ref.png "$picture"
run env TEXINPUTS="$scratch/decoy:" "$preview" --points damped.dat -o decoy.png "$picture"
expect "TEXINPUTS with decoys" 0 "wrote decoy.png (128 x 66 units at \\unitlength 1mm, 150 dpi)" ""
cmp -s "$work/decoy.png" "$work/ref.png" && ok "the decoys were not typeset" ||
  bad "TEXINPUTS changed the image"

# A figure as it stands: its own box with the margin, at its own unit
# length; with the data points drawn in it.
run "$preview" fig-figure.tex
expect "figure" 0 "wrote fig-figure.png (the figure, 130 x 70 units at \\unitlength 1mm, 150 dpi)" ""
# 134mm x 74mm at 150 dpi: 791.3 x 437.0 pixels.
size=$(png_size "$work/fig-figure.png")
case $size in
  "791 437" | "792 437" | "791 438" | "792 438") ok "figure PNG of 134mm x 74mm: $size" ;;
  *) bad "figure PNG size: $size" ;;
esac
run "$preview" -o fig.pdf fig-figure.tex
run "$preview" --points damped.dat -o fig-points.pdf fig-figure.tex
expect "figure with the data points" 0 "wrote fig-points.pdf (the figure, 130 x 70 units at \\unitlength 1mm)" ""
with=$(red_pixels "$work/fig-points.pdf") without=$(red_pixels "$work/fig.pdf")
[ "$with" -gt 0 ] && [ "$without" = 0 ] && ok "figure: data points in red: $with red pixels" ||
  bad "figure red pixels: $with with the points, $without without"
mkdir "$work/sub"
cp "$work/fig-figure.tex" "$work/damped.tex" "$work/sub/"
run "$preview" -o sub.pdf sub/fig-figure.tex
expect "a figure in another folder inputs the picture beside it" 0 \
  "wrote sub.pdf (the figure, 130 x 70 units at \\unitlength 1mm)" ""
lines=("${figure_lines[@]}")
lines[2]='\input{damped.tex}%'
printf '%s\n' "${lines[@]}" >"$work/two-figure.tex"
run "$preview" -o two.pdf two-figure.tex
expect "a figure of two pictures" 0 "wrote two.pdf (the figure, 130 x 70 units at \\unitlength 1mm)" ""
# The picture is read beside the figure, whatever folder its \input names
# (the document's, as zarn-fit -o out/NAME writes it): not the decoy in
# out/, not the file of the same name in TEXINPUTS.
mkdir "$work/out"
printf '\\put(0,0){\\circle*{100}}\n' >"$work/out/damped.tex"
sed 's|^\\input{damped.tex}%$|\\input{out/damped.tex}%|' "$work/fig-figure.tex" >"$work/far-figure.tex"
run env TEXINPUTS="$scratch/decoy:" "$preview" -o far.png far-figure.tex
expect "a figure's \\input{out/damped.tex}" 0 \
  "wrote far.png (the figure, 130 x 70 units at \\unitlength 1mm, 150 dpi)" ""
cmp -s "$work/far.png" "$work/fig-figure.png" &&
  ok "the picture beside the figure typeset, not out/ nor TEXINPUTS's" ||
  bad "far.png is not the image of the picture beside the figure"
# A picture that is TeX but for the moment zarn-check reads it is not
# typeset: LaTeX reads zarn-check's copy of the text it checked. A stand-in
# puts the picture in place of the TeX, runs the real zarn-check and writes
# the TeX back, as a file that changes under the preview would.
evil='\message{INJECTED}\input{/etc/passwd}'
cat >"$scratch/tampering-check" <<STUB
#!/bin/sh
for last; do :; done
case \$last in *-figure.tex) ;; *) cp "$work/damped.tex" "\$last" ;; esac
status=0
"$(dirname "$preview")/zarn-check" "\$@" || status=\$?
case \$last in *-figure.tex) ;; *) printf '%s\\n' '$evil' >"\$last" ;; esac
exit \$status
STUB
chmod +x "$scratch/tampering-check"
mkdir "$work/race"
cp "$work/fig-figure.tex" "$work/race/"
printf '%s\n' "$evil" >"$work/race/damped.tex"
run env ZARN_CHECK="$scratch/tampering-check" "$preview" -o race.png race/fig-figure.tex
expect "a picture that is TeX but while it is checked" 0 \
  "wrote race.png (the figure, 130 x 70 units at \\unitlength 1mm, 150 dpi)" ""
grep -q INJECTED "$work/race/damped.tex" && cmp -s "$work/race.png" "$work/fig-figure.png" &&
  ok "the picture as checked typeset, not the TeX of the file before or after" ||
  bad "TeX that the picture file held before or after its check reached LaTeX"
# LaTeX runs with the scratch folder as its home: a secret in the user's
# home is never read, whatever a text says of ~.
echo 'the secret' >"$scratch/secret.txt"
sed 's|^\\put(0,-32){\\makebox(0,0)\[t\]{\$0\$}}$|\\put(0,-32){\\makebox(0,0)[t]{~/secret.txt ~}}|' \
  "$work/fig-figure.tex" >"$work/home-figure.tex"
run env HOME="$scratch" "$preview" -o home.pdf home-figure.tex
text=$(pdftotext "$work/home.pdf" - 2>/dev/null || true)
expect "a text of ~ typeset" 0 "wrote home.pdf (the figure, 130 x 70 units at \\unitlength 1mm)" ""
[[ $text == *"/secret.txt"* ]] && [[ $text$out$err != *"the secret"* ]] &&
  ok "~/secret.txt typeset as it reads, the file not read" ||
  bad "the home's secret: [$text]"
run "$preview" --plain -o fig-plain.pdf fig-figure.tex
[ "$status" = 0 ] && [[ $err == "zarn-preview: zarn-check warned 3 times"* ]] &&
  ok "plain figure, checked at its \\unitlength" || bad "plain figure: status $status, err [$err]"
# The figure and the replies that zarn-fit writes, as its summary says to
# preview them (at 0.25mm the points' circles of 1.6 units are 0.4mm wide:
# red pixels at 150 dpi).
fit=$(dirname "$preview")/zarn-fit
if [ -x "$fit" ]; then
  cp "$source/examples/decay.csv" "$work/"
  (cd "$work" && "$fit" decay.csv >/dev/null && "$fit" -o out/decay decay.csv >/dev/null)
  for figure in decay-figure out/decay-figure; do
    replies=${figure%-figure}.replies
    run "$preview" --replies "$replies" -o "$figure.pdf" "$figure.tex"
    [ "$status" = 0 ] && [ -z "$err" ] &&
      [[ $out == "wrote $figure.pdf (the figure, "*" units at \\unitlength 0.25mm)" ]] &&
      [ "$(red_pixels "$work/$figure.pdf" 150)" -gt 0 ] &&
      ok "zarn-fit's figure $figure.tex with its data points" ||
      bad "zarn-fit's figure $figure.tex: status $status, out [$out], err [$err]"
  done
  # Curves in every style, coloured, with a legend: the macros of the
  # styles, the groups around each picture, the samples and the colour's
  # comment are zarn-fit's own; a macro line changed is not.
  awk 'NR == 1 { print "t,a,b,c,d,e"; next } NR == 2 { next }
       { printf "%s,%s,%s,%s,%s,%s\n", $1, $2, $2 * 0.5, $2 * 0.25, $2 * 0.1, -$2 }' \
    FS=, "$work/decay.csv" >"$work/five.csv"
  (cd "$work" && "$fit" -y 2,3,4,5,6 --color --legend-at sw -o five five.csv >/dev/null)
  run "$preview" -o five.pdf five-figure.tex
  [ "$status" = 0 ] && [ -z "$err" ] &&
    [ "$(grep -c '^\\begingroup\\zarn\|^\\begingroup\\thick' "$work/five-figure.tex")" -ge 8 ] &&
    ok "zarn-fit's figure of five styled curves" ||
    bad "five styled curves: status $status, out [$out], err [$err]"
  sed 's/^\\def\\zarndotted{.*/\\def\\zarndotted{\\input{\/etc\/passwd}}%/' \
    "$work/five-figure.tex" >"$work/bad-five-figure.tex"
  run "$preview" -o bad.pdf bad-five-figure.tex
  line=$(grep -n 'input{/etc' "$work/bad-five-figure.tex" | cut -d: -f1)
  expect "a macro of the styles changed" 2 "" "zarn-check: bad-five-figure.tex:$line: not a figure of zarn-fit's: not the macros of zarn-fit's line styles"
fi
no_temporaries "figures"
exit "$failed"
