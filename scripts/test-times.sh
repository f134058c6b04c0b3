#!/usr/bin/env bash
# After a ctest run in BUILD (default ./build): prints the slowest test cases
# and fails when any took more than a third of its time limit (the build's
# QUORVANE_TEST_TIMEOUT, in its test-timeout.txt), so that a machine three
# times as loaded still finishes every case in time.
# Usage: scripts/test-times.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
log=$build/Testing/Temporary/LastTest.log
limit=$(cat "$build/test-timeout.txt")
# LastTest.log names each case ("12/340 Test: Name") before its time
# ("Test time =   1.23 sec").
times=$(awk '
  /^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name) }
  /^Test time = / { printf "%s %s\n", $4, name }
' "$log" | sort -rn)
echo "test-times.sh: the slowest cases in $build (limit $limit s each):"
head -n 5 <<<"$times" | sed 's/^/  /'
over=$(awk -v third="$((limit / 3))" '$1 > third' <<<"$times")
if [ -n "$over" ]; then
  echo "test-times.sh: these took more than a third of their $limit s limit; shorten them or raise the limit:" >&2
  sed 's/^/  /' <<<"$over" >&2
  exit 1
fi
