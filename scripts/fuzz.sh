#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang and runs each from its
# seed corpus (tests/fuzz/corpus/<name>) for a while, all side by side.
# A crash, a sanitizer report, a hang or a failed property fails the run; the
# report and the input that caused it (hex and base64) are printed, and the
# input is kept in BUILD/artifacts/.
# Usage: scripts/fuzz.sh [seconds per target, default 60] [BUILD]
#   BUILD  a build folder configured with -DQUORVANE_FUZZ=ON, such as
#          scripts/sanitize.sh's build-asan (CI), whose targets are then only
#          brought up to date; by default ./build-fuzz, configured here with
#          the fuzz targets and their libraries alone
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${2:-build-fuzz}

source scripts/packages.sh
bash scripts/setup.sh --packages-only "${sanitizer_packages[@]}"

# -O1 and line tables, as the sanitizer build: the build is most of the
# step's time, and the reports still name file and line.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_FUZZ=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DQUORVANE_BUILD_GUI=OFF -DQUORVANE_BUILD_TESTS=OFF -DQUORVANE_BUILD_BENCH=OFF >/dev/null
elif ! grep -q '^QUORVANE_FUZZ:BOOL=ON$' "$build/CMakeCache.txt"; then
  echo "fuzz.sh: $build is not configured with -DQUORVANE_FUZZ=ON" >&2
  exit 2
fi
targets=(amount_text command_line jobs engine readers)
cmake --build "$build" -j2 --target "${targets[@]/#/fuzz_}"

# The fast unwinder whatever the build's own defaults (the sanitizer build's
# programs take complete stacks): a complete stack at every allocation would
# cost most of the runs.
export ASAN_OPTIONS=fast_unwind_on_malloc=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
artifacts=$(realpath -m "$build")/artifacts
mkdir -p "$artifacts"
workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT

# An input that runs longer than this is a hang: five targets share two
# cores of a busy machine, so the limit leaves far more than five times the
# slowest input's time (printed at the end).
unit_timeout=30
pids=()
for name in "${targets[@]}"; do
  # New inputs go into a corpus of this run; the committed seeds are only read.
  mkdir -p "$workdir/$name"
  rm -f "$artifacts/$name-"*
  "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout="$unit_timeout" -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/$name-" \
    "$workdir/$name" "tests/fuzz/corpus/$name" >"$workdir/$name.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  name=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -E '^stat::number_of_executed_units' "$workdir/$name.log" | awk '{print $2}')
    slowest=$(grep -E '^stat::slowest_unit_time_sec' "$workdir/$name.log" | awk '{print $2}')
    echo "fuzz.sh: $name: $runs runs in ${seconds} s, the slowest ${slowest} s (limit ${unit_timeout} s), no failure"
  else
    failed=1
    echo "fuzz.sh: $name FAILED; its report:"
    grep -v -E '^#[0-9]+' "$workdir/$name.log" | tail -n 80
    for input in "$artifacts/$name-"*; do
      [ -f "$input" ] || continue
      echo "fuzz.sh: the input that failed, $input (replay: $build/tests/fuzz/fuzz_$name FILE):"
      xxd "$input" | head -n 64
      echo "base64: $(base64 -w0 "$input")"
    done
  fi
done
exit "$failed"
