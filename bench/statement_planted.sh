#!/bin/bash
# quorvane-cli with several sums as a whole process: planted statements, each
# sum the total of a group of open items, among distractors and amounts equal
# to a planted one (so that ambiguity arises).
#   bench/statement_planted.sh BUILD_FOLDER [EXTRA_OPTION...]
#   SIZES=200 bench/statement_planted.sh build --items=2..3   (the first alone)
#   SIZES= LEDGERS=1000 bench/statement_planted.sh build      (one ledger alone)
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

# A ledger: `n` open items of `customers` customers, each with its invoice
# number (INV-10001, ...), customer (C01, ...), issue date (over 2025) and
# amount (1.00 to 5,000.00); `sums` payments in the same CSV, each of 2 to 8
# of one customer's unpaid items (2, 3, ..., 8, 2, ...), consecutive in date,
# dated 1 to 60 days after the latest of them; every third payment's
# reference names its invoices, the others say "Payment". Beside it,
# $dir/planted-N holds each payment's row and its items' rows, and
# $dir/days-N the days from a payment's earliest item to its date, at most.
ledger() {  # amounts customers sums seed
    awk -v n="$1" -v customers="$2" -v sums="$3" -v seed="$4" -v planted="$dir/planted-$1" -v daysout="$dir/days-$1" '
    function iso(z,    era, doe, yoe, y, doy, mp, d, m) {  # days since 1970-01-01 -> YYYY-MM-DD
        z += 719468; era = int(z / 146097); doe = z - era * 146097
        yoe = int((doe - int(doe / 1460) + int(doe / 36524) - int(doe / 146096)) / 365)
        y = yoe + era * 400; doy = doe - (365 * yoe + int(yoe / 4) - int(yoe / 100))
        mp = int((5 * doy + 2) / 153); d = doy - int((153 * mp + 2) / 5) + 1
        m = mp < 10 ? mp + 3 : mp - 9; if (m <= 2) y++
        return sprintf("%04d-%02d-%02d", y, m, d)
    }
    BEGIN {
        srand(seed); start = 20089  # 2025-01-01
        for (i = 1; i <= n; i++) {
            amount[i] = 100 + int(rand() * 499901); who[i] = 1 + int(rand() * customers)
            day[i] = start + int(rand() * 365)
        }
        # Each customer'"'"'s items in date order.
        for (c = 1; c <= customers; c++) count[c] = 0
        for (i = 1; i <= n; i++) { c = who[i]; k = ++count[c]; item[c, k] = i
            for (j = k; j > 1 && day[item[c, j - 1]] > day[item[c, j]]; j--) { t = item[c, j]; item[c, j] = item[c, j - 1]; item[c, j - 1] = t } }
        widest = 0
        for (s = 1; s <= sums; s++) {
            size = 2 + (s - 1) % 7
            # A customer with `size` consecutive unpaid items, from a random start.
            for (tries = 0; tries < 10000; tries++) {
                c = 1 + int(rand() * customers); if (count[c] < size) continue
                from = 1 + int(rand() * (count[c] - size + 1)); free = 1
                for (k = from; k < from + size; k++) if (paid[item[c, k]]) free = 0
                if (free) break
            }
            total = 0; names = ""; latest = 0; earliest = 1e9; m = 0
            for (k = from; k < from + size; k++) {
                i = item[c, k]; paid[i] = s; total += amount[i]; r[++m] = i + 1
                names = names (names == "" ? "" : " ") sprintf("INV-%d", 10000 + i)
                if (day[i] > latest) latest = day[i]; if (day[i] < earliest) earliest = day[i]
            }
            for (a = 2; a <= m; a++) for (b = a; b > 1 && r[b - 1] > r[b]; b--) { t = r[b]; r[b] = r[b - 1]; r[b - 1] = t }
            rows = r[1]; for (a = 2; a <= m; a++) rows = rows " " r[a]
            payday = latest + 1 + int(rand() * 60)
            if (payday - earliest > widest) widest = payday - earliest
            pay[s] = sprintf("%d.%02d,C%02d,%s,%s", int(total / 100), total % 100, c, iso(payday),
                             s % 3 == 0 ? "Paid " names : "Payment")
            print (s + 1) ": " rows > planted
        }
        print widest > daysout
        print "Invoice,Customer,Date,Open,Paid,Payer,PaidOn,Reference"
        for (i = 1; i <= n; i++) {
            printf "INV-%d,C%02d,%s,%d.%02d,%s\n", 10000 + i, who[i], iso(day[i]), int(amount[i] / 100), amount[i] % 100,
                   i <= sums ? pay[i] : ",,,"
        }
    }'
}

# How many payments came back with exactly their planted items, from the
# JSON Lines of a statement.
planted_found() {  # planted-file json-output
    awk 'FNR == NR { split($0, p, ": "); want[p[1]] = p[2]; next }
         /"sum_row"/ {
             row = $0; sub(/.*"sum_row":/, "", row); sub(/,.*/, "", row)
             rows = $0; sub(/.*"rows":\[/, "", rows); sub(/\].*/, "", rows); gsub(/,/, " ", rows)
             if (want[row] == rows) same++
             all++
         }
         END { printf "%d of %d payments matched to exactly their planted items", same, all }' "$1" "$2"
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
for size in ${SIZES-200 1000}; do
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
# The ledgers with customers, dates and references: with the group and date
# columns (and --days as wide as the widest planted payment), then the
# amounts alone.
narrowed="--group-column=Customer --sums-group-column=Payer --date-column=Date --sums-date-column=PaidOn"
narrowed="$narrowed --label-column=Invoice --sums-reference-column=Reference"
for size in ${LEDGERS-200 1000}; do
    case $size in
    200) ledger 200 20 20 21 > "$dir/ledger-200.csv" ;;
    1000) ledger 1000 40 50 51 > "$dir/ledger-1000.csv" ;;
    *)
        echo "LEDGERS holds 200 and/or 1000, not $size" >&2
        exit 2 ;;
    esac
    days=$(cat "$dir/days-$size")
    # shellcheck disable=SC2086
    line=$(measured "$dir/ledger-$size.csv" "$size" $narrowed --days="$days" "$@")
    "$cli" --csv --input="$dir/ledger-$size.csv" --column=Open --sums-column=Paid --limit="$size" \
        $narrowed --days="$days" --format=json "$@" > "$dir/json" 2>/dev/null || true
    echo "ledger of $size items with customers and dates (--days=$days) $*: $line; $(planted_found "$dir/planted-$size" "$dir/json")"
    echo "ledger of $size items, amounts alone $*: $(measured "$dir/ledger-$size.csv" "$size" "$@")"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
