#!/usr/bin/env bash
# Sets up, builds and runs every test of Quorvane, without a display.
set -euo pipefail
cd "$(dirname "$0")/.."

# --- print queue for the printing test (packages and a cups-pdf default printer)
print_packages=()
# --- end of print queue

bash scripts/setup.sh "${print_packages[@]}"
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j2
