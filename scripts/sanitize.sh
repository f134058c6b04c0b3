#!/usr/bin/env bash
# Builds Quorvane with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# in ./build-asan and runs the test suite under them. Any sanitizer report
# fails the test it comes from; the only leaks tolerated are the third-party
# ones listed in scripts/lsan.supp. The same build carries libFuzzer's
# instrumentation and makes the fuzz targets, which scripts/fuzz.sh then runs
# (scripts/fuzz.sh SECONDS build-asan): one build of everything instead of two.
# Left out: the benchmarks, the Python module (the interpreter does not carry
# the sanitizers' runtime), and the Qt window with its tests (they run in the
# release build of scripts/test.sh, under openbox too); the state and the
# routines the window drives run here through the core's recording window.
# On the 2-core machine the window's part was a quarter of this build.
# Usage: scripts/sanitize.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# The packages of the build, with clang and its sanitizer and libFuzzer runtimes.
source scripts/packages.sh
bash scripts/setup.sh --packages-only "${sanitizer_packages[@]}"

# The short sweeps of every differential family: the long ones (nearly seven times
# the cases, up to 16 amounts instead of 14) run in the release build
# (scripts/setup.sh under CI); here they took 25 minutes on the busy 2-core CI
# machine and ran past their limit. A case fails after 900 s: on the 2-core
# machine with a load of 15 the slowest short sweep took 17 s here and the
# slowest case of all (StoreWide.MatchesFromWideBitForBit) 112 s, within a
# third of it (scripts/test-times.sh checks that after each run).
timeout=900
# -O1 (the sanitizers' own advice; at -O2 the build took a third longer, 24 s
# against 15 s for the largest test file), line tables (-g1) for the
# reports' file:line. QUORVANE_FUZZ adds the sanitizers and libFuzzer's
# instrumentation to every library, program and test.
# Every program of this build carries the suppressions and the complete
# stacks as its defaults: the command's process tests start quorvane-cli with
# an environment of their own, without ASAN_OPTIONS and LSAN_OPTIONS.
mkdir -p build-asan
{
  echo 'extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }'
  echo 'extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }'
  printf 'extern "C" const char* __lsan_default_suppressions() { return "'
  grep -v -e '^#' -e '^$' scripts/lsan.supp | tr '\n' '|' | sed 's/|/\\n/g'
  echo '"; }'
} >build-asan/sanitizer_defaults.cpp
clang++ -O2 -c build-asan/sanitizer_defaults.cpp -o build-asan/sanitizer_defaults.o
cmake -S . -B build-asan -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_FUZZ=ON \
  -DQUORVANE_BUILD_GUI=OFF -DQUORVANE_BUILD_PYTHON=OFF -DQUORVANE_BUILD_BENCH=OFF -DQUORVANE_LONG_TESTS=OFF -DQUORVANE_TEST_TIMEOUT="$timeout" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS="$PWD/build-asan/sanitizer_defaults.o" >/dev/null
cmake --build build-asan -j2

# (Not strict_string_checks: it reports libxkbcommon's strndup of a text
# without a terminating NUL, which reads only the n bytes it is given.)
common=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-asan
failed=0
# A suppression matches a function on the allocation's stack, and glibc has no
# frame pointers: the amount and command tests that load a regional locale
# take the stacks by the slow, complete unwinder. The other tests allocate
# only in code of ours, where the fast one sees every frame, and run faster
# with it (the amount tests: 41 s against 193 s, the command's 256 s against
# 305 s). quorvane-cli itself, started by the command's process tests, always
# takes the complete stacks (its defaults above).
regional_locale='^(TextTest\.RefreshReadsTheRegionalSeparator|Issue11_GermanLocale\..*)$'
# Each run's slowest cases are checked against the limit after it.
checked() {
  "$@" || failed=1
  bash ../scripts/test-times.sh build-asan || failed=1
}
checked env ASAN_OPTIONS="$common:fast_unwind_on_malloc=0" ctest --output-on-failure -j2 -R "$regional_locale"
checked env ASAN_OPTIONS="$common:fast_unwind_on_malloc=1" ctest --output-on-failure -j2 -E "$regional_locale"
exit "$failed"
