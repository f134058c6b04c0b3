#!/usr/bin/env bash
# Past 40 amounts beside a plain dynamic programme (plain_dp.c of the shared
# references: modes first, exists and count), whole processes alternating,
# ROUNDS rounds (default 3), the medians of wall time and peak memory and
# their ratios. Each case's answer is compared first: the first match by its
# combination number, the count modulo 2^64 (plain_dp counts modulo 2^64),
# "none" against "Status: Solution Not Found".
#   bash bench/long_plain_dp.sh [--plain PATH/plain_dp.c] [--rounds N] [BUILD]
# Lists made here by awk with fixed seeds, in a temporary folder removed at
# the end:
#   a3     1,000 amounts of 0.001 to 1,000.000, the sum of 172 of them
#   a3none the same amounts made even (in units of 0.001), an odd sum: no match
#   wide   1,000 amounts of 0.01 to 1,000,000.00, the sum of 40 of them
#   c10k   10,000 amounts of 0.01 to 100,000.00, the sum of 20 of them
#   c100   100 amounts of 1.00 to 5,000.00, the sum of 50 of them: --count
set -euo pipefail
cd "$(dirname "$0")/.."

plain_source=../shared/bench/plain_dp.c rounds=3 build=build
while [ $# -gt 0 ]; do
  case "$1" in
    --plain) plain_source="$2"; shift 2 ;;
    --rounds) rounds="$2"; shift 2 ;;
    *) build="$1"; shift ;;
  esac
done
cli="$build/cli/quorvane-cli"
[[ -x $cli ]] || { echo "no $cli: build quorvane-cli first" >&2; exit 2; }
[[ -f $plain_source ]] || { echo "no $plain_source: pass --plain" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/plain_dp" "$plain_source"

# make_list COUNT LOW HIGH DECIMALS PICKS SEED FILE EVEN -> prints the sum
make_list() {
  awk -v n="$1" -v lo="$2" -v hi="$3" -v d="$4" -v picks="$5" -v seed="$6" -v file="$7" -v even="$8" 'BEGIN {
    srand(seed); s = 1; for (k = 0; k < d; k++) s *= 10
    for (i = 0; i < n; i++) {
      c = lo + int(rand() * (hi - lo + 1)); if (even) { c = 2 * int(c / 2); if (c < 2) c = 2 }
      a[i] = c; printf "%d.%0" d "d\n", int(c / s), c % s > file
    }
    t = 0; for (k = 0; k < picks; k++) { do { j = int(rand() * n) } while (j in tk); tk[j] = 1; t += a[j] }
    if (even) t += 1
    printf "%d.%0" d "d\n", int(t / s), t % s }'
}

timed() {  # OUT COMMAND... -> "wall peakKiB" (stdout to OUT)
  local out=$1; shift
  /usr/bin/time -o "$work/time" -f "%e %M" "$@" > "$out" 2> "$out.err" || true
  tail -n 1 "$work/time"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The answer each side gives, in one form: a combination number, a count
# modulo 2^64, or none.
cli_answer() {  # OUT MODE
  python3 - "$1" "$2" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
if "Status: Solution Not Found" in text: print("none"); sys.exit()
if sys.argv[2] == "count":
    m = re.search(r"Matches: (\d+)", text); print(int(m.group(1)) % 2**64 if m else "refused"); sys.exit()
m = re.search(r"Combination: (\d+) of (\d+)", text)
print(int(m.group(2)) - int(m.group(1)) if m else "refused")
PY
}
plain_answer() {  # OUT MODE
  python3 - "$1" "$2" <<'PY'
import sys
text = open(sys.argv[1]).read().strip()
if text == "none": print("none")
elif sys.argv[2] == "exists": print("found")
elif sys.argv[2] == "count": print(text.split("=")[1])
else: print(sum(1 << (int(r) - 1) for r in text.split(":")[1].split()))
PY
}

printf '%-8s %-6s %10s %10s %8s | %10s %10s %8s | %s\n' case mode "qv s" "plain s" ratio "qv MiB" "plain MiB" ratio answers
for case_line in "a3 1000 1 1000000 3 172 31 0 first" "a3none 1000 1 1000000 3 172 31 1 exists" \
            "wide 1000 1 100000000 2 40 32 0 exists" "c10k 10000 1 10000000 2 20 33 0 first" \
            "c100 100 100 500000 2 50 41 0 count"; do
  read -r name n lo hi dec picks seed even mode <<< "$case_line"
  sum=$(make_list "$n" "$lo" "$hi" "$dec" "$picks" "$seed" "$work/$name.txt" "$even")
  flags=(--limit=10000 --max=1)
  [ "$mode" = count ] && flags=(--limit=10000 --count)
  : > "$work/qv.times"; : > "$work/plain.times"
  for ((r = 0; r < rounds; r++)); do
    timed "$work/qv.out" "$cli" "${flags[@]}" --sum="$sum" --input="$work/$name.txt" >> "$work/qv.times"
    timed "$work/plain.out" sh -c "exec '$work/plain_dp' $mode $sum 0 $dec < '$work/$name.txt'" >> "$work/plain.times"
  done
  qa=$(cli_answer "$work/qv.out" "$mode"); pa=$(plain_answer "$work/plain.out" "$mode")
  agree="same"
  if [ "$mode" = exists ]; then
    [ "$qa" = none ] && [ "$pa" = none ] || { [ "$qa" != none ] && [ "$qa" != refused ] && [ "$pa" != none ]; } || agree="DIFFER"
  else
    [ "$qa" = "$pa" ] || agree="DIFFER"
  fi
  [ "$qa" = refused ] && agree="refused: $(head -c 160 "$work/qv.out.err")"
  qs=$(awk '{ print $1 }' "$work/qv.times" | median); ps=$(awk '{ print $1 }' "$work/plain.times" | median)
  qm=$(awk '{ print $2 / 1024 }' "$work/qv.times" | median); pm=$(awk '{ print $2 / 1024 }' "$work/plain.times" | median)
  awk -v c="$name" -v m="$mode" -v qs="$qs" -v ps="$ps" -v qm="$qm" -v pm="$pm" -v a="$agree" 'BEGIN {
    printf "%-8s %-6s %10.2f %10.2f %7.2fx | %10.0f %10.0f %7.2fx | %s\n", c, m, qs, ps, (ps > 0 ? qs / ps : 0), qm, pm, (pm > 0 ? qm / pm : 0), a }'
done
