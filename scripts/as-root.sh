# shellcheck shell=bash
# Sourced by the scripts that install packages or set up the print service.
# as_root COMMAND [ARGS...] runs COMMAND as root: as it is when the script
# runs as root, else through sudo. Without sudo it says what to do instead
# and stops the script. QUORVANE_SCRIPT names the script the user started
# (scripts/run.sh, which runs scripts/setup.sh).
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
    return
  fi
  if ! command -v sudo >/dev/null 2>&1; then
    local script=${QUORVANE_SCRIPT:-$0}
    cat >&2 <<MESSAGE
$(basename "$script"): this step needs root (to run $1), and sudo is not installed.
Either run the script as root: "su -" (with the root password), then
    cd $(pwd) && bash $script
or, as root, install sudo and let your user use it:
    apt-get install sudo
    adduser $(id -un) sudo
then log out and in again and run "bash $script" once more.
MESSAGE
    exit 1
  fi
  sudo "$@"
}

# How long apt-get waits for another package manager (the system's own
# updates, a software centre) to let go of the package lock, in seconds.
QUORVANE_APT_LOCK_WAIT=${QUORVANE_APT_LOCK_WAIT:-600}

# apt_get ARGS... runs apt-get as root, waiting up to
# QUORVANE_APT_LOCK_WAIT seconds for the package lock instead of failing
# when another package manager holds it.
apt_get() {
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o "DPkg::Lock::Timeout=$QUORVANE_APT_LOCK_WAIT" "$@"
}

# install_missing PACKAGE... installs (as root, see above) those of the Debian
# packages that are not installed yet, and nothing when all are.
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "Installing: ${missing[*]}"
  echo "(if another package manager is running, this waits up to $((QUORVANE_APT_LOCK_WAIT / 60)) minutes for it to finish)"
  # Lists fetched in the last hour (by an earlier script of the same run)
  # are fetched again only when an install fails with them.
  if [ -z "$(find /var/lib/apt/lists -maxdepth 0 -mmin -60 2>/dev/null)" ]; then
    apt_get update -qq
  elif apt_get install -y -qq --no-install-recommends "${missing[@]}"; then
    return 0
  else
    apt_get update -qq
  fi
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
}
