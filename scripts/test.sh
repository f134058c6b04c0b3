#!/usr/bin/env bash
# Sets up, builds and runs every test of Quorvane, without a display.
#   bash scripts/test.sh             CTest's summary and the failed tests' output
#   bash scripts/test.sh --verbose   every test's line, and the page tests' report
set -euo pipefail
cd "$(dirname "$0")/.."
: "${QUORVANE_SCRIPT:=scripts/test.sh${*:+ $*}}"
export QUORVANE_SCRIPT
source scripts/as-root.sh
source scripts/packages.sh
# Everything this script installs, at once: one question for a password, and
# one list for an administrator when this user may not install packages.
read -r -a all_test_packages <<<"$(packages_of test)"
install_missing "${all_test_packages[@]}"

# --- print queue for the printing test (scripts/print-queue.sh)
source scripts/print-queue.sh
# --- end of print queue

# --- window manager for the tests labelled wm
# Those tests run the windows under openbox on an Xvfb display of their own;
# scripts/window-manager.sh starts both on a free display number around the
# test run and ends them afterwards. xprop (x11-utils) tells when openbox is
# up; the tests read the X server through libxcb.
# (scripts/packages.sh: wm_packages)
# --- end of window manager

verbose=0
[ "${1:-}" = "--verbose" ] && verbose=1

bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
cd build
if [ "$verbose" -eq 1 ]; then
  bash ../scripts/window-manager.sh ctest --output-on-failure -j2
else
  # The whole report goes to a log; shown here are the failed tests with their
  # output, and the summary.
  log=Testing/test-output.log
  mkdir -p Testing
  echo "test.sh: running the tests (every test's line in build/$log)"
  status=0
  bash ../scripts/window-manager.sh ctest --output-on-failure -j2 >"$log" 2>&1 || status=$?
  grep -v -E '^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +[0-9.]+ sec$' "$log" || true
  [ "$status" -eq 0 ] || exit "$status"
fi

# --- web page: built with emscripten, its tests in headless Chromium
cd ..
if [ "$verbose" -eq 1 ]; then bash scripts/web-test.sh --verbose; else bash scripts/web-test.sh; fi
# --- end of web page
