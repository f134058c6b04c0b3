#!/bin/bash
# quorvane-cli with several sums as a whole process: planted statements, each
# sum the total of a group of open items, among distractors and amounts equal
# to a planted one (so that ambiguity arises).
#   bench/statement_planted.sh BUILD_FOLDER [EXTRA_OPTION...]
#   SIZES=200 bench/statement_planted.sh build --items=2..3   (the first alone)
# Two statements, as one CSV export each (open items in "Open", payments in
# "Paid"):
#   20 sums over 200 amounts: groups of 2, 3, ..., 8, 2, ... items (97 in
#     all), 103 distractors, 5 of them equal to a planted item;
#   50 sums over 1,000 amounts: the same sizes (247 items), 753 distractors,
#     10 of them equal to a planted item.
# Amounts are 1.00 to 5,000.00 with cents. The CPU time (user + system) is
# the figure to compare on a shared machine; the wall-clock time depends on
# what else runs. Everything it makes lives in a temporary folder of its
# own, removed at the end.
set -euo pipefail
build=$1
shift
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# A copy of the program, so that a rebuild during the run does not disturb it.
cp "$build/cli/quorvane-cli" "$dir/quorvane-cli"
cli=$dir/quorvane-cli

planted() {  # amounts sums equal seed
    awk -v n="$1" -v sums="$2" -v equal="$3" -v seed="$4" 'BEGIN {
        srand(seed)
        # The planted groups first, then the distractors; then shuffled.
        m = 0
        for (s = 1; s <= sums; s++) {
            size = 2 + (s - 1) % 7; total = 0
            for (k = 0; k < size; k++) { c = 100 + int(rand() * 499901); a[++m] = c; total += c }
            sum[s] = total
        }
        planted = m
        for (e = 1; e <= equal; e++) { a[++m] = a[1 + int(rand() * planted)] }
        while (m < n) a[++m] = 100 + int(rand() * 499901)
        for (i = n; i > 1; i--) { j = 1 + int(rand() * i); t = a[i]; a[i] = a[j]; a[j] = t }
        print "Open,Paid"
        for (i = 1; i <= n; i++) {
            paid = i <= sums ? sprintf("%d.%02d", int(sum[i] / 100), sum[i] % 100) : ""
            printf "%d.%02d,%s\n", int(a[i] / 100), a[i] % 100, paid
        }
    }'
}

# Wall-clock and CPU seconds and the peak memory of a command; then the
# statement's summary lines.
measured() {  # csv amounts option...
    local csv=$1 n=$2; shift 2
    /usr/bin/time -f "%e %U %S %M" -o "$dir/time" \
        "$cli" --csv --input="$csv" --column=Open --sums-column=Paid --limit="$n" "$@" \
        > "$dir/out" 2> "$dir/err" || true
    awk 'END { printf "%.2f s CPU (%.2f s wall), %.0f MiB peak;", $2 + $3, $1, $4 / 1024 }' "$dir/time"
    local statuses
    statuses=$(sed -n 's/^Status: //p' "$dir/out" | sort | uniq -c |
        awk '{ n = $1; sub(/^ *[0-9]+ /, ""); printf "%s%d %s", (NR > 1 ? ", " : ""), n, $0 }')
    echo " $(grep -h '^Sums matched\|^Assignment' "$dir/out" | paste -sd ';' -) ($statuses)$(head -c 300 "$dir/err")"
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for size in ${SIZES:-200 1000}; do
    case $size in
    200)
        planted 200 20 5 20 > "$dir/200.csv"
        echo "20 sums over 200 amounts $*: $(measured "$dir/200.csv" 200 "$@")" ;;
    1000)
        planted 1000 50 10 50 > "$dir/1000.csv"
        echo "50 sums over 1,000 amounts $*: $(measured "$dir/1000.csv" 1000 "$@")" ;;
    *)
        echo "SIZES holds 200 and/or 1000, not $size" >&2
        exit 2 ;;
    esac
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
