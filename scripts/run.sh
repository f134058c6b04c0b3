#!/usr/bin/env bash
# Sets up, builds and starts the Quorvane desktop program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec ./build/app/quorvane "$@"
