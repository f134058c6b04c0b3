#!/usr/bin/env bash
# Long lists side by side: quorvane-cli past 40 amounts and CBC (Debian's
# coinor-cbc) on the same data, a 0/1 model this script writes.
#   bash bench/long_lists.sh [BUILD_DIR]        (default: build)
# Four lists, made here with a fixed seed (awk), each in its own temporary
# folder that is removed at the end:
#   a. 1,000 amounts of 1.00 to 5,000.00 (cents), the sum of 40 of them
#      (about 100,000.00): a planted match;
#   b. 1,000 amounts of 0.02 to 5,000.00 in even cents, an odd sum near
#      100,000.00: no match;
#   c. 10,000 amounts of 1.00 to 500.00, the sum of 20 of them (about 5,000.00);
#   d. 10,000 amounts of 0.02 to 500.00 in even cents, an odd sum: no match;
#   e. as b, with one more amount of 200,000.01: the amounts now have no
#      common divisor, so the search proves it from the reachable totals
#      (every other bit set: nothing packs) and not from the divisor.
# For each: quorvane-cli --max=1 (the run's first match, or the proof that
# there is none), wall and CPU seconds and peak memory from /usr/bin/time, and
# CBC's time to some solution or to infeasibility (limit 60 s). Without cbc
# its column says so (apt-get install coinor-cbc adds it).
set -euo pipefail

build=${1:-build}
cli="$build/cli/quorvane-cli"
[[ -x $cli ]] || { echo "no $cli: build quorvane-cli first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# make_list COUNT LOW_CENTS HIGH_CENTS EVEN PICKS SEED FILE [EXTRA_CENTS] -> prints the sum
make_list() {
    awk -v n="$1" -v lo="$2" -v hi="$3" -v even="$4" -v picks="$5" -v seed="$6" -v file="$7" \
        -v extra="${8:-0}" 'BEGIN {
        srand(seed)
        for (i = 0; i < n; i++) {
            c = lo + int(rand() * (hi - lo + 1))
            if (even) { c = 2 * int(c / 2); if (c < 2) c = 2 }
            a[i] = c
            printf "%d.%02d\n", int(c / 100), c % 100 > file
        }
        if (extra > 0) printf "%d.%02d\n", int(extra / 100), extra % 100 > file
        total = 0
        for (k = 0; k < picks; k++) {
            do { j = int(rand() * n) } while (j in taken)
            taken[j] = 1
            total += a[j]
        }
        if (even) total += 1   # every total of even cents is even: none is odd
        printf "%d.%02d\n", int(total / 100), total % 100
    }'
}

# An LP file for CBC: 0/1 variables, one equality row, no objective.
write_model() {  # FILE SUM MODEL
    awk -v sum="$2" '{ gsub(/\./, ""); c[NR] = $0 + 0 } END {
        print "Minimize"; print " obj: 0 x1"; print "Subject To"
        line = " total:"
        for (i = 1; i <= NR; i++) line = line " + " c[i] " x" i
        print line " = " sprintf("%d", sum * 100 + 0.5)
        print "Binary"; for (i = 1; i <= NR; i++) print " x" i
        print "End" }' "$1" > "$3"
}

seconds() { date +%s.%N; }

run_quorvane() {  # FILE SUM -> "wall cpu peakKiB status"
    local status
    set +e
    /usr/bin/time -o "$work/time" -f "%e %U %S %M" "$cli" --limit=10000 --max=1 --sum="$2" --input="$1" \
        > "$work/out" 2> /dev/null
    status=$?
    set -e
    read -r wall user system peak < <(tail -n 1 "$work/time")
    awk -v w="$wall" -v u="$user" -v s="$system" -v p="$peak" -v x="$status" \
        'BEGIN { printf "%s %.2f %s %s\n", w, u + s, p, x }'
}

run_cbc() {  # FILE SUM -> "seconds result"
    if ! command -v cbc > /dev/null; then echo "- not-installed"; return; fi
    write_model "$1" "$2" "$work/model.lp"
    local start end result
    start=$(seconds)
    result=$(timeout 70 cbc "$work/model.lp" sec 60 solve 2>&1 | grep -m1 -E "^Result - " || true)
    end=$(seconds)
    awk -v a="$start" -v b="$end" -v r="$(sed 's/^Result - //; s/ /_/g' <<< "${result:-none}")" \
        'BEGIN { printf "%.2f %s\n", b - a, r }'
}

printf '%-44s %8s %8s %9s %6s | %8s %s\n' "list" "wall s" "cpu s" "peak KiB" "exit" "cbc s" "cbc result"
for list in "a 1000 100 500000 0 40 19" "b 1000 2 500000 1 40 20" \
            "c 10000 100 50000 0 20 21" "d 10000 2 50000 1 20 22" "e 1000 2 500000 1 40 20 20000001"; do
    read -r name n lo hi even picks seed extra <<< "$list"
    file="$work/$name.txt"
    sum=$(make_list "$n" "$lo" "$hi" "$even" "$picks" "$seed" "$file" "${extra:-0}")
    read -r wall cpu peak status <<< "$(run_quorvane "$file" "$sum")"
    read -r cbcs cbcr <<< "$(run_cbc "$file" "$sum")"
    printf '%-44s %8s %8s %9s %6s | %8s %s\n' "$name: $n amounts, sum $sum" "$wall" "$cpu" "$peak" "$status" \
        "$cbcs" "$cbcr"
done
