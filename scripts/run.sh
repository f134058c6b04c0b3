#!/usr/bin/env bash
# Sets up, builds and starts the Quorvane desktop program. The first call
# installs the packages the two programs need and builds them (not the tests
# and benchmarks: scripts/test.sh builds those); a later call rebuilds only
# what has changed and starts the window at once.
set -euo pipefail
cd "$(dirname "$0")/.."
: "${QUORVANE_SCRIPT:=scripts/run.sh}"
export QUORVANE_SCRIPT

# The window needs a display; without one Qt stops with a message about
# reinstalling, after the whole build.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<'MESSAGE'
run.sh: there is no display here (DISPLAY is not set), and the Quorvane window
needs a desktop session: start run.sh from a terminal on your desktop (or
over "ssh -X"). Without a display, quorvane-cli does the same search from the
command line; to build it and the window without starting anything:
    bash scripts/setup.sh --programs
    ./build/cli/quorvane-cli --sum=30 10 20 30
MESSAGE
  exit 1
fi

if [ ! -x build/app/quorvane ]; then
  echo "run.sh: the first start installs what the programs need and builds them;" \
    "on a fresh Debian 12 that is about 180 MB to download and 5 minutes on 2 cores."
fi
bash scripts/setup.sh --programs
exec ./build/app/quorvane "$@"
