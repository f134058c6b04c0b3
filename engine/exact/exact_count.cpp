#include "engine/exact/exact_count.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/exact/exact_halves.h"
#include "engine/split/reach.h"
#include "engine/split/split.h"

namespace quorvane::engine {

// ---------------------------------------------------------------------------
// Why the count is the number of exact matches
//
// 1. With the exact test on, a combination is counted when it matches
//    exactly (engine/common/problem.h): the count is the number of exact matches E.
// 2. Where 2^-30 W + 2^-98 <= u (W the sum of the stored magnitudes of the
//    entries, the target and the variance, u the unit), the plain sums of
//    the halves round to their exact sums (3). Under that same bound every
//    48-bit match is an exact one as well (its exact difference lies within
//    a quarter unit of the variance's, engine/split/reach.cpp, 1), so the count
//    was the same when the match test was either test; it no longer needs
//    to be.
//    Example: 40 amounts of about 1,000.01 give W about 58,000 and an
//    excess below a thousandth of a cent.
// 3. Counting E. The two halves' plain sums round to their exact sums in
//    units, in order (engine/exact/exact_halves.cpp, 1 to 3; W here is at least
//    the W there). A combination is in E when its low and high sums add up
//    to within [X_T - X_V+, X_T + X_V+], and pairsWithin counts those pairs
//    in one pass; the empty combination (both sums 0) is taken off where 0
//    lies in that interval. Every value is a whole number below 2^53, so
//    the doubles are exact.
// 4. Overflow and ranges: with no overflow possible the 48-bit run raises
//    none, and with no range every combination is counted.
// 5. Past the quarter unit (amounts near 8E14 in cents): the halves' exact
//    sums in 64-bit integers, merged as the nearest's sweep merges them
//    (engine/exact/exact_halves.cpp), are counted by the same pass, with integer
//    edges. Where reach lets many high patterns through, each with a wide
//    window of low ranks each tested exactly, that count is the cheaper:
//    40 amounts near 8E14, 37,210 48-bit and 1 exact match, 9.5 s through
//    the windows against a few tens of milliseconds.
// 6. Why (measured, 40 amounts of whole even cents, target 17,871.02, 712
//    million matches): the count through the split collected each
//    high pattern's 48-bit matches and tested each exactly to form the
//    union: 10.5 s, and --nearest=3, which counts first, 13.9 s.
// ---------------------------------------------------------------------------

bool exactCountApplies(const Problem& problem) {
    if (!problem.exact || !problem.exact->small || rangeNarrows(problem.items, problem.size())) return false;
    if (problem.size() < 1 || problem.size() > kSplitEntryLimit) return false;
    if (problem.binaryTest && OverflowPossible(problem.entries, problem.target)) return false;
    // W with the target and the variance is at least the entries' own, so
    // the plain sums round to units as well (3).
    if (!withinQuarterUnit(problem, magnitudeOf(problem))) return false;
    return abs(problem.exact->target) < BigInt(kUnitsExactInDoubles) &&
           abs(problem.exact->variance) < BigInt(kUnitsExactInDoubles);
}

std::int64_t exactCount(const Problem& problem, const ExactHalves<PlainHalfInUnits>& halves) {
    const double target = problem.exact->target.convert_to<double>();
    const double variance = std::max(problem.exact->variance.convert_to<double>(), 0.0);
    const std::int64_t pairs = pairsWithin(halves.low, halves.high, target - variance, target + variance);
    const bool emptyWithin = target - variance <= 0 && 0 <= target + variance;
    return pairs - (emptyWithin ? 1 : 0);
}

bool exactHalvesCountApplies(const Problem& problem) {
    if (!problem.exact || rangeNarrows(problem.items, problem.size())) return false;
    if (problem.size() < 1 || problem.size() > kSplitEntryLimit) return false;
    if (problem.binaryTest && OverflowPossible(problem.entries, problem.target)) return false;
    return splitFitsInt64(*problem.exact);
}

std::int64_t exactCount(const Problem& problem, const ExactHalves<ExactHalf>& halves) {
    const auto target = problem.exact->target.convert_to<std::int64_t>();
    const std::int64_t variance = std::max(problem.exact->variance.convert_to<std::int64_t>(), std::int64_t{0});
    const std::int64_t pairs = pairsWithin(halves.low, halves.high, target - variance, target + variance);
    const bool emptyWithin = target - variance <= 0 && 0 <= target + variance;
    return pairs - (emptyWithin ? 1 : 0);
}

std::int64_t exactCount(const Problem& problem) {
    PlainHalves plain = plainHalves(problem, lowEntriesWithReach(problem));
    return exactCount(problem, exactHalvesOfPlain(problem, std::move(plain.low), std::move(plain.high)));
}

}  // namespace quorvane::engine
