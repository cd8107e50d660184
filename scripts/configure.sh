# Sourced by the scripts: configure_build, which configures a build directory
# with Ninja where it is installed and with CMake's default generator
# otherwise.

# configure_build DIR CMAKE_ARGUMENT...: configures DIR quietly. A directory
# configured before keeps its generator while that generator's tool is still
# installed; one whose tool is gone is configured anew.
configure_build() {
  local dir=$1 generator= tool=
  shift
  if [ -f "$dir/CMakeCache.txt" ]; then
    generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$dir/CMakeCache.txt")
    case $generator in
      Ninja) tool=ninja ;;
      'Unix Makefiles') tool=make ;;
    esac
    if [ -n "$tool" ] && ! command -v "$tool" >/dev/null 2>&1; then
      echo "== $dir was configured for $tool, which is not installed: configuring it anew"
      rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
      generator=
    fi
  fi
  local args=()
  if [ -z "$generator" ] && command -v ninja >/dev/null 2>&1; then
    args=(-G Ninja)
  fi
  cmake -S . -B "$dir" "${args[@]}" "$@" >/dev/null
}

# build_targets DIR TARGET...: configures DIR as configure_build does, builds
# the targets there quietly, and sets built_dir to DIR as an absolute path.
build_targets() {
  local dir=$1
  shift
  configure_build "$dir"
  cmake --build "$dir" --target "$@" >/dev/null
  built_dir=$(cd "$dir" && pwd)
}
