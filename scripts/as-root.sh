# shellcheck shell=bash
# Sourced by the scripts that install packages or set up the print service.
#
# QUORVANE_SCRIPT names the command the user started, with its options
# ("scripts/run.sh", "scripts/web.sh --serve"): every message that says to run
# it again gives it whole. Each script that a user starts sets it.
#
# as_root COMMAND [ARGS...] runs COMMAND as root: as it is when the script
# runs as root, else through sudo, asked once (see ensure_root below).
# install_missing PACKAGE... installs those of the Debian packages that are
# not installed yet, quietly: one line before, one after, and apt's whole
# log only when the installation fails.

quorvane_name() { basename "${QUORVANE_SCRIPT%% *}"; }
quorvane_rerun() { echo "bash ${QUORVANE_SCRIPT:-$0}"; }

# The advice when this user cannot become root: WHAT is the step that needs
# it; the packages (if any) are given as the one line an administrator runs.
no_root_advice() {  # WHY [PACKAGE...]
  local why=$1
  shift
  local name
  name=$(quorvane_name)
  echo "$name: $why"
  if [ $# -gt 0 ]; then
    cat <<MESSAGE
If you have the root password, run the script as root from this terminal on
your desktop (su keeps the display and this folder with --preserve-environment):
    su --preserve-environment -c '$(quorvane_rerun)'
If you have none, ask the system's administrator to install the packages:
    apt-get install --no-install-recommends $*
and then run "$(quorvane_rerun)" again; it finds them installed.
MESSAGE
  else
    cat <<MESSAGE
If you have the root password, run the script as root from this terminal on
your desktop (su keeps the display and this folder with --preserve-environment):
    su --preserve-environment -c '$(quorvane_rerun)'
MESSAGE
  fi
}

# ensure_root WHY [PACKAGE...]: returns when commands can be run as root
# (this is root, or sudo accepted this user, asking for the password once);
# otherwise says why not and what to do, and stops the script.
ensure_root() {
  local why=$1
  shift
  [ "$(id -u)" -eq 0 ] && return 0
  if ! command -v sudo >/dev/null 2>&1; then
    {
      no_root_advice "$why, and sudo is not installed." "$@"
      cat <<MESSAGE
Or, as root, install sudo and let your user use it, then log out and in again:
    apt-get install sudo
    adduser $(id -un) sudo
MESSAGE
    } >&2
    exit 1
  fi
  # One question for the password, here: every later sudo of this run finds
  # it answered (sudo keeps it for a few minutes).
  sudo -n true 2>/dev/null && return 0
  echo "$(quorvane_name): $why; sudo asks for your password."
  if ! sudo -v; then
    {
      echo
      no_root_advice "sudo did not let $(id -un) run commands as root." "$@"
      cat <<MESSAGE
Or, as root, let your user use sudo, then log out and in again:
    adduser $(id -un) sudo
MESSAGE
    } >&2
    exit 1
  fi
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  else
    ensure_root "this step needs root (to run $1)"
    sudo "$@"
  fi
}

# The package managers that may hold apt's and dpkg's locks: the system's own
# updates (unattended-upgrades, packagekitd) run them on a desktop.
package_manager_running() {
  pgrep -x 'apt|apt-get|aptitude|dpkg|unattended-upgr|packagekitd' 2>/dev/null | head -n 1
}

# apt-get ARGS... as root, output to LOG, waiting up to ten minutes for
# another package manager's lock rather than failing on it.
apt_get_logged() {  # LOG ARGS...
  local log=$1
  shift
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@" >>"$log" 2>&1
}

install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  ensure_root "installing ${#missing[@]} missing packages with apt-get needs root" "${missing[@]}"
  local log
  log=$(mktemp "${TMPDIR:-/tmp}/quorvane-apt.XXXXXX")
  echo "$(quorvane_name): installing ${#missing[@]} packages with apt-get: ${missing[*]}"
  if [ -n "$(package_manager_running)" ]; then
    echo "$(quorvane_name): another package manager is running (the system's updates?); waiting for it, up to 10 minutes"
  fi
  local ok=0
  # Lists fetched in the last hour (by an earlier script of the same run)
  # are fetched again only when an install fails with them.
  if [ -n "$(find /var/lib/apt/lists -maxdepth 0 -mmin -60 2>/dev/null)" ] &&
     apt_get_logged "$log" install -y -q --no-install-recommends "${missing[@]}"; then
    ok=1
  elif : >"$log" && apt_get_logged "$log" update -q &&
       apt_get_logged "$log" install -y -q --no-install-recommends "${missing[@]}"; then
    ok=1
  fi
  if [ "$ok" -eq 1 ]; then
    rm -f "$log"
    echo "$(quorvane_name): installed ${#missing[@]} packages"
    return 0
  fi
  {
    cat "$log"
    echo "$(quorvane_name): apt-get could not install the packages; its messages are above and in $log."
    echo "Once that is put right, run \"$(quorvane_rerun)\" again."
  } >&2
  exit 1
}
