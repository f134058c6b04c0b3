#!/usr/bin/env bash
# Sets up, builds and starts the Quorvane desktop program. The first call
# installs the packages the two programs need and builds them (not the tests
# and benchmarks: scripts/test.sh builds those); a later call rebuilds only
# what has changed and starts the window at once.
set -euo pipefail
cd "$(dirname "$0")/.."
: "${QUORVANE_SCRIPT:=scripts/run.sh${*:+ $*}}"
export QUORVANE_SCRIPT

source scripts/as-root.sh
source scripts/packages.sh

# The window needs a display; without one Qt stops with a message about
# reinstalling, after the whole build. A DISPLAY that is set is tried by
# connecting to it (xdpyinfo, of x11-utils) before anything is built: one
# left over from an ended session, or another user's, is set but opens nothing.
no_display() {  # WHY
  cat >&2 <<MESSAGE
run.sh: $1, and the Quorvane window needs a desktop session: start
"$(quorvane_rerun)" from a terminal on your desktop (or over "ssh -X").
After "su -" the desktop's display is left behind: run the script as your
own user, or keep the display with "su --preserve-environment".
Without a display, quorvane-cli does the same search from the command line;
to build it and the window without starting anything:
    bash scripts/setup.sh --programs
    ./build/cli/quorvane-cli --sum=30 10 20 30
MESSAGE
  exit 1
}
needs_x=1
[ -n "${QT_QPA_PLATFORM:-}" ] && needs_x=0
if [ "$needs_x" -eq 1 ] && [ -z "${DISPLAY:-}" ]; then
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    no_display "this Wayland session offers no X display (DISPLAY is not set)"
  fi
  no_display "there is no display here (DISPLAY is not set)"
fi

if [ ! -x build/app/quorvane ]; then
  echo "run.sh: the first start installs what the programs need and builds them;" \
    "on a fresh Debian 12 that is about 180 MB to download and 5 minutes on 2 cores."
fi
install_missing "${program_packages[@]}"
if [ "$needs_x" -eq 1 ] && ! timeout 10 xdpyinfo >/dev/null 2>&1; then
  no_display "the display DISPLAY=$DISPLAY cannot be opened (no X server answers there, or this user may not use it)"
fi
bash scripts/setup.sh --programs
exec ./build/app/quorvane "$@"
