#!/usr/bin/env bash
# Sets up, builds and runs every test of Quorvane, without a display.
set -euo pipefail
cd "$(dirname "$0")/.."
: "${QUORVANE_SCRIPT:=scripts/test.sh}"
export QUORVANE_SCRIPT
source scripts/as-root.sh

# --- print queue for the printing test (scripts/print-queue.sh)
source scripts/print-queue.sh
# --- end of print queue

# --- window manager for the tests labelled wm
# Those tests run the windows under openbox on an Xvfb display of their own;
# scripts/window-manager.sh starts both on a free display number around the
# test run and ends them afterwards. xprop (x11-utils) tells when openbox is
# up; the tests read the X server through libxcb.
wm_packages=(xvfb openbox x11-utils libxcb1-dev)
# --- end of window manager

bash scripts/setup.sh "${print_packages[@]}" "${wm_packages[@]}"
export QT_QPA_PLATFORM=offscreen
cd build
bash ../scripts/window-manager.sh ctest --output-on-failure -j2

# --- web page: built with emscripten, its tests in headless Chromium
cd ..
bash scripts/web-test.sh
# --- end of web page
