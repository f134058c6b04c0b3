#include "engine/split/count.h"

#include "engine/split/enumerate.h"
#include "engine/split/reach.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <optional>
#include <vector>

#include "amount/errors.h"
#include "engine/split/binary_window.h"
#include "engine/exact/exact_count.h"
#include "engine/exact/exact_halves.h"
#include "engine/exact/exact_split.h"
#include "engine/exact/exact_window.h"
#include "engine/split/nearest.h"
#include "engine/split/split.h"

namespace quorvane::engine {

// ---------------------------------------------------------------------------
// Why the count is the number of matches the walk reports
//
// 1. The match test is the exact one where it is on, else the 48-bit one
//    (engine/common/problem.h). For each high pattern the exact matches are an
//    interval of the exact table (engine/exact/exact_split.cpp, 4), or, where
//    reach passes over high patterns, the exactly tested low ranks inside
//    the window (engine/exact/exact_window.cpp, 1), with no exact table; without
//    the exact test the 48-bit matches are the ranks [first, end) of each
//    low table the pattern meets (engine/split/split.cpp, 5), counted by their
//    lengths alone, which needs no pattern.
//
// 2. The empty combination lies in high pattern 0 and is never tested: it is
//    taken off where it matches (its total is 0 by either test).
//    Example: 10, 20, 30 and target 0 with variance 10: the matches are the
//    empty combination and 10: the count is 1.
//
// 3. Overflow: the walk stops at the first overflowing combination, and a
//    count over every combination (every question answered Yes) reaches it;
//    so any overflow raises the error. With the exact test on, the 48-bit
//    split is built only where an overflow is possible, for that alone.
// ---------------------------------------------------------------------------

namespace {

// The tables a count works over: the split (none without the 48-bit test,
// or where windows stand in for it until one is crowded), the windows of
// the plain low table (none: the split serves), and the reach of the high
// patterns (none where every one is searched).
struct CountTables {
    std::optional<Split> split;
    std::optional<BinaryInWindow> windows;
    std::optional<HighReach> reach;
};

// The 48-bit matches of one high pattern: appended to `patterns` where
// `wanted` (or found in windows), counted either way; an overflow there
// raises the error.
std::int64_t binaryMatchesOf(const Problem& problem, int lowCount, CountTables& tables, std::uint32_t high,
                             std::vector<std::uint32_t>& patterns, bool wanted) {
    if (tables.windows && !tables.split) {
        if (tables.windows->appendMatches(high, patterns, BinaryInWindow::kRankLimit)) {
            return static_cast<std::int64_t>(patterns.size());
        }
        tables.split.emplace(problem, lowCount, false);  // a crowded window (engine/split/listing.cpp, 6)
    }
    if (!tables.split) return 0;
    std::int64_t count = 0;
    const auto [firstTable, endTable] = tables.split->tablesFor(high);
    for (std::size_t table = firstTable; table < endTable; ++table) {
        const HighPatternRanks ranks = tables.split->scan(high, table);
        if (ranks.overflowPattern >= 0) throw FloatOverflowError();
        count += static_cast<std::int64_t>(ranks.end - ranks.first);
        if (!wanted) continue;
        for (std::size_t rank = ranks.first; rank < ranks.end; ++rank) patterns.push_back(tables.split->patternAt(table, rank));
    }
    return count;
}

// The count over the tables, `exact` the exact test's side (none without it:
// the 48-bit test's matches; with it, the tables' 48-bit matches only raise
// an overflow, 3).
std::int64_t countOver(const Problem& problem, int lowCount, CountTables& tables, const ExactMatches* exact) {
    const int n = problem.size();
    std::vector<std::uint32_t> binaryMatches;
    std::int64_t count = 0;
    for (std::uint32_t high = std::uint32_t{1} << (n - lowCount); high-- > 0;) {
        if (tables.reach && !tables.reach->reaches(high)) continue;  // no match there (engine/split/reach.cpp, 3)
        binaryMatches.clear();
        const std::int64_t binaryCount = binaryMatchesOf(problem, lowCount, tables, high, binaryMatches, !exact && high == 0);
        count += exact ? exact->count(high) : binaryCount;
        if (high != 0) continue;
        const bool emptyMatches = exact ? exact->matches(0, 0)
                                        : std::find(binaryMatches.begin(), binaryMatches.end(), 0u) != binaryMatches.end();
        // The tables hold the empty pattern unless a range leaves count 0 out.
        const bool emptyInTables = !rangeNarrows(problem.items, n) || problem.items.least <= 0;
        if (emptyMatches && emptyInTables) --count;
    }
    return count;
}

// The count where reach applies, over the plain low table of the halves it
// swept: none reaching, no match; a few, their windows (engine/split/listing.cpp,
// 6); else the split. The plain low table must outlive the count; where
// the split serves and `keepPlain` is false it is freed first, and the
// split's table takes its memory (no fresh pages).
std::int64_t countReaching(const Problem& problem, int lowCount, HighReach reach, std::vector<PatternSum>& plainLow,
                           bool keepPlain) {
    if (reach.count() == 0) return 0;  // no match anywhere (engine/split/listing.cpp, 4)
    CountTables tables;
    const MatchWindow window = matchWindow(problem);
    std::unique_ptr<ExactMatches> exact;
    if (problem.exact) {
        // The exact test alone, in the windows of the plain table or, where
        // those are crowded, from the exact table; no overflow is possible
        // where reach applies (engine/split/listing.cpp, 7).
        exact = windowsCrowded(problem, lowCount, reach, plainLow) ? makeExactSide(problem, lowCount)
                                                                    : makeExactInWindow(problem, plainLow, lowCount, window);
    } else if (windowsPay(reach.count(), plainLow.size())) {
        tables.windows.emplace(problem, plainLow, lowCount, window);
    } else {
        if (!keepPlain) plainLow = std::vector<PatternSum>();
        tables.split.emplace(problem, lowCount, false);
    }
    tables.reach = std::move(reach);
    return countOver(problem, lowCount, tables, exact.get());
}

// Where the count's own tables serve the nearest's sweep: the count splits
// with reach (the 48-bit test on, no range, no overflow possible) after the
// same low entries as the sweep, so the plain halves its reach sweeps are
// the nearest sweep's two halves, close enough to round to exact ones;
// with a target below 2^52 units the sweep's differences are exact in doubles.
bool countTablesServeNearest(const Problem& problem) {
    return !enumerationPays(problem) && problem.binaryTest && nearestSweepApplies(problem) &&
           plainSumsRoundToUnits(problem) && abs(problem.exact->target) < BigInt(kUnitsExactInDoubles);
}

}  // namespace

std::int64_t CountMatches(const Problem& problem) {
    if (enumerationPays(problem)) return countSmallCombinations(problem);
    const int lowCount = lowEntriesWithReach(problem);
    const bool overflowPossible = OverflowPossible(problem.entries, problem.target);
    if (reachApplies(problem, overflowPossible)) {
        PlainHalves halves = plainHalves(problem, lowCount);
        HighReach reach = plainReach(problem, halves);
        if (reach.count() == 0) return 0;  // no match anywhere (engine/split/listing.cpp, 4)
        if (exactCountApplies(problem)) {  // engine/exact/exact_count.cpp
            return exactCount(problem, exactHalvesOfPlain(problem, std::move(halves.low), std::move(halves.high)));
        }
        if (exactHalvesCountApplies(problem) && windowsCrowded(problem, lowCount, reach, halves.low)) {
            halves = PlainHalves();  // the exact halves instead (engine/exact/exact_count.cpp, 5)
            return exactCount(problem, exactHalvesOf(problem, lowCount));
        }
        halves.high = std::vector<PatternSum>();  // swept: its memory serves the tables to come
        return countReaching(problem, lowCount, std::move(reach), halves.low, false);
    }
    if (exactCountApplies(problem)) return exactCount(problem);  // engine/exact/exact_count.cpp
    if (exactHalvesCountApplies(problem)) return exactCount(problem, exactHalvesOf(problem, lowCount));
    CountTables tables;
    // The 48-bit split: the matches without the exact test, else its overflow alone (3).
    if (problem.binaryTest && (!problem.exact || overflowPossible)) tables.split.emplace(problem, lowCount, overflowPossible);
    const std::unique_ptr<ExactMatches> exact = problem.exact ? makeExactSide(problem, lowCount) : nullptr;
    return countOver(problem, lowCount, tables, exact.get());
}

CountWithNearest CountMatchesWithNearest(const Problem& problem, std::size_t nearestCount) {
    if (nearestCount == 0 || !countTablesServeNearest(problem)) {
        const std::int64_t matches = CountMatches(problem);
        return {matches, NearestCombinations(problem, nearestCount)};
    }
    const int lowCount = lowEntriesWithReach(problem);
    PlainHalves plain = plainHalves(problem, lowCount);
    HighReach reach = plainReach(problem, plain);
    const bool exactCounts = reach.count() > 0 && exactCountApplies(problem);
    std::int64_t matches = exactCounts ? 0 : countReaching(problem, lowCount, std::move(reach), plain.low, true);
    ExactHalves<PlainHalfInUnits> halves = exactHalvesOfPlain(problem, std::move(plain.low), std::move(plain.high));
    if (exactCounts) matches = exactCount(problem, halves);
    return {matches, NearestCombinations(problem, nearestCount, std::move(halves))};
}

}  // namespace quorvane::engine
