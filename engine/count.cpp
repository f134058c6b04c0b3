#include "engine/count.h"

#include "engine/enumerate.h"
#include "engine/reach.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "amount/errors.h"
#include "engine/exact_halves.h"
#include "engine/exact_split.h"
#include "engine/exact_window.h"
#include "engine/nearest.h"
#include "engine/split.h"

namespace quorvane::engine {

// ---------------------------------------------------------------------------
// Why the count is the number of matches the walk reports
//
// 1. For each high pattern the 48-bit test's matches are the ranks
//    [first, end) of each low table it meets (engine/split.cpp, 5), and the
//    exact test's another interval of the exact table (engine/exact_split.cpp,
//    4). The union's size is the exact interval's length plus the 48-bit
//    matches that the exact test does not take (exact_split.cpp, 5); without
//    the exact test it is the 48-bit lengths alone, which needs no pattern.
//    Where reach passes over high patterns, the exact matches are those of
//    the low ranks inside the window (engine/exact_window.cpp, 1), with no
//    exact table.
//
// 2. The empty combination lies in high pattern 0 and is never tested: it is
//    taken off where it lies in the union (its total is 0 on both sides).
//    Example: 10, 20, 30 and target 0 with variance 10: the union holds the
//    empty combination and 10: the count is 1.
//
// 3. Overflow: the walk stops at the first overflowing combination, and a
//    count over every combination (every question answered Yes) reaches it;
//    so any overflow raises the error.
// ---------------------------------------------------------------------------

namespace {

constexpr std::int64_t kExactInDoubles = std::int64_t{1} << 52;

// The count over tables built beforehand: the split (none without the
// 48-bit test) and the reach of its high patterns (none where every one is
// searched).
std::int64_t countOver(const Problem& problem, int lowCount, const Split* split, const std::optional<HighReach>& reach) {
    const int n = problem.size();
    std::unique_ptr<ExactMatches> exact;
    if (problem.exact && reach) exact = makeExactInWindow(problem, *split->wholeTable(), lowCount, matchWindow(problem));
    else if (problem.exact) exact = makeExactSide(problem, lowCount);
    std::vector<std::uint32_t> binaryMatches;
    std::int64_t count = 0;
    for (std::uint32_t high = std::uint32_t{1} << (n - lowCount); high-- > 0;) {
        if (reach && !reach->reaches(high)) continue;  // no match there (engine/reach.cpp, 3)
        binaryMatches.clear();
        std::int64_t binaryCount = 0;
        if (split) {
            const auto [firstTable, endTable] = split->tablesFor(high);
            for (std::size_t table = firstTable; table < endTable; ++table) {
                const HighPatternRanks ranks = split->scan(high, table);
                if (ranks.overflowPattern >= 0) throw FloatOverflowError();
                binaryCount += static_cast<std::int64_t>(ranks.end - ranks.first);
                if (!exact && high != 0) continue;
                for (std::size_t rank = ranks.first; rank < ranks.end; ++rank) {
                    binaryMatches.push_back(split->patternAt(table, rank));
                }
            }
        }
        count += exact ? exact->countUnion(high, binaryMatches) : binaryCount;
        if (high != 0) continue;
        const bool emptyMatches = (exact && exact->matches(0, 0)) ||
                                  std::find(binaryMatches.begin(), binaryMatches.end(), 0u) != binaryMatches.end();
        // The tables hold the empty pattern unless a range leaves count 0 out.
        const bool emptyInTables = !rangeNarrows(problem.items, n) || problem.items.least <= 0;
        if (emptyMatches && emptyInTables) --count;
    }
    return count;
}

// Where the count's own tables serve the nearest's sweep: the count splits
// with reach (the 48-bit test on, no range, no overflow possible) after the
// same low entries as the sweep, so its low table and high sums are the
// sweep's two halves in plain sums, close enough to round to exact ones;
// with a target below 2^52 units the sweep's differences are exact in doubles.
bool countTablesServeNearest(const Problem& problem) {
    return !enumerationPays(problem) && problem.binaryTest && nearestSweepApplies(problem) &&
           plainSumsRoundToUnits(problem) && abs(problem.exact->target) < BigInt(kExactInDoubles);
}

}  // namespace

std::int64_t CountMatches(const Problem& problem) {
    if (enumerationPays(problem)) return countSmallCombinations(problem);
    const int lowCount = lowEntriesWithReach(problem);
    const bool overflowPossible = OverflowPossible(problem.entries, problem.target);
    std::optional<Split> split;
    std::optional<HighReach> reach;
    if (problem.binaryTest) {
        split.emplace(problem, lowCount, overflowPossible);
        reach = splitReach(problem, *split, overflowPossible);
    }
    return countOver(problem, lowCount, split ? &*split : nullptr, reach);
}

CountWithNearest CountMatchesWithNearest(const Problem& problem, std::size_t nearestCount) {
    if (nearestCount == 0 || !countTablesServeNearest(problem)) {
        const std::int64_t matches = CountMatches(problem);
        return {matches, NearestCombinations(problem, nearestCount)};
    }
    const int lowCount = lowEntriesWithReach(problem);
    std::optional<Split> split(std::in_place, problem, lowCount, false);
    std::vector<PatternSum> highSums = splitHighSums(problem, *split);
    const std::optional<HighReach> reach = splitReach(problem, *split, false, highSums);
    const std::int64_t matches = countOver(problem, lowCount, &*split, reach);
    std::vector<LowPartial> low = split->releaseWholeTable();
    split.reset();
    ExactHalves<PlainHalfInUnits> halves = exactHalvesOfPlain(problem, std::move(low), std::move(highSums));
    return {matches, NearestCombinations(problem, nearestCount, std::move(halves))};
}

}  // namespace quorvane::engine
