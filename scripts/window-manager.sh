#!/usr/bin/env bash
# Runs a command under a real window manager on a display of its own:
#   scripts/window-manager.sh COMMAND [ARGS...]
# Starts Xvfb on a free display number and openbox on it, runs the command
# with QUORVANE_WM_DISPLAY naming that display, then ends both. Only the
# processes started here are ended; openbox keeps its settings and cache in a
# temporary folder that is removed afterwards.
set -euo pipefail

workdir=$(mktemp -d)
xvfb_pid=""
wm_pid=""
finish() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$workdir"
}
trap finish EXIT

# Xvfb picks a free display number itself and writes it to the descriptor.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$workdir/display" 2>"$workdir/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$workdir/display" ] && break; sleep 0.1; done
[ -s "$workdir/display" ] || { echo "Xvfb did not start" >&2; cat "$workdir/xvfb.log" >&2; exit 1; }
display=":$(head -n 1 "$workdir/display")"

XDG_CONFIG_HOME="$workdir/config" XDG_CACHE_HOME="$workdir/cache" XDG_DATA_HOME="$workdir/data" \
  DISPLAY="$display" openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
wm_pid=$!
# openbox is ready once it names itself on the root window.
for _ in $(seq 1 100); do
  DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' \
  || { echo "openbox did not start" >&2; cat "$workdir/openbox.log" >&2; exit 1; }

QUORVANE_WM_DISPLAY="$display" "$@"
