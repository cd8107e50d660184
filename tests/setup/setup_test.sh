#!/usr/bin/env bash
# Usage: setup_test.sh SOURCE_DIR
# Checks install_missing (scripts/packages.sh) against stand-ins for
# dpkg-query, id and apt-get, and configure_build (scripts/configure.sh) on a
# small project with and without ninja on the PATH.
set -uo pipefail
source=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zarn_setup.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Stand-ins: dpkg-query knows the packages listed in $scratch/installed, id
# says the uid in $scratch/uid, apt-get logs its arguments.
fake=$scratch/fake
mkdir "$fake"
cat >"$fake/dpkg-query" <<EOF
#!/bin/sh
grep -qx "\$3" "$scratch/installed" || exit 1
printf 'ii '
EOF
cat >"$fake/id" <<EOF
#!/bin/sh
cat "$scratch/uid"
EOF
cat >"$fake/apt-get" <<EOF
#!/bin/sh
echo "apt-get \$*" >>"$scratch/apt.log"
EOF
chmod +x "$fake"/*

# install UID INSTALLED... -- ENTRY...: runs install_missing; leaves its
# output in $out, its status in $status and apt-get's calls in $apt.
install() {
  local uid=$1
  shift
  echo "$uid" >"$scratch/uid"
  : >"$scratch/installed"
  while [ "$1" != -- ]; do echo "$1" >>"$scratch/installed"; shift; done
  shift
  rm -f "$scratch/apt.log"
  out=$(PATH=$fake:$PATH bash -c '. "$0/scripts/packages.sh"; install_missing demo "$@"' \
          "$source" "$@" 2>&1)
  status=$?
  apt=$(cat "$scratch/apt.log" 2>/dev/null)
}

# Not root: the one command, then stop.
install 1000 g++ make -- g++ cmake 'ninja-build|make' 'libgtest-dev|googletest'
expected='demo: missing packages: cmake libgtest-dev
Install them as root, then run this again:
  apt-get install --no-install-recommends cmake libgtest-dev'
[ "$status" -eq 1 ] || fail "not root: status $status, expected 1"
[ "$out" = "$expected" ] || fail "not root: printed
$out"
[ -z "$apt" ] || fail "not root: apt-get was called: $apt"

# Root: the first package of an entry that none meets is installed.
install 0 g++ -- g++ cmake 'ninja-build|make'
[ "$status" -eq 0 ] || fail "root: status $status: $out"
expected='apt-get -q update
apt-get -q install -y --no-install-recommends cmake ninja-build'
[ "$apt" = "$expected" ] || fail "root: apt-get calls
$apt"
[ "$out" = "== demo: installing cmake ninja-build" ] || fail "root: printed
$out"

# Nothing missing: silent, no apt-get, also when not root.
for uid in 0 1000; do
  install "$uid" g++ cmake ninja-build -- g++ cmake 'ninja-build|make'
  [ "$status" -eq 0 ] && [ -z "$out" ] && [ -z "$apt" ] ||
    fail "nothing missing, uid $uid: status $status, printed '$out', apt '$apt'"
done

# configure_build: Ninja when it is there, the default generator when not,
# and a directory keeps its generator while that generator's tool is there.
project=$scratch/project
mkdir "$project"
printf 'cmake_minimum_required(VERSION 3.16)\nproject(demo NONE)\n' \
  >"$project/CMakeLists.txt"
noninja=$scratch/noninja
mkdir "$noninja"
for tool in bash cmake make sed rm; do
  ln -s "$(command -v "$tool")" "$noninja/$tool"
done
# configure PATH DIR: configures DIR of the small project; sets $generator.
configure() {
  out=$(cd "$project" && PATH=$1 bash -c '. "$0/scripts/configure.sh"; configure_build "$1"' \
          "$source" "$2" 2>&1)
  status=$?
  generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$project/$2/CMakeCache.txt" 2>/dev/null)
}
if ! command -v ninja >/dev/null || ! command -v make >/dev/null; then
  echo "ninja or make is missing: configure_build is not checked"
else
  configure "$PATH" fresh
  [ "$status" -eq 0 ] && [ "$generator" = Ninja ] ||
    fail "fresh with ninja: status $status, generator '$generator': $out"
  configure "$noninja" fresh
  [ "$status" -eq 0 ] && [ "$generator" = "Unix Makefiles" ] ||
    fail "Ninja directory without ninja: status $status, generator '$generator': $out"
  [ "$out" = "== fresh was configured for ninja, which is not installed: configuring it anew" ] ||
    fail "Ninja directory without ninja: printed
$out"
  configure "$PATH" fresh
  [ "$status" -eq 0 ] && [ "$generator" = "Unix Makefiles" ] && [ -z "$out" ] ||
    fail "Makefiles directory with ninja: status $status, generator '$generator': $out"
fi

# example.sh builds every program that an install installs, so that
# "cmake --install build" follows it: each companion tool added with
# zarn_tool is among its targets.
targets=$(sed -n 's/^cmake --build .*--target //p' "$source/scripts/example.sh")
for tool in $(sed -n 's/^zarn_tool(\([^ ]*\) .*/\1/p' "$source"/src/*/CMakeLists.txt); do
  case " $targets " in
    *" $tool "*) ;;
    *) fail "scripts/example.sh does not build $tool, which cmake --install installs" ;;
  esac
done

[ "$failed" -eq 0 ] && echo "set-up scripts: all checks passed"
exit "$failed"
