#include "engine/split/reach.h"

#include "engine/common/merge.h"
#include "engine/common/table_memory.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace quorvane::engine {

// ---------------------------------------------------------------------------
// Why every match lies in the window
//
// 1. Let W = sum |v_i| + |T| + |V| (the stored entries v_i, the target T and
//    the variance V, V+ = max(V, 0)) and P the real sum of a combination's
//    stored entries. A match has P within [T - V+ - margin, T + V+ + margin],
//    margin = 2^-30 W + 2^-100:
//    - 48 bits: the run's Sum is at most 40 stored additions of partial
//      sums below 2W, each off by at most 2^-40 of its value or, below
//      2^-128 (stored as zero), by 2^-128: |Sum - P| < 2^-33 W + 2^-121.
//      A match has Sum == T, or |store(Sum - T)| <= V, hence
//      |Sum - T| <= V + 2^-39 V + 2^-127; with V < 0 only Sum == T.
//    - exact: each stored value is the exact value of its text rounded
//      twice (to 64 and to 40 significant bits; below 2^-128 to zero), off
//      by at most 2^-39 of it plus 2^-127, and so are T and V; an exact
//      match has |E - e_T| <= e_V, hence |P - T| <= V+ + 2^-37 W + 2^-120.
//    Example: 40 amounts of about 1,000.00 give W about 60,000 and a margin
//    of 6E-5: a hundredth of a cent on each side of an exact target.
//
// 2. Plain doubles. The searches add plain sums in doubles: a sum of at most
//    40 stored values (each exact in a double) rounds at most 40 times by
//    2^-53 of a value below W, and the window's ends and their differences
//    with such sums once or twice more: below 2^-46 W in all, far inside
//    the margin, which is why the window is that wide.
//
// 3. The split. A combination of the split is a low pattern (its plain sum
//    L, one of the sorted low sums) and a high pattern (its plain sum H):
//    P = L + H. By 1 and 2, a high pattern with a match has some low sum in
//    [window.low - H, window.high - H]. The sweep takes the high sums
//    ascending; window.low - H then descends (subtraction rounds
//    monotonically), so the first low rank at or above it only moves down,
//    and it reaches iff that rank's sum is at most window.high - H. The
//    split's table holds the stored folds of the low patterns, not their
//    plain sums: they differ by less than 2^-33 W (1), inside the margin
//    too, so the sweep over that table misses no pattern either. Every
//    other high pattern is passed over, as the run passes over its failed
//    combinations. (Where an overflow is possible the split does not pass
//    any over: it must find the first overflowing combination, which the
//    window does not bound.)
// ---------------------------------------------------------------------------

double magnitudeOf(const Problem& problem) {
    double magnitude = std::fabs(static_cast<double>(problem.target)) + std::fabs(static_cast<double>(problem.variance));
    for (const Wide v : problem.entries) magnitude += std::fabs(static_cast<double>(v));
    return magnitude;
}

MatchWindow matchWindow(const Problem& problem) {
    const double margin = 0x1p-30 * magnitudeOf(problem) + 0x1p-100;
    const double reach = std::max(static_cast<double>(problem.variance), 0.0) + margin;
    return {static_cast<double>(problem.target) - reach, static_cast<double>(problem.target) + reach};
}

std::vector<PatternSum> sortedPatternSums(std::span<const Wide> entries) {
    std::vector<PatternSum> sums = freshTable<PatternSum>(std::size_t{1} << entries.size());
    sums[0] = {0, 0};
    // As the low table is built (engine/common/merge.h): the sums with entry t are
    // the old ones plus v_t, in the same order.
    for (std::size_t t = 0; t < entries.size(); ++t) {
        const auto value = static_cast<double>(entries[t]);
        const std::uint32_t bit = std::uint32_t{1} << t;
        mergeWithMade(sums.data(), std::size_t{1} << t,
                      [&](const PatternSum& p) { return PatternSum{p.sum + value, p.pattern | bit}; });
    }
    return sums;
}

RankRange windowRanks(std::span<const SumEntry<double>> low, std::span<const double> highEntries, std::uint32_t high,
                      MatchWindow window) {
    double plain = 0;  // added as sortedPatternSums adds it
    for (std::uint32_t bits = high; bits != 0; bits &= bits - 1) {
        plain += highEntries[static_cast<std::size_t>(std::countr_zero(bits))];
    }
    const double from = window.low - plain;
    const double to = window.high - plain;
    const auto first = static_cast<std::size_t>(
        std::lower_bound(low.begin(), low.end(), from, [](const SumEntry<double>& p, double key) { return p.sum < key; }) -
        low.begin());
    std::size_t end = first;
    while (end < low.size() && low[end].sum <= to) ++end;
    return {first, end};
}

bool reachApplies(const Problem& problem, bool overflowPossible) {
    return problem.binaryTest && !rangeNarrows(problem.items, problem.size()) && !overflowPossible;
}

PlainHalves plainHalves(const Problem& problem, int lowCount) {
    const std::span<const Wide> entries(problem.entries);
    const auto low = static_cast<std::size_t>(lowCount);
    return {sortedPatternSums(entries.first(low)), sortedPatternSums(entries.subspan(low))};
}

HighReach plainReach(const Problem& problem, const PlainHalves& halves) {
    const std::vector<PatternSum>& low = halves.low;
    return HighReach(low.size(), [&](std::size_t rank) { return low[rank].sum; }, halves.high, matchWindow(problem));
}

int lowEntriesWithReach(const Problem& problem) {
    const int n = problem.size();
    const bool thinned = problem.binaryTest && !rangeNarrows(problem.items, n) &&
                         !OverflowPossible(problem.entries, problem.target);
    return thinned && n >= 20 ? n / 2 : lowEntriesFor(n);
}

std::uint64_t HighReach::count() const {
    std::uint64_t total = 0;
    for (const std::uint64_t word : bits_) total += static_cast<std::uint64_t>(std::popcount(word));
    return total;
}

}  // namespace quorvane::engine
