#!/usr/bin/env bash
# Usage: package_test.sh CPACK BUILD_DIR SOURCE_DIR VERSION TOOL...
# Makes the Debian package of BUILD_DIR with CPACK in a scratch directory,
# checks its name, its control fields and the list of files it installs,
# unpacks it into a scratch root with dpkg-deb -x, runs every installed
# program's --version from there and renders every manual page with man -l.
set -euo pipefail
cpack_command=$1 build=$2 source=$3 version=$4
shift 4
tools=("$@")

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zarn_package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cpack_command" --config "$build/CPackConfig.cmake" -B "$scratch/out" \
  >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
deb=$scratch/out/zarn_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$scratch/out")"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zarn ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[[ "$(field Depends)" == *libc6* ]] ||
  fail "Depends, from the binaries, does not name libc6: $(field Depends)"
[ "$(field Recommends)" = "texlive-latex-base, texlive-pictures, poppler-utils" ] ||
  fail "Recommends: $(field Recommends)"

# Every file it installs, with its mode and owner, against the list expected
# of the tools built: nothing missing, nothing else.
expected=(usr/share/doc/zarn/README.md.gz usr/share/doc/zarn/changelog.gz
          usr/share/doc/zarn/copyright usr/share/lintian/overrides/zarn
          usr/share/bash-completion/completions/zarn-common)
for tool in "${tools[@]}"; do
  expected+=("usr/bin/$tool" "usr/share/man/man1/$tool.1.gz")
  [ ! -f "$source/completion/$tool" ] ||
    expected+=("usr/share/bash-completion/completions/$tool")
done
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $1, $2, $6 }' |
  sort -k3 >"$scratch/files"
for file in "${expected[@]}"; do
  case $file in
    usr/bin/*) echo "-rwxr-xr-x root/root $file" ;;
    *) echo "-rw-r--r-- root/root $file" ;;
  esac
done | sort -k3 >"$scratch/expected"
diff "$scratch/expected" "$scratch/files" >"$scratch/files.diff" ||
  fail "the package's files differ from those expected (< expected, > in it):
$(cat "$scratch/files.diff")"
echo "files: ${#expected[@]}, as expected"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
# sed reads to the end: head would leave zcat to a SIGPIPE, which pipefail
# counts as a failure.
zcat "$root/usr/share/doc/zarn/changelog.gz" | sed -n 1p | grep -q "^zarn ($version) " ||
  fail "the changelog's last entry is not version $version"
copyright=$root/usr/share/doc/zarn/copyright
[ "$(head -n 1 "$copyright")" = \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the copyright file is not in the machine-readable format"
# The copyright names the holder and the licence of LICENSE (MIT, which the
# machine-readable form calls Expat), its text the same word for word.
[ "$(sed -n 's/^Copyright: //p' "$copyright")" = \
  "$(sed -n '3s/^Copyright (c) //p' "$source/LICENSE")" ] ||
  fail "the copyright's holder is not LICENSE's: $(grep '^Copyright' "$copyright")"
licence=$(awk '/^License: Expat$/ { text = ""; inside = 1; next }
               inside && /^ / { line = substr($0, 2); text = text (line == "." ? "" : line) "\n"; next }
               { inside = 0 }
               END { printf "%s", text }' "$copyright")
[ "$(grep -c '^License: Expat$' "$copyright")" = 2 ] &&
  [ "$licence" = "$(tail -n +5 "$source/LICENSE")" ] ||
  fail "the copyright does not give LICENSE's licence as Expat, word for word"

# Each program from the scratch root: its version line, then the same
# notice as zarn's (the copyright, the licence and no warranty).
notice=$("$root/usr/bin/zarn" --version | tail -n +2)
[[ $notice == *"License MIT:"* ]] || fail "zarn --version names no licence: $notice"
for tool in "${tools[@]}"; do
  status=0
  out=$("$root/usr/bin/$tool" --version 2>"$scratch/err" </dev/null) || status=$?
  [ "$status" -eq 0 ] && [ ! -s "$scratch/err" ] &&
    [ "$out" = "$tool (zarn) $version"$'\n'"$notice" ] ||
    fail "$tool --version: status $status, \"$out\", \"$(cat "$scratch/err")\""
  echo "$(head -n 1 <<<"$out")"
done

# The installed zarn on the shipped example, from the scratch root.
work=$scratch/work
mkdir "$work"
cp "$source/examples/damped.dat" "$work/"
(cd "$work" && "$root/usr/bin/zarn" <"$source/examples/replies.txt" >console.txt 2>errors.txt) ||
  fail "the installed zarn failed on the example: $(cat "$work/errors.txt")"
[ -s "$work/damped.tex" ] && [ ! -s "$work/errors.txt" ] ||
  fail "the installed zarn wrote no picture file, or wrote to standard error"

for tool in "${tools[@]}"; do
  page=$root/usr/share/man/man1/$tool.1.gz
  MANWIDTH=80 man -l "$page" >"$scratch/page.txt" 2>"$scratch/man.txt" ||
    fail "man -l failed on $tool.1.gz: $(cat "$scratch/man.txt")"
  [ ! -s "$scratch/man.txt" ] || fail "man -l warns on $tool.1.gz: $(cat "$scratch/man.txt")"
  grep -q "^NAME" "$scratch/page.txt" && grep -q "^ *$tool " "$scratch/page.txt" ||
    fail "the rendered page $tool.1.gz has no NAME section naming $tool"
  echo "man -l $tool.1.gz: $(wc -l <"$scratch/page.txt") lines"
done
