#!/usr/bin/env bash
# The set-up scripts' messages in the first-hour cases, compared exactly:
# no sudo, sudo refusing the user, apt-get failing, no display and a display
# that cannot be opened. The system is never touched: id, sudo, apt-get,
# dpkg-query and xdpyinfo are stand-ins on the PATH, and every other command
# the scripts use is the system's own, linked into the same folder.
# Usage: tests/scripts/first_hour_test.sh PROJECT_ROOT
set -uo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A PATH of the system's tools the scripts use, and nothing else.
make_path() {  # DIR
  mkdir -p "$1"
  local tool
  for tool in bash sh cat basename dirname grep find mktemp rm awk paste sed head tr env timeout \
              pgrep printf sort wc mkdir ls; do
    ln -sf "$(command -v "$tool")" "$1/$tool"
  done
  # A user, not root.
  printf '#!/bin/sh\ncase "$1" in -u) echo 1000 ;; -un) echo alex ;; *) echo "uid=1000(alex)" ;; esac\n' >"$1/id"
  # No package is installed.
  printf '#!/bin/sh\nexit 1\n' >"$1/dpkg-query"
  chmod +x "$1/id" "$1/dpkg-query"
}

expect() {  # NAME EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then
    echo "ok - $1"
  else
    echo "not ok - $1"
    diff -u <(printf '%s\n' "$2") <(printf '%s\n' "$3") | sed 's/^/    /'
    failures=$((failures + 1))
  fi
}

# Runs install_missing as scripts/test.sh would, with the PATH of DIR.
install_as() {  # DIR PACKAGE...
  local dir=$1
  shift
  (cd "$root" && PATH="$dir" QUORVANE_SCRIPT="scripts/test.sh --verbose" \
     bash -c 'source scripts/as-root.sh; install_missing "$@"; echo "went on"' install "$@" 2>&1)
  echo "status $?"
}

# --- no sudo at all
make_path "$work/nosudo"
expect "no sudo: the way out, and the one apt-get line" "$(cat <<'TEXT'
test.sh: installing 2 missing packages with apt-get needs root, and sudo is not installed.
If you have the root password, run the script as root from this terminal on
your desktop (su keeps the display and this folder with --preserve-environment):
    su --preserve-environment -c 'bash scripts/test.sh --verbose'
If you have none, ask the system's administrator to install the packages:
    apt-get install --no-install-recommends cups xvfb
and then run "bash scripts/test.sh --verbose" again; it finds them installed.
Or, as root, install sudo and let your user use it, then log out and in again:
    apt-get install sudo
    adduser alex sudo
status 1
TEXT
)" "$(install_as "$work/nosudo" cups xvfb)"

# --- sudo that refuses this user: asked once, then advice
make_path "$work/refused"
cat >"$work/refused/sudo" <<'FAKE'
#!/bin/sh
case "$1" in
  -n) exit 1 ;;
  -v) echo "[sudo] password for alex: "; echo "alex is not in the sudoers file." >&2; exit 1 ;;
  *) echo "sudo asked a second time" >&2; exit 1 ;;
esac
FAKE
chmod +x "$work/refused/sudo"
expect "sudo refuses: one question, then advice" "$(cat <<'TEXT'
test.sh: installing 1 missing packages with apt-get needs root; sudo asks for your password.
[sudo] password for alex: 
alex is not in the sudoers file.

test.sh: sudo did not let alex run commands as root.
If you have the root password, run the script as root from this terminal on
your desktop (su keeps the display and this folder with --preserve-environment):
    su --preserve-environment -c 'bash scripts/test.sh --verbose'
If you have none, ask the system's administrator to install the packages:
    apt-get install --no-install-recommends cups
and then run "bash scripts/test.sh --verbose" again; it finds them installed.
Or, as root, let your user use sudo, then log out and in again:
    adduser alex sudo
status 1
TEXT
)" "$(install_as "$work/refused" cups)"

# --- sudo that lets the user in, and apt-get that fails: its log is shown
make_path "$work/aptfails"
printf '#!/bin/sh\n[ "$1" = -n ] && exit 0\nexec "$@"\n' >"$work/aptfails/sudo"
printf '#!/bin/sh\nfor a in "$@"; do [ "$a" = update ] && exit 0; done\necho "E: Unable to locate package nosuchpackage"\nexit 100\n' \
  >"$work/aptfails/apt-get"
chmod +x "$work/aptfails/sudo" "$work/aptfails/apt-get"
actual=$(install_as "$work/aptfails" nosuchpackage | sed -E 's|/[^ ]*/quorvane-apt\.[A-Za-z0-9]+|LOG|')
expect "apt-get fails: its messages, where they are, and the command to run again" "$(cat <<'TEXT'
test.sh: installing 1 packages with apt-get: nosuchpackage
E: Unable to locate package nosuchpackage
test.sh: apt-get could not install the packages; its messages are above and in LOG.
Once that is put right, run "bash scripts/test.sh --verbose" again.
status 1
TEXT
)" "$actual"

# --- run.sh without a display, and with one that cannot be opened
make_path "$work/display"
printf '#!/bin/sh\necho "install ok installed"\n' >"$work/display/dpkg-query"  # everything installed
printf '#!/bin/sh\necho "xdpyinfo:  unable to open display" >&2\nexit 1\n' >"$work/display/xdpyinfo"
chmod +x "$work/display/dpkg-query" "$work/display/xdpyinfo"
run_sh() {  # DISPLAY-or-empty
  (cd "$root" && env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u QUORVANE_SCRIPT ${1:+DISPLAY=$1} PATH="$work/display" \
     bash scripts/run.sh --style=fusion 2>&1)
  echo "status $?"
}
# The note of a first start is there or not, as build/ holds the window or not.
without_first_start_note() { grep -v '^run.sh: the first start installs'; }
run_sh_shown() {
  run_sh "$@" | without_first_start_note
}
display_advice() {  # WHY
  cat <<TEXT
run.sh: $1, and the Quorvane window needs a desktop session: start
"bash scripts/run.sh --style=fusion" from a terminal on your desktop (or over "ssh -X").
After "su -" the desktop's display is left behind: run the script as your
own user, or keep the display with "su --preserve-environment".
Without a display, quorvane-cli does the same search from the command line;
to build it and the window without starting anything:
    bash scripts/setup.sh --programs
    ./build/cli/quorvane-cli --sum=30 10 20 30
status 1
TEXT
}
expect "run.sh without DISPLAY" "$(display_advice "there is no display here (DISPLAY is not set)")" \
  "$(env -u DISPLAY bash -c "$(declare -f run_sh); work='$work' root='$root' run_sh ''")"
expect "run.sh with a DISPLAY that does not open" \
  "$(display_advice "the display DISPLAY=:77 cannot be opened (no X server answers there, or this user may not use it)")" \
  "$(run_sh_shown :77)"

[ "$failures" -eq 0 ] || { echo "$failures of the first-hour messages differ"; exit 1; }
