#!/usr/bin/env bash
# Installs the Debian packages the build needs that are missing, then
# configures and builds Quorvane in ./build (a second call reuses the build).
# Usage: scripts/setup.sh [--packages-only | --programs] [extra packages...]
#   --packages-only  install the packages and stop (for the other build folders)
#   --programs       only what the two programs need: their packages, and
#                    quorvane and quorvane-cli built (a build folder made
#                    here has the tests and benchmarks switched off)
set -euo pipefail
cd "$(dirname "$0")/.."
: "${QUORVANE_SCRIPT:=scripts/setup.sh${*:+ $*}}"
export QUORVANE_SCRIPT
source scripts/as-root.sh

mode=all
case "${1:-}" in
  --packages-only) mode=packages; shift ;;
  --programs) mode=programs; shift ;;
esac

source scripts/packages.sh
packages=("${program_packages[@]}")
[ "$mode" = programs ] || packages+=("${test_packages[@]}")
packages+=("$@")

install_missing "${packages[@]}"
[ "$mode" = packages ] && exit 0

# The build's own progress, without the lines it prints for every target
# however up to date: a second call that has nothing to build prints nothing.
build() {
  cmake --build build -j2 "$@" | {
    grep --line-buffered -v -E '^\[ *[0-9]+%\] (Built target|Automatic MOC for target) |^Consolidate compiler generated dependencies' || true
  }
}

if [ "$mode" = programs ]; then
  # A build folder is made here without the tests and benchmarks; one made by
  # the full setup keeps its own settings (the build configures itself again
  # where the project's files have changed), and only the programs are built.
  if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUORVANE_BUILD_TESTS=OFF -DQUORVANE_BUILD_BENCH=OFF >/dev/null
  fi
  build --target quorvane quorvane-cli
  exit 0
fi

long=OFF
[ "${CI:-}" = "true" ] && long=ON
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUORVANE_BUILD_TESTS=ON -DQUORVANE_BUILD_BENCH=ON \
  -DQUORVANE_LONG_TESTS="$long" >/dev/null
build
