#!/usr/bin/env bash
# Builds the amount and core libraries with their tests, and the engine's
# stored sum in doubles with its test against the wider type computed in
# software, for arm64 (run under qemu-user) and for WebAssembly (run under
# node), and runs them: the same tests, the same bit patterns as on x86-64.
# Installs what it needs that is missing (g++-aarch64-linux-gnu, qemu-user,
# emscripten, nodejs, Boost's headers; with sudo when not root). Builds into
# build-cross/ (GoogleTest too, from Debian's sources in /usr/src/googletest,
# with each cross compiler).
#   bash scripts/cross-test.sh            both targets
#   bash scripts/cross-test.sh arm64      one of them (arm64 or wasm)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
targets=("${@:-arm64 wasm}")
read -r -a targets <<<"${targets[*]}"

: "${QUORVANE_SCRIPT:=scripts/cross-test.sh${*:+ $*}}"
export QUORVANE_SCRIPT
source scripts/as-root.sh
source scripts/packages.sh
install_missing "${cross_packages[@]}"

jobs=${QUORVANE_JOBS:-2}
# emscripten's tools use Debian's node modules (node-acorn), which a node from
# elsewhere does not look for by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# The libraries and their tests only: no desktop program, no quorvane-cli, no
# benchmarks (their libraries are not there for the cross targets). At -O1:
# the bit patterns are the arithmetic's, not the optimiser's, and the build
# (nearly all of this step's time) takes half as long as at -O3.
optimise=-DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG"
project_options=(-DCMAKE_BUILD_TYPE=Release "$optimise" -DQUORVANE_BUILD_GUI=OFF -DQUORVANE_BUILD_CLI=OFF
                 -DQUORVANE_BUILD_BENCH=OFF)
test_targets=(amount_tests core_tests store_tests)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

# Runs the commands given (each one string: a test program and its
# arguments) at the same time, the two cores busy instead of one; prints each
# one's output after it, and fails when any failed.
side_by_side() {
  local logs=() pids=() i failed=0 n=0 command
  for command in "$@"; do
    logs+=("$(mktemp)")
    bash -c "$command" >"${logs[$n]}" 2>&1 &
    pids+=($!)
    n=$((n + 1))
  done
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || failed=1
    cat "${logs[$i]}"
    rm -f "${logs[$i]}"
  done
  return "$failed"
}

# GoogleTest for one target, installed into <dir>/prefix.
build_gtest() {
  local dir=$1
  shift
  if [ ! -f "$dir/prefix/lib/libgtest.a" ]; then
    "$@" cmake -S /usr/src/googletest -B "$dir/gtest" -DCMAKE_BUILD_TYPE=Release "$optimise" -DBUILD_GMOCK=OFF \
      -DCMAKE_INSTALL_PREFIX="$dir/prefix" -Dgtest_disable_pthreads=$([ "$dir" = build-cross/wasm ] && echo ON || echo OFF) \
      "${gtest_options[@]}" >/dev/null
    cmake --build "$dir/gtest" -j"$jobs" >/dev/null
    cmake --install "$dir/gtest" >/dev/null
  fi
}

run_arm64() {
  local dir=build-cross/arm64
  gtest_options=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake")
  build_gtest "$dir"
  cmake -S . -B "$dir/project" "${project_options[@]}" "${launcher[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" -DQUORVANE_CROSS_PREFIX="$root/$dir/prefix" >/dev/null
  cmake --build "$dir/project" -j"$jobs" --target "${test_targets[@]}"
  # Each test program once (not once per case: every start under qemu costs),
  # the case with a locale of its own in a process of its own (under qemu a
  # locale loaded earlier in the process hides it).
  local run="qemu-aarch64 -L /usr/aarch64-linux-gnu"
  local own=TextTest.RefreshReadsTheRegionalSeparator
  side_by_side "$run $dir/project/tests/amount/amount_tests --gtest_brief=1 --gtest_filter=-$own" \
    "$run $dir/project/tests/core/core_tests --gtest_brief=1"
  $run "$dir/project/tests/amount/amount_tests" --gtest_brief=1 --gtest_filter="$own"
  $run "$dir/project/tests/engine/store_tests" --gtest_brief=1
}

run_wasm() {
  local dir=build-cross/wasm
  # Exceptions on (the amounts' errors are exceptions), and memory that grows.
  local flags="-fexceptions"
  gtest_options=(-DCMAKE_CXX_FLAGS="$flags")
  build_gtest "$dir" emcmake
  emcmake cmake -S . -B "$dir/project" "${project_options[@]}" "${launcher[@]}" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fexceptions -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1" \
    -DCMAKE_FIND_ROOT_PATH="$root/$dir/prefix" -DGTest_DIR="$root/$dir/prefix/lib/cmake/GTest" >/dev/null
  cmake --build "$dir/project" -j"$jobs" --target "${test_targets[@]}"
  # emscripten 3.1's loader would fetch() the .wasm where node has a fetch of
  # its own (node 18 and later), which takes no file names: read it from disk.
  local run="node --no-experimental-fetch"
  side_by_side "$run $dir/project/tests/amount/amount_tests.js --gtest_brief=1" \
    "$run $dir/project/tests/core/core_tests.js --gtest_brief=1"
  $run "$dir/project/tests/engine/store_tests.js" --gtest_brief=1
}

for target in "${targets[@]}"; do
  started=$SECONDS
  echo "=== cross tests: $target"
  "run_$target"
  echo "=== cross tests: $target took $((SECONDS - started)) s"
done
