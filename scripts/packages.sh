# Sourced by the scripts: the Debian packages each command needs, and
# install_missing, which installs those that are missing.
#
# An entry "a|b" is met by either package; when neither is installed, the
# first is installed.

# To build zarn: a C++17 compiler, CMake, and Ninja (or make, which CMake's
# default generator drives).
build_packages=(g++ cmake 'ninja-build|make')

# To build and run every test: GoogleTest, python3 for the LaTeX check, LaTeX
# with pict2e, pdftoppm for the example picture, groff and man-db for the
# manual pages, dpkg-dev and file for the Debian package's dependencies
# (dpkg-shlibdeps), make and latexmk for the example Makefile and the
# README's latexmkrc.
test_packages=("${build_packages[@]}" libgtest-dev libgmock-dev python3
               texlive-latex-base texlive-pictures poppler-utils groff-base
               man-db dpkg-dev file make latexmk)

# What scripts/coverage.sh adds to the test packages: gcovr, which sums
# gcov's counts.
coverage_packages=(gcovr)

# What only CI adds: git, which lists the files whose formatting is checked,
# clang-format, clang with its sanitizer and fuzzer runtimes, lintian, which
# checks the Debian package, and the coverage run's packages.
ci_packages=(git clang-format clang libclang-rt-14-dev lintian
             "${coverage_packages[@]}")

# Succeeds when the Debian package $1 is installed.
package_installed() {
  [ "$(dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null)" = "ii " ]
}

# install_missing NAME ENTRY...: installs the packages of the entries that are
# missing, through apt-get when run as root; otherwise prints the apt-get
# command that would and exits 1. NAME names the caller in its messages.
# Without dpkg (not a Debian system) it checks nothing.
install_missing() {
  local name=$1 entry alternative found
  shift
  if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "$name: no dpkg here, so the packages are not checked" >&2
    return 0
  fi
  local missing=()
  for entry in "$@"; do
    found=
    for alternative in ${entry//|/ }; do
      if package_installed "$alternative"; then found=yes && break; fi
    done
    [ -n "$found" ] || missing+=("${entry%%|*}")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  local command="apt-get install --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null 2>&1; then
    echo "$name: missing packages: ${missing[*]}" >&2
    echo "Install them as root, then run this again:" >&2
    echo "  $command" >&2
    exit 1
  fi
  echo "== $name: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get -q update
  apt-get -q install -y --no-install-recommends "${missing[@]}"
}
