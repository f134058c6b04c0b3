#!/bin/bash
# quorvane-cli --threads: the same batch and the same statement with
# --threads=1 and with N threads, the two alternating, ROUNDS times each,
# and the results compared byte for byte.
#   bench/threads.sh BUILD_FOLDER [N] [ROUNDS]
# N defaults to the cores this process may use (nproc). The cases:
#   2,000 jobs of 30 amounts in cents, each with a sum no combination meets
#     (every combination tested), --max=1;
#   a statement of 50 sums (each the total of 3 amounts) over 40 amounts in
#     cents: each sum's search is a search over 40 amounts;
#   a statement of 50 sums over 1,000 amounts (past 40 amounts: the sums
#     share rows of totals and one thread searches them).
# Prints, per case, each round's wall and CPU seconds and the speed-up of
# the median wall times. Everything it makes lives in a temporary folder of
# its own, removed at the end.
set -euo pipefail
build=$1
threads=${2:-$(nproc)}
rounds=${3:-3}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$build/cli/quorvane-cli" "$dir/quorvane-cli"
cli=$dir/quorvane-cli

awk 'BEGIN {
    srand(34)
    for (i = 1; i <= 2000; i++) {
        json = "{\"amounts\":["; total = 0
        for (k = 1; k <= 30; k++) {
            c = 100 + int(rand() * 99900); total += c
            json = json (k > 1 ? "," : "") sprintf("\"%d.%02d\"", int(c / 100), c % 100)
        }
        printf "%s],\"sum\":\"%d.%02d5\",\"max\":1}\n", json, int(total / 200), int(total / 2) % 100
    }
}' > "$dir/jobs.jsonl"

statement() {  # amounts -> amounts.txt, sums.txt
    awk -v n="$1" 'BEGIN {
        srand(7)
        for (i = 0; i < n; i++) { c[i] = 100 + int(rand() * 499900); printf "%d.%02d\n", int(c[i] / 100), c[i] % 100 > "/dev/stdout" }
        for (s = 0; s < 50; s++) {
            t = c[(s * 7) % n] + c[(s * 13 + 1) % n] + c[(s * 29 + 2) % n]
            printf "%d.%02d\n", int(t / 100), t % 100 > "/dev/stderr"
        }
    }' > "$dir/amounts$1.txt" 2> "$dir/sums$1.txt"
}
statement 40
statement 1000

run() {  # name threads -> "wall cpu"
    local name=$1 t=$2
    case $name in
        jobs) /usr/bin/time -f "%e %U %S" -o "$dir/time" "$cli" --jobs --threads="$t" < "$dir/jobs.jsonl" > "$dir/out.$t" || true ;;
        statement40) /usr/bin/time -f "%e %U %S" -o "$dir/time" "$cli" --limit=40 --threads="$t" \
            --sums-input="$dir/sums40.txt" --input="$dir/amounts40.txt" > "$dir/out.$t" || true ;;
        statement1000) /usr/bin/time -f "%e %U %S" -o "$dir/time" "$cli" --limit=1000 --threads="$t" \
            --sums-input="$dir/sums1000.txt" --input="$dir/amounts1000.txt" > "$dir/out.$t" || true ;;
    esac
    tail -n 1 "$dir/time" | awk '{ printf "%.2f %.2f", $1, $2 + $3 }'
}

echo "threads: 1 against $threads, $rounds rounds alternating (wall s / CPU s); load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for name in jobs statement40 statement1000; do
    one=() many=()
    line="$name:"
    for r in $(seq "$rounds"); do
        a=$(run "$name" 1); b=$(run "$name" "$threads")
        cmp -s "$dir/out.1" "$dir/out.$threads" || { echo "$name: --threads=$threads writes other bytes than --threads=1" >&2; exit 1; }
        one+=("${a%% *}"); many+=("${b%% *}")
        line="$line  1: $a  $threads: $b |"
    done
    median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
    m1=$(median "${one[@]}"); mn=$(median "${many[@]}")
    echo "$line  speed-up $(awk -v a="$m1" -v b="$mn" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')x"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
