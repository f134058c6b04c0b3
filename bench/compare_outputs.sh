#!/usr/bin/env bash
# Byte-for-byte: quorvane-cli of this tree against quorvane-cli of an earlier
# commit, on random runs (standard output, standard error and exit status of
# each must be the same). The earlier program is built from `git archive` of
# that commit into BUILD/compare-base (with the compiler cache where there is
# one), the program alone.
#
#   bash bench/compare_outputs.sh BASE-COMMIT [--runs N] [--seed S] [BUILD]
#
# The runs mix list sizes up to 40 (--limit=40), whole, cent and signed
# amounts, huge exponents, targets that some combination meets and targets
# none meets, variances, and every output form and mode: the plain lines,
# --rows, csv, json, --max, --items, --count, --nearest, --clean and --decimal=,.
set -euo pipefail
cd "$(dirname "$0")/.."

base="" runs=300 seed=25 build=build
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    *) if [ -z "$base" ]; then base="$1"; else build="$1"; fi; shift ;;
  esac
done
[ -n "$base" ] || { echo "usage: bash bench/compare_outputs.sh BASE-COMMIT [--runs N] [--seed S] [BUILD]" >&2; exit 2; }

cmake --build "$build" --target quorvane-cli -j2 >/dev/null
work="$build/compare-base"
if [ "$(cat "$work/commit" 2>/dev/null)" != "$(git rev-parse "$base")" ]; then
  rm -rf "$work"
  mkdir -p "$work/src"
  git archive "$base" | tar -x -C "$work/src"
  git rev-parse "$base" >"$work/commit"
fi
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$work/src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DQUORVANE_BUILD_GUI=OFF -DQUORVANE_BUILD_TESTS=OFF \
  -DQUORVANE_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$work/build" --target quorvane-cli -j2 >/dev/null

python3 - "$build/cli/quorvane-cli" "$work/build/cli/quorvane-cli" "$runs" "$seed" <<'PY'
import random, subprocess, sys

new, old, runs, seed = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
rng = random.Random(seed)

def amount(kind):
    if kind == "whole":
        return str(rng.randint(1, 30))
    if kind == "cents":
        return f"{rng.randint(1, 99999) / 100:.2f}"
    if kind == "signed":
        return f"{rng.choice(['', '-'])}{rng.randint(1, 5000) / 100:.2f}"
    if kind == "huge":
        return f"{rng.choice(['', '-'])}{rng.randint(4, 9)}E{rng.randint(35, 37)}"
    return rng.choice(["10.10", "20.20", "30.30", "0.5", "1E-3", "2.95E-39", "12.5", "7.5"])

def case():
    kind = rng.choice(["whole", "whole", "cents", "signed", "huge", "mixed"])
    big = rng.random() < 0.15
    n = rng.randint(25, 40) if big else rng.randint(0, 22)
    texts = [amount(kind if kind != "mixed" else rng.choice(["whole", "cents", "other"])) for _ in range(n)]
    args = []
    if n > 30:
        args.append("--limit=40")
    if texts and rng.random() < 0.7:
        chosen = [t for t in texts if rng.random() < 0.4] or texts[:1]
        total = sum(float(t) for t in chosen)
        target = f"{total:.2f}" if kind != "huge" else repr(total)
    else:
        target = rng.choice(["0.01", "0", "15", "100.01", "-3", "1E38"])
    args.append(f"--sum={target}")
    if rng.random() < 0.2:
        args.append(f"--variance={rng.choice(['0.01', '0.5', '-1', '2'])}")
    form = rng.choice(["text", "text", "rows", "csv", "json"])
    if form == "rows":
        args.append("--rows")
    elif form != "text":
        args.append(f"--format={form}")
    mode = rng.choice(["list", "list", "list", "max", "items", "count", "nearest"])
    if big and mode == "list":
        mode = rng.choice(["max", "items", "count"])
    if mode == "max":
        args.append(f"--max={rng.randint(1, 5)}")
    elif mode == "items":
        least = rng.randint(1, 3)
        args.append(f"--items={least}..{least + rng.randint(0, 3)}")
        if big:
            args.append("--max=3")
    elif mode == "count":
        args.append("--count")
    elif mode == "nearest":
        args.append(f"--nearest={rng.randint(1, 6)}")
    # A listing of whole amounts can run to millions of lines: keep it to a few thousand.
    if mode == "list" and kind == "whole" and n > 14:
        args.append("--max=2000")
    # Texts as exported (a currency sign, a code) or with the other separator.
    style = rng.random()
    if style < 0.1:
        args.append("--clean")
        texts = [rng.choice(["$", "", "\u20ac"]) + t + rng.choice(["", " EUR", " USD"]) for t in texts]
    elif style < 0.2:
        args = [a.replace(".", ",") if a.startswith(("--sum", "--variance")) else a for a in args]
        args.append("--decimal=,")
        texts = [t.replace(".", ",") for t in texts]
    return args + texts

failures = 0
for run in range(runs):
    args = case()
    results = [subprocess.run([program] + args, capture_output=True, timeout=120) for program in (new, old)]
    same = all(getattr(results[0], f) == getattr(results[1], f) for f in ("stdout", "stderr", "returncode"))
    if not same:
        failures += 1
        print(f"run {run}: differs: {' '.join(args)}", file=sys.stderr)
print(f"{runs - failures} of {runs} runs byte for byte the same (seed {seed})")
sys.exit(1 if failures else 0)
PY
