#!/usr/bin/env bash
# Builds the web page (scripts/web.sh) and runs its tests in headless
# Chromium: Debian's chromium, driven by puppeteer-core from npm (installed
# into build-web/driver/, nothing else is downloaded: puppeteer-core fetches
# no browser). Installs chromium, nodejs and npm when missing (with sudo when
# not root).
#   bash scripts/web-test.sh              the tests
#   QUORVANE_WEB_REPORT=build-web/report/timing.json bash scripts/web-test.sh
#                                         also the screenshot and timing
#   bash scripts/web-test.sh --verbose    every test's line of the report
set -euo pipefail
cd "$(dirname "$0")/.."

: "${QUORVANE_SCRIPT:=scripts/web-test.sh${*:+ $*}}"
export QUORVANE_SCRIPT
source scripts/as-root.sh
source scripts/packages.sh
install_missing "${web_test_packages[@]}"

bash scripts/web.sh

driver=build-web/driver
mkdir -p "$driver"
if ! cmp -s web/tests/package.json "$driver/package.json" || [ ! -d "$driver/node_modules/puppeteer-core" ]; then
  cp web/tests/package.json "$driver/package.json"
  (cd "$driver" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error)
fi
# The tests and their driver are run from the driver folder, where their imports resolve.
cp web/tests/*.mjs "$driver/"
run_page_tests() {
  QUORVANE_SITE="$PWD/build-web/site" QUORVANE_ROOT="$PWD" CHROMIUM="$(command -v chromium)" \
    node --test --test-reporter=tap "$driver"/*.test.mjs
}
if [ "${1:-}" = "--verbose" ]; then
  run_page_tests
else
  # The report in a log; shown are the failed tests with their details, and
  # the counts.
  log=build-web/page-tests.log
  status=0
  run_page_tests >"$log" 2>&1 || status=$?
  awk '/^ *not ok / { show = 1 } /^ *ok / { show = 0 } show || /^# (tests|pass|fail|cancelled|skipped|todo) / { print }' "$log"
  [ "$status" -eq 0 ] || { echo "web-test.sh: the whole report is in $log" >&2; exit "$status"; }
fi
