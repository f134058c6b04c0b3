#!/usr/bin/env bash
# Whole-process timings of quorvane-cli beside the plain methods: each case
# runs its quorvane-cli command and its reference command one after the
# other, the two alternating, for 7 rounds (ROUNDS), and the table shows the
# median wall time and peak memory of each and the ratio of the medians.
# The references are small C programs of the plain methods in
# bench/reference/, built here into BUILD/bench-reference.
#
#   bash bench/side_by_side.sh [--cli PATH] [--rounds N] [--only REGEX] [BUILD]
#
# BUILD is the build folder (default build); quorvane-cli is built there
# unless --cli names another one (e.g. the program of an earlier commit).
# Before it times anything the script checks that both sides answer the same
# question: a listing reference writes the same bytes as quorvane-cli, a
# counting one prints the count `quorvane-cli --count` prints for the same
# case; and a few small cases check the references' counts on their own.
# A case whose two sides differ stops the run with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."

cli="" rounds=7 only="" build=build
while [ $# -gt 0 ]; do
  case "$1" in
    --cli) cli="$2"; shift 2 ;;
    --rounds) rounds="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    *) build="$1"; shift ;;
  esac
done

if [ -z "$cli" ]; then
  cmake --build "$build" --target quorvane-cli -j2 >/dev/null
  cli="$build/cli/quorvane-cli"
fi
refs="$build/bench-reference"
mkdir -p "$refs"
for program in measure listing items mitm; do
  cc -O2 -Wall -Wextra -o "$refs/$program" "bench/reference/$program.c"
done

# The benchmarks' no-match list: n amounts of whole even cents (12.34,
# 25.02, ...), so no total is an odd cent; the mid-range target is the odd
# cent at half the total, the target for 2..5 amounts the odd cent half-way
# between the smallest pair and the largest five.
amounts() {
  awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) { c = 2 * (617 + (4567 * i) % 99991); printf "%d.%02d\n", int(c / 100), c % 100 } }'
}
mid_target() {
  amounts "$1" | awk '{ split($1, p, "."); t += p[1] * 100 + p[2] } END { c = int(t / 2); if (c % 2 == 0) c++; printf "%d.%02d\n", int(c / 100), c % 100 }'
}
small_target() {
  amounts "$1" | sort -n | awk '{ split($1, p, "."); v[NR] = p[1] * 100 + p[2] } END { lo = v[1] + v[2]; hi = 0; for (i = NR - 4; i <= NR; i++) hi += v[i]; c = int((lo + hi) / 2); if (c % 2 == 0) c++; printf "%d.%02d\n", int(c / 100), c % 100 }'
}

ones_to_30=$(seq 1 30 | tr '\n' ' ')
# Each case: its name, quorvane-cli's command, the reference's command and
# what must be the same on both sides: `bytes` (the whole output), `count`
# (the reference's "Matches: N" and that of quorvane-cli's command with
# --count), or `none: WHY` where the two sides answer different questions
# on purpose.
declare -a names commands references answers
add_case() { names+=("$1"); commands+=("$2"); references+=("$3"); answers+=("$4"); }

add_case "1..30 --sum=131 (1,019,122 matches) > /dev/null" \
  "$cli --sum=131 $ones_to_30" "$refs/listing text 131 $ones_to_30" bytes
add_case "the same, --rows" "$cli --rows --sum=131 $ones_to_30" "$refs/listing rows 131 $ones_to_30" bytes
add_case "the same, --format=csv" "$cli --format=csv --sum=131 $ones_to_30" "$refs/listing csv 131 $ones_to_30" bytes
add_case "the same, --format=json" "$cli --format=json --sum=131 $ones_to_30" "$refs/listing json 131 $ones_to_30" bytes
for n in 30 40; do
  list=$(amounts $n | tr '\n' ' ')
  small=$(small_target $n)
  add_case "$n amounts --items=2..5, no match, --sum=$small (mid-range of 2..5)" \
    "$cli --limit=40 --items=2..5 --sum=$small $list" "$refs/items 2 5 $small 0 $list" count
  mid=$(mid_target $n)
  add_case "$n amounts --items=2..5, no match, --sum=$mid (half the total)" \
    "$cli --limit=40 --items=2..5 --sum=$mid $list" "$refs/items 2 5 $mid 0 $list" count
done
for n in 32 34 36 38 40; do
  list=$(amounts $n | tr '\n' ' ')
  mid=$(mid_target $n)
  add_case "$n amounts, no match, --sum=$mid (mid-range)" "$cli --limit=40 --sum=$mid $list" "$refs/mitm $mid 0 $list" count
done
list40=$(amounts 40 | tr '\n' ' ')
mid40=$(mid_target 40)
add_case "40 amounts, no match, --sum=0.01" "$cli --limit=40 --sum=0.01 $list40" "$refs/mitm 0.01 0 $list40" count
# With matches: the sum of the first 20 amounts of the list, in cents that
# doubles do not add exactly.
planted40=$(amounts 40 | head -n 20 | awk '{ split($1, p, "."); t += p[1] * 100 + p[2] } END { printf "%d.%02d\n", int(t / 100), t % 100 }')
add_case "40 amounts with matches, --sum=$planted40 (the first 20)" \
  "$cli --limit=40 --sum=$planted40 $list40" "$refs/mitm $planted40 0 $list40" count
add_case "40 amounts --nearest=10 --sum=$mid40 (reference: the full search)" \
  "$cli --limit=40 --nearest=10 --sum=$mid40 $list40" "$cli --limit=40 --sum=$mid40 $list40" \
  "none: the nearest against the search it must keep up with"

# The references' own counts on small cases where reading the texts as
# doubles went wrong (0.10 + 0.20 is no 0.30 in doubles).
expect_count() {
  local expected="$1" got
  shift
  got=$("$@" | sed -n 's/^Matches: //p' || true)
  if [ "$got" != "$expected" ]; then
    echo "side_by_side: \"$*\" counts ${got:-nothing}, not $expected" >&2
    exit 1
  fi
}
expect_count 1 "$refs/items" 2 2 0.30 0 0.10 0.20
expect_count 1 "$refs/mitm" 0.30 0 0.10 0.20
expect_count 1 "$refs/mitm" 30.30 0 10.10 20.20
expect_count 2 "$refs/items" 1 3 1.05 0.05 0.50 0.55 1.00
expect_count 1 "$refs/mitm" -0.01 0 0.10 -0.11 5

# Both sides of every case must answer the same question.
count_of() { ("$@" || true) | sed -n 's/^Matches: //p'; }
for i in "${!names[@]}"; do
  if [ -n "$only" ] && ! [[ "${names[$i]}" =~ $only ]]; then continue; fi
  case "${answers[$i]}" in
    bytes)
      if ! cmp -s <(${commands[$i]} || true) <(${references[$i]} || true); then
        echo "side_by_side: the reference of \"${names[$i]}\" writes other bytes than quorvane-cli" >&2
        exit 1
      fi ;;
    count)
      ours=$(count_of ${commands[$i]/ / --count })
      theirs=$(count_of ${references[$i]})
      if [ -z "$ours" ] || [ "$ours" != "$theirs" ]; then
        echo "side_by_side: \"${names[$i]}\": quorvane-cli counts ${ours:-nothing}, the reference ${theirs:-nothing}" >&2
        exit 1
      fi ;;
  esac
done

printf '%s\n' "${names[@]}" >"$refs/names"
printf '%s\n' "${commands[@]}" >"$refs/commands"
printf '%s\n' "${references[@]}" >"$refs/references"
python3 - "$rounds" "$only" "$refs" <<'PY'
import os, re, statistics, subprocess, sys

rounds, only, refs = int(sys.argv[1]), sys.argv[2], sys.argv[3]
read = lambda name: open(os.path.join(refs, name)).read().splitlines()
cases = [c for c in zip(read("names"), read("commands"), read("references")) if not only or re.search(only, c[0])]

def run(command):
    """Wall time in ms, peak memory in MiB and CPU time in ms of one process, output to /dev/null."""
    out = subprocess.run([os.path.join(refs, "measure")] + command.split(), capture_output=True, text=True, check=True)
    micros, kib, _, cpu = out.stdout.split()
    return int(micros) / 1000, int(kib) / 1024, int(cpu) / 1000

print(f"{rounds} rounds, alternating; medians of whole processes (wall time, CPU time, peak memory)")
print(f"| case | quorvane-cli | reference | ratio | CPU ratio |")
print(f"|---|---|---|---|---|")
for name, command, reference in cases:
    ours, theirs = [], []
    for r in range(rounds):
        pair = [(ours, command), (theirs, reference)]
        for samples, c in (pair if r % 2 == 0 else pair[::-1]):
            samples.append(run(c))
    t_ours = statistics.median(s[0] for s in ours)
    t_ref = statistics.median(s[0] for s in theirs)
    m_ours = statistics.median(s[1] for s in ours)
    m_ref = statistics.median(s[1] for s in theirs)
    c_ours = statistics.median(s[2] for s in ours)
    c_ref = statistics.median(s[2] for s in theirs)
    print(f"| {name} | {t_ours:.1f} ms, CPU {c_ours:.1f} ms, {m_ours:.1f} MiB | {t_ref:.1f} ms, CPU {c_ref:.1f} ms, {m_ref:.1f} MiB "
          f"| {t_ours / t_ref:.2f}x | {c_ours / max(c_ref, 0.001):.2f}x |", flush=True)
PY
