#!/usr/bin/env bash
# Installs the Debian packages the build needs that are missing, then
# configures and builds Quorvane in ./build (a second call reuses the build).
# Usage: scripts/setup.sh [--packages-only] [extra packages...]
#   --packages-only  install the packages and stop (for the other build folders)
set -euo pipefail
cd "$(dirname "$0")/.."

packages_only=false
if [ "${1:-}" = "--packages-only" ]; then
  packages_only=true
  shift
fi

packages=(
  g++ cmake make pkgconf
  qt6-base-dev qt6-qpa-plugins libgl-dev fonts-liberation
  googletest libgtest-dev libgmock-dev libbenchmark-dev locales librsvg2-bin
  libcsv-dev nlohmann-json3-dev scdoc bash-completion libboost-dev
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
$packages_only && exit 0

long=OFF
[ "${CI:-}" = "true" ] && long=ON
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUORVANE_LONG_TESTS="$long" >/dev/null
cmake --build build -j2
