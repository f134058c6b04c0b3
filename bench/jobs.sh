#!/bin/bash
# quorvane-cli --jobs: a batch of small jobs in one process against one
# process per job, and a batch of larger jobs in one process against GNU
# parallel --pipe over two processes.
#   bench/jobs.sh BUILD_FOLDER [SMALL_JOBS] [LARGE_JOBS]
# Small job: 8 amounts with cents and a sum, --max=1. Large job: 30 amounts
# with cents and a sum no combination meets (every combination tested).
# Everything it makes lives in a temporary folder of its own, removed at the end.
set -euo pipefail
small=${2:-10000}
large=${3:-2000}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# A copy of the program, so that a rebuild during the run does not disturb it.
cp "$1/cli/quorvane-cli" "$dir/quorvane-cli"
cli=$dir/quorvane-cli

# jobs.jsonl and args.txt hold the same jobs: as JSON lines and as command lines.
make_jobs() {  # count amounts seed odd_sum
    awk -v n="$1" -v m="$2" -v seed="$3" -v odd="$4" 'BEGIN {
        srand(seed)
        for (i = 1; i <= n; i++) {
            json = "{\"amounts\":["; args = "--decimal=."; total = 0
            for (k = 1; k <= m; k++) {
                c = 100 + int(rand() * 99900); total += c
                a = sprintf("%d.%02d", int(c / 100), c % 100)
                json = json (k > 1 ? "," : "") "\"" a "\""; args = args " " a
            }
            s = odd ? sprintf("%d.%02d5", int(total / 200), int(total / 2) % 100) : sprintf("%d", int(rand() * total / 100))
            print json "],\"sum\":\"" s "\",\"max\":1,\"decimal\":\".\"}" > "/dev/stdout"
            print "--sum=" s " --max=1 " args > "/dev/stderr"
        }
    }'
}

# Wall-clock and CPU seconds (user + system, children included) of a command.
timed() {  # output_file command...
    local out=$1; shift
    /usr/bin/time -f "%e %U %S" -o "$dir/time" "$@" > "$out" || true
    # (a failing command's status line comes first: the figures are the last line)
    awk 'END { printf "%.2f s wall, %.2f s CPU", $1, $2 + $3 }' "$dir/time"
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
make_jobs "$small" 8 20 0 > "$dir/small.jsonl" 2> "$dir/small.args"
echo "$small small jobs, one process (--jobs):  $(timed "$dir/one.out" "$cli" --jobs < "$dir/small.jsonl")"
echo "$small small jobs, one process each:      $(timed "$dir/many.out" xargs -L 1 "$cli" < "$dir/small.args")"

make_jobs "$large" 30 26 1 > "$dir/large.jsonl" 2> /dev/null
echo "$large large jobs, one process:           $(timed "$dir/serial.out" "$cli" --jobs < "$dir/large.jsonl")"
echo "$large large jobs, parallel --pipe -j2:   $(timed "$dir/parallel.out" parallel --pipe -k -j2 -N $(((large + 1) / 2)) "$cli" --jobs < "$dir/large.jsonl")"
echo "load average before and after: $(cut -d' ' -f1-3 /proc/loadavg)"
# The same results apart from the job numbers, which count within each block.
if diff <(sed 's/^{"job":[0-9]*,//' "$dir/serial.out") <(sed 's/^{"job":[0-9]*,//' "$dir/parallel.out") > /dev/null; then
    echo "parallel results: the same as one process's"
else
    echo "parallel results: DIFFERENT from one process's"
fi
