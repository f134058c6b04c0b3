#!/usr/bin/env bash
# Makes docs/screenshot.png: the main window after a small reconciliation,
# run under a virtual X display. Builds the window driver if needed (in
# ./build, the same build as scripts/setup.sh, or in $QUORVANE_BUILD_DIR);
# needs Xvfb and ImageMagick.
# Usage: scripts/screenshot.sh [output.png]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshot.png}
build=${QUORVANE_BUILD_DIR:-build}

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j2 --target quorvane_screenshot_driver >/dev/null
driver=$build/tests/ui/quorvane_screenshot_driver

# A free display number.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done

workdir=$(mktemp -d)
xvfb_pid=""
driver_pid=""
cleanup() {
  [ -n "$driver_pid" ] && kill "$driver_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$workdir"
}
trap cleanup EXIT

Xvfb ":$display" -screen 0 640x520x24 -nolisten tcp >"$workdir/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

# The driver types the amounts, runs, answers No at the first match and
# prints "ready" once the window shows the result.
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$driver" 60 >"$workdir/driver.out" 2>"$workdir/driver.err" &
driver_pid=$!
for _ in $(seq 1 300); do
  grep -q '^ready$' "$workdir/driver.out" 2>/dev/null && break
  kill -0 "$driver_pid" 2>/dev/null || { cat "$workdir/driver.err" >&2; exit 1; }
  sleep 0.1
done
grep -q '^ready$' "$workdir/driver.out" || { echo "the window did not get ready" >&2; exit 1; }

# There is no window manager: the window stands alone on the display, framed
# by nothing; take it by its title.
mkdir -p "$(dirname "$out")"
DISPLAY=":$display" import -window "Quorvane - Kelvaro" "$out"
echo "wrote $out"
