#!/usr/bin/env bash
# Builds Quorvane with AddressSanitizer and UndefinedBehaviorSanitizer in
# ./build-asan (benchmarks off) and runs the whole test suite under them. Any
# sanitizer report fails the test it comes from; the only leaks tolerated are
# the third-party ones listed in scripts/lsan.supp.
# Usage: scripts/sanitize.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# The packages of the build and of the window manager tests.
bash scripts/setup.sh --packages-only xvfb openbox x11-utils libxcb1-dev

# The short sweeps of every differential family: the long ones (thirteen times
# the cases, up to 16 amounts instead of 14) run in the release build
# (scripts/setup.sh under CI); here they took 25 minutes on the busy 2-core CI
# machine and ran past their limit. A case fails after 900 s: on the 2-core
# machine with a load of 15 the slowest short sweep took 17 s here and the
# slowest case of all (StoreWide.MatchesFromWideBitForBit) 112 s, within a
# third of it (scripts/test-times.sh checks that after each run).
timeout=900
# -O1 (the sanitizers' own advice; at -O2 the build took a third longer, 24 s
# against 15 s for the largest test file), line tables (-g1) for the
# reports' file:line.
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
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
g++ -O2 -c build-asan/sanitizer_defaults.cpp -o build-asan/sanitizer_defaults.o
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_BUILD_BENCH=OFF \
  -DQUORVANE_LONG_TESTS=OFF -DQUORVANE_TEST_TIMEOUT="$timeout" \
  -DCMAKE_CXX_FLAGS="$sanitizers -fno-omit-frame-pointer" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined $PWD/build-asan/sanitizer_defaults.o" >/dev/null
cmake --build build-asan -j2

# (Not strict_string_checks: it reports libxkbcommon's strndup of a text
# without a terminating NUL, which reads only the n bytes it is given.)
common=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
# The printing tests' own queue, as scripts/test.sh makes it (the print
# service started for the run and stopped after it).
source scripts/as-root.sh
source scripts/print-queue.sh
cd build-asan
failed=0
# A suppression matches a function on the allocation's stack, and fontconfig
# and glibc have no frame pointers: where they allocate (the window, window
# manager and icon tests, and the amount and command tests that load a
# regional locale) the stacks are taken by the slow, complete unwinder. The
# other tests allocate only in code of ours, where the fast one sees every
# frame, and run faster with it (the amount tests: 41 s against 193 s, the
# command's 256 s against 305 s). quorvane-cli itself, started by the command's
# process tests, always takes the complete stacks (its defaults above).
# The tests labelled wm run under openbox, as in scripts/test.sh.
with_third_party='^(ui|app|wm)$'
regional_locale='^(TextTest\.RefreshReadsTheRegionalSeparator|Issue11_GermanLocale\..*)$'
complete=(env ASAN_OPTIONS="$common:fast_unwind_on_malloc=0")
# Each run's slowest cases are checked against the limit after it.
checked() {
  "$@" || failed=1
  bash ../scripts/test-times.sh build-asan || failed=1
}
checked "${complete[@]}" bash ../scripts/window-manager.sh ctest --output-on-failure -j2 -L "$with_third_party"
checked "${complete[@]}" ctest --output-on-failure -j2 -R "$regional_locale"
checked env ASAN_OPTIONS="$common:fast_unwind_on_malloc=1" ctest --output-on-failure -j2 -LE "$with_third_party" \
  -E "$regional_locale"
exit "$failed"
