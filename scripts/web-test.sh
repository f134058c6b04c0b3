#!/usr/bin/env bash
# Builds the web page (scripts/web.sh) and runs its tests in headless
# Chromium: Debian's chromium, driven by puppeteer-core from npm (installed
# into build-web/driver/, nothing else is downloaded: puppeteer-core fetches
# no browser). Installs chromium, nodejs and npm when missing (with sudo when
# not root).
#   bash scripts/web-test.sh              the tests
#   QUORVANE_WEB_REPORT=build-web/report/timing.json bash scripts/web-test.sh
#                                         also the README's screenshot and timing
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(chromium)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
source scripts/as-root.sh
install_missing "${packages[@]}"

bash scripts/web.sh

driver=build-web/driver
mkdir -p "$driver"
if ! cmp -s web/tests/package.json "$driver/package.json" || [ ! -d "$driver/node_modules/puppeteer-core" ]; then
  cp web/tests/package.json "$driver/package.json"
  (cd "$driver" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error)
fi
# The tests and their driver are run from the driver folder, where their imports resolve.
cp web/tests/*.mjs "$driver/"
QUORVANE_SITE="$PWD/build-web/site" QUORVANE_ROOT="$PWD" CHROMIUM="$(command -v chromium)" \
  node --test --test-reporter=tap "$driver"/*.test.mjs
